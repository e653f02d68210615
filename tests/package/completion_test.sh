#!/usr/bin/env bash
# The bash completion offers each program's options and the values its
# options take: a table of command lines (the word under the cursor last) and
# the completions wanted, in order.
# Usage: tests/package/completion_test.sh COMPLETION_FILE
set -uo pipefail
# shellcheck source=packaging/completion/zonedial.bash
source "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/calls" "$work/cards"
cd "$work" || exit 1

failures=0
# Completes the words "$@" (the last one being typed) and compares the offer
# with $wanted.
expect() {
  local wanted=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  _zonedial
  local got="${COMPREPLY[*]}"
  [ "$got" = "$wanted" ] || { echo "FAIL: '$*' offers '$got', not '$wanted'"; failures=$((failures + 1)); }
}

expect "--home-directory --home" zonedial --home
expect "--interface" zonedial-setup --i
expect "--interface --display --home --directory --home-directory --help --version" zonedial-setup --
expect "SA S" zonedial --home S
expect "SA" zonedial --check 241 --home SA
expect "SA S" zonedial --home = S
expect "A B BP C F GG I NB O P SA S T YL" zonedial-setup --home ""
expect "C E" zonedial-setup --display ""
expect "terminal teletype" zonedial --interface t
expect "window" zonedial --interface = w
expect "calls cards" zonedial --directory c
expect "" zonedial --check 24
expect "calls cards" zonedial-setup --directory c
expect "--terminal-report" zonedial --t

[ "$failures" -eq 0 ] || exit 1
