#!/bin/bash
# CPU taken while waiting for a key for 10 s (goal < 1 % of a core): the
# demo driver, and zonedial at its prefix prompt when it is built.
# Usage: terminal_idle_cpu.sh [BUILD_DIR]
set -euo pipefail
. "$(dirname "$0")/terminal_common.sh"
bench_programs "$DEMO" "$ZONEDIAL"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure() {  # SESSION LABEL [SECONDS]
  local pid seconds=${3:-10}
  pid=$(tm display-message -p -t "$1" '#{pane_pid}')
  local before
  before=$(ticks "$pid")
  sleep "$seconds"
  local used=$(($(ticks "$pid") - before))
  echo "$2: $used ticks of $(getconf CLK_TCK)/s in $seconds s = $(awk "BEGIN{print $used / $(getconf CLK_TCK) / $seconds * 100}") % of a core"
}

tm new-session -d -s demo -x 100 -y 30 "exec $DEMO"
wait_for demo "Keys:"
measure demo "demo waiting for a key"

dir=$(settings_dir)
tm new-session -d -s zd -x 100 -y 30 -c "$dir" "ZONEDIAL_COUNT_US=20 exec $ZONEDIAL --interface terminal"
wait_for zd "? "
measure zd "zonedial at the prefix prompt"

# The disclaimer holds for 7500 counts, 7.5 s at the default 1000 us a count.
tm new-session -d -s zdpause -x 100 -y 30 -c "$dir" "exec $ZONEDIAL --interface terminal"
wait_for zdpause "The author assumes"
measure zdpause "zonedial during the disclaimer pause" 3
