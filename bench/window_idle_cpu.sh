#!/bin/bash
# What the window costs while nothing happens, on a private virtual X server:
# CPU ticks over 10 s at the prefix prompt (the cursor blinking) and during
# the credits pause, then the peak memory (VmHWM) and the thread count.
# Goals: under 0.5 % of a core at the prompt, 0 ticks in the pause, 40 MB.
# Usage: window_idle_cpu.sh [BUILD_DIR] [SECONDS]
# The environment is passed on (SDL_RENDER_DRIVER, ZONEDIAL_AUDIO, ...);
# XVFB_SCREEN sets the virtual screen (1600x1200x24: the window opens at 2x).
# SDL_FRAMEBUFFER_ACCELERATION=opengl puts the window's pixels in an OpenGL
# texture drawn by SDL's renderer instead, for comparison.
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
BUILD=$(bench_build_dir "${1:-$(dirname "$0")/../build}")
SECONDS_MEASURED=${2:-10}
ZONEDIAL=$(bench_program "$BUILD/zonedial")
bench_need Xvfb

WORK=$(mktemp -d)
XVFB_PID=
RUN_PID=
cleanup() {
  if [ -n "$RUN_PID" ]; then
    kill "$RUN_PID" 2>/dev/null || true
    wait "$RUN_PID" 2>/dev/null || true
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# What xvfb_lib.sh calls when the server does not start.
fail() { bench_fail "$@"; }
. "$(dirname "$0")/../tests/window/xvfb_lib.sh"
start_xvfb "$WORK" "${XVFB_SCREEN:-1600x1200x24}"

printf 'C\r\n' >"$WORK/Graphics.zd2"
printf 'SA\r\n' >"$WORK/config.zd2"
HZ=$(getconf CLK_TCK)
# The cursor shows and hides every 270 ms (kBlinkHalfPeriod of the window).
BLINK_HALF_PERIOD_MS=270

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Nanoseconds on the CPU, all threads: finer than the ticks. A thread that
# ends while it is read is left out.
cpu_ns() { { cat /proc/"$1"/task/*/schedstat 2>/dev/null || true; } | awk '{sum += $1} END {print sum + 0}'; }
# Times the threads slept and were woken: a polling loop shows here.
wakeups() { { cat /proc/"$1"/task/*/status 2>/dev/null || true; } | awk '$1 == "voluntary_ctxt_switches:" {sum += $2} END {print sum + 0}'; }
status_field() { awk -v f="$2:" '$1 == f {print $2, $3}' "/proc/$1/status"; }

# measure LABEL COUNT_US SETTLE: starts zonedial with pauses of COUNT_US
# microseconds a count, lets it settle for SETTLE seconds, then counts.
measure() {
  local label=$1 count_us=$2 settle=$3
  (cd "$WORK" && exec env ZONEDIAL_COUNT_US="$count_us" "$ZONEDIAL" --interface window \
    >/dev/null 2>"$WORK/err") &
  RUN_PID=$!
  sleep "$settle"
  kill -0 "$RUN_PID" 2>/dev/null || { echo "$label: zonedial ended: $(cat "$WORK/err")" >&2; exit 1; }
  local before used ns_before ns_used waits_before waits
  before=$(ticks "$RUN_PID")
  ns_before=$(cpu_ns "$RUN_PID")
  waits_before=$(wakeups "$RUN_PID")
  sleep "$SECONDS_MEASURED"
  used=$(($(ticks "$RUN_PID") - before))
  ns_used=$(($(cpu_ns "$RUN_PID") - ns_before))
  waits=$(($(wakeups "$RUN_PID") - waits_before))
  printf '%s: %d ticks of 1/%d s in %d s (%s ms on the CPU, %d wake-ups, %s a blink toggle) = %s %% of a core; VmHWM %s; %s threads\n' \
    "$label" "$used" "$HZ" "$SECONDS_MEASURED" "$(awk "BEGIN{printf \"%.1f\", $ns_used / 1e6}")" "$waits" \
    "$(awk "BEGIN{printf \"%.2f\", $waits / ($SECONDS_MEASURED * 1000 / $BLINK_HALF_PERIOD_MS)}")" \
    "$(awk "BEGIN{printf \"%.3f\", $ns_used / 1e9 / $SECONDS_MEASURED * 100}")" \
    "$(status_field "$RUN_PID" VmHWM)" "$(status_field "$RUN_PID" Threads | cut -d' ' -f1)"
  kill "$RUN_PID"
  wait "$RUN_PID" 2>/dev/null || true  # ended by the kill
  RUN_PID=
}

# 20 us a count: the start screens are over within a second.
measure "at the prefix prompt, cursor blinking" 20 3
# The credits hold for 1500 counts: 10 ms a count makes that 15 s.
measure "during the credits pause" 10000 2
