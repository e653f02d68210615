#!/bin/bash
# Time from the start of the process to its first frame on the terminal
# (goal < 30 ms), for the demo driver: the exec and library loading, and
# main's share of it; then for zonedial on a pseudo-terminal that answers. Usage: terminal_startup.sh [BUILD_DIR]
set -euo pipefail
HERE=$(realpath "$(dirname "$0")")
. "$HERE/terminal_common.sh"
bench_programs "$DEMO" "$ZONEDIAL"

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

# zonedial: from the fork of a process on a fresh 100x30 pseudo-terminal to
# its first byte and to the first bytes of the credits page on it. The
# pseudo-terminal answers the start-up query as a terminal without kitty
# graphics does (startup_pty.py), so the query's deadline is not what is timed.
dir=$(settings_dir)
for run in 1 2 3 4 5; do
  read -r first frame < <(cd "$dir" && TERM=xterm-256color ZONEDIAL_AUDIO=off \
    python3 "$HERE/startup_pty.py" 1 TALMOREX "$ZONEDIAL" --interface terminal)
  echo "zonedial: start to first byte $first us, to first frame $frame us"
done
