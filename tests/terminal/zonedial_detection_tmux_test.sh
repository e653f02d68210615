#!/bin/bash
# zonedial's terminal detection inside tmux: the pane's title stays as it
# was after a run in colour text mode and in graphics mode (tmux would take
# a kitty query for a title and keep it), and --terminal-report tells the
# multiplexer and ends with 0.
ZONEDIAL=$1
. "$(dirname "$0")/tmux_lib.sh"

pane_title() { tm display-message -p -t "$1" '#{pane_title}'; }

# run_to_the_end NAME DISPLAY: a prefix, its LOCAL screen and the end.
run_to_the_end() {
  local name=$1
  settings_dir "$WORK/$name.dir" "$2"
  start "$name" 100 30 "cd $WORK/$name.dir && env ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=100 $ZONEDIAL --interface terminal 2> $WORK/$name.err"
  local before
  before=$(pane_title "$name")
  wait_for "$name" "$PROMPT" 20 || return
  tm send-keys -t "$name" 2 4 1 Enter
  wait_for "$name" "is in Santa Ana" 20
  wait_for "$name" "$PROMPT" 20
  tm send-keys -t "$name" 0 Enter
  expect_exit "$name" 0
  [ "$(pane_title "$name")" = "$before" ] || fail "$name: pane title now '$(pane_title "$name")', was '$before'"
}

run_to_the_end text C
run_to_the_end graphics E

# The line on the pane, as a user sees it.
start report 100 30 "$ZONEDIAL --terminal-report 2> $WORK/report.err"
title=$(pane_title report)
expect_exit report 0
screen_of report | grep -qE '^renderer=cells cell=[0-9a-z]+ colours=[0-9a-z]+ multiplexer=tmux query=[0-9]+ms$' ||
  fail "report: '$(screen_of report | head -1)'"
[ "$(pane_title report)" = "$title" ] || fail "report: pane title now '$(pane_title report)'"
[ -s "$WORK/report.err" ] && fail "report: standard error: $(cat "$WORK/report.err")"

exit $((FAILURES > 0))
