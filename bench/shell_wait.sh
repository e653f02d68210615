#!/bin/bash
# The notepad's shell-out in a terminal (tmux): wake-ups (voluntary context
# switches, all threads) and CPU ticks of zonedial while the shell waits at
# its prompt for SECONDS, then how long after `exit` the menu is back when a
# background job of the shell still holds its terminal open, then the
# wake-ups at the menu. Goal: 0 wake-ups in each wait.
# Usage: bench/shell_wait.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
. "$(dirname "$0")/terminal_common.sh"
bench_programs "$ZONEDIAL"
SECONDS_MEASURED=${2:-10}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
wakeups() { cat /proc/"$1"/task/*/status | awk '$1 == "voluntary_ctxt_switches:" {sum += $2} END {print sum + 0}'; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure() {  # LABEL PID
  local wakes_before ticks_before
  wakes_before=$(wakeups "$2")
  ticks_before=$(ticks "$2")
  sleep "$SECONDS_MEASURED"
  echo "$1: $(($(wakeups "$2") - wakes_before)) wake-ups," \
    "$(($(ticks "$2") - ticks_before)) ticks of $(getconf CLK_TCK)/s in $SECONDS_MEASURED s"
}

dir=$(settings_dir)
tm new-session -d -s zd -x 100 -y 30 -c "$dir" \
  "ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=20 SHELL=/bin/sh exec $ZONEDIAL --interface terminal"
wait_for zd "What are the first 3 digits?"
pid=$(tm display-message -p -t zd '#{pane_pid}')
tm send-keys -t zd 9 9 Enter
wait_for zd "(R)econfigure"
tm send-keys -t zd N Enter
wait_for zd "Press the number of your choice"
tm send-keys -t zd 3 Enter
wait_for zd "Type EXIT to return"
sleep 0.5
measure "shell waiting at its prompt" "$pid"
tm send-keys -t zd 'sleep 60 &' Enter
sleep 0.5
start=$(now_ms)
tm send-keys -t zd exit Enter
until tm capture-pane -p -t zd | grep -qF "Press the number of your choice"; do sleep 0.005; done
echo "menu back $(($(now_ms) - start)) ms after exit, a background job holding the terminal"
sleep 0.5
measure "notepad menu after the shell" "$pid"
