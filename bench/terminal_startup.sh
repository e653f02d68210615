#!/bin/bash
# Time from the start of the process to its first frame on the terminal
# (goal < 30 ms), for the demo driver: the exec and library loading, and
# main's share of it. Usage: terminal_startup.sh [BUILD_DIR]
. "$(dirname "$0")/terminal_common.sh"

for run in 1 2 3 4 5; do
  tm new-session -d -s "s$run" -x 100 -y 30 \
    "date +%s%N > $WORK/t0.$run; exec env TERMINAL_DEMO_PIDFILE=$WORK/pid.$run $DEMO"
  wait_for "s$run" "Keys:" >/dev/null
  start=$(cat "$WORK/t0.$run")
  frame=$(cut -d' ' -f3 "$WORK/pid.$run")
  main_us=$(cut -d' ' -f2 "$WORK/pid.$run")
  echo "run $run: start to first frame $(((frame - start) / 1000)) us (in main: $main_us us)"
  tm kill-session -t "s$run"
done
