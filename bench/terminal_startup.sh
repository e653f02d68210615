#!/bin/bash
# Time from the start of the process to its first frame on the terminal
# (goal < 30 ms), for the demo driver: the exec and library loading, and
# main's share of it. Usage: terminal_startup.sh [BUILD_DIR]
set -euo pipefail
. "$(dirname "$0")/terminal_common.sh"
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
# the first bytes of the credits page on it.
dir=$(settings_dir)
for run in 1 2 3 4 5; do
  (cd "$dir" && python3 - "$ZONEDIAL" <<'PY'
import fcntl, os, select, struct, sys, termios, time
start = time.monotonic()
pid, fd = os.forkpty()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 0, 0))
    os.environ.update(TERM="xterm-256color", ZONEDIAL_AUDIO="off")
    os.execv(sys.argv[1], [sys.argv[1], "--interface", "terminal"])
seen = b""
while b"TALMOREX" not in seen:
    select.select([fd], [], [], 5)
    seen += os.read(fd, 65536)
print(f"zonedial: start to first frame {(time.monotonic() - start) * 1e6:.0f} us")
os.kill(pid, 15)
os.waitpid(pid, 0)
PY
  )
done
