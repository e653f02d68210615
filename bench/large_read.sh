#!/bin/bash
# The notepad showing a 100 MB message (1.6 million lines) to its end, in the
# headless interface and in a terminal (tmux): wall time from the file name
# to the prompt after the message, and peak memory (VmHWM). The baseline is
# an awk line count of the same file; the medians of RUNS runs are compared.
# Usage: bench/large_read.sh [BUILD_DIR] [RUNS]
set -euo pipefail
. "$(dirname "$0")/terminal_common.sh"
bench_programs "$ZONEDIAL"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
dir=$(settings_dir)
# yes ends by SIGPIPE when head has enough: not a failure.
{ yes $'"This is a line of a long message, kept to be read back later on"\r' || true; } |
  head -c 104857600 >"$dir/BIG"

runs=${2:-5}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

awk_ms=$(for _ in $(seq "$runs"); do
  start=$(now_ms)
  awk 'END { print NR }' "$dir/BIG" >/dev/null
  echo $(($(now_ms) - start))
done | median)
echo "awk line count: $awk_ms ms (median of $runs)"

# Headless: the five pauses answered ahead, the input kept open until the
# prompt after the message shows, so the peak is read from the live process.
mkfifo "$WORK/in"
headless_once() {
  (cd "$dir" && exec env ZONEDIAL_INTERFACE=headless ZONEDIAL_AUDIO=off "$ZONEDIAL" <"$WORK/in" >"$WORK/out" 2>/dev/null) &
  local pid=$! start
  exec 7>"$WORK/in"
  start=$(now_ms)
  printf '99\nN\n2\nBIG\n\n\n\n\n\n' >&7
  until grep -q 'Press ENTER to continue' "$WORK/out" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || bench_fail "zonedial ended before the message was shown"
    sleep 0.002
  done
  echo "$(($(now_ms) - start)) $(awk '/VmHWM/ {print $2 / 1024}' "/proc/$pid/status")"
  exec 7>&-
  wait "$pid"
}
for _ in $(seq "$runs"); do headless_once; done >"$WORK/headless"
headless_ms=$(cut -d' ' -f1 "$WORK/headless" | median)
echo "headless: $headless_ms ms (median of $runs), peak memory $(cut -d' ' -f2 "$WORK/headless" | sort -n | tail -n1) MB," \
  "$(awk -v z="$headless_ms" -v a="$awk_ms" 'BEGIN { printf "%.1f", z / a }')x the awk count"

tm new-session -d -s zd -x 100 -y 30 -c "$dir" "ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=20 exec $ZONEDIAL --interface terminal"
wait_for zd "What are the first 3 digits?"
tm send-keys -t zd 9 9 Enter
wait_for zd "(R)econfigure"
tm send-keys -t zd N Enter
wait_for zd "Press the number of your choice"
start=$(now_ms)
tm send-keys -t zd 2 Enter BIG Enter Enter Enter Enter Enter Enter
until tm capture-pane -p -t zd | grep -qF 'Press ENTER to continue'; do sleep 0.01; done
pid=$(tm display-message -p -t zd '#{pane_pid}')
echo "terminal: $(($(now_ms) - start)) ms, peak memory $(awk '/VmHWM/ {print $2 / 1024 " MB"}' "/proc/$pid/status")"
