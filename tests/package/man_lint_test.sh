#!/usr/bin/env bash
# The manual pages draw no complaint at all from mandoc's linter (every
# level, style included) nor from groff's warnings.
set -uo pipefail
status=0
for page in "$@"; do
  report=$(mandoc -Tlint -Wall "$page" 2>&1) || status=1
  [ -z "$report" ] || { printf '%s\n' "$report"; status=1; }
  report=$(groff -ww -z -man -t "$page" 2>&1) || status=1
  [ -z "$report" ] || { printf '%s\n' "$report"; status=1; }
done
exit "$status"
