#!/usr/bin/env bash
# The whole CI run (scripts/test) on CORES processors (default 2), in a fresh
# copy of the committed tree, so nothing is built already: the wall time of
# each step and of the whole. On a shared machine the figures include the
# others' load; it is printed with them.
# Usage: bench/ci_time.sh [CORES] [COMMIT]
set -euo pipefail
cores=${1:-2}
commit=${2:-HEAD}
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git archive "$commit" | tar -x -C "$work"
echo "CI run of $(git rev-parse --short "$commit") on $cores cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$SECONDS
# nproc follows the affinity, so scripts/test runs $cores jobs.
(cd "$work" && taskset -c "0-$((cores - 1))" bash scripts/test) >"$work/log" 2>&1 || {
  tail -40 "$work/log"
  echo "scripts/test failed"
  exit 1
}
grep '^== \[' "$work/log"
echo "whole run: $((SECONDS - start)) s, load after: $(cut -d' ' -f1-3 /proc/loadavg)"
