#!/bin/bash
# The notepad showing a 100 MB message (1.6 million lines) to its end, in the
# headless interface and in a terminal (tmux): wall time from the file name
# to the prompt after the message, and peak memory (VmHWM).
# Usage: bench/large_read.sh [BUILD_DIR]
set -euo pipefail
. "$(dirname "$0")/terminal_common.sh"
bench_programs "$ZONEDIAL"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
dir=$(settings_dir)
# yes ends by SIGPIPE when head has enough: not a failure.
{ yes $'"This is a line of a long message, kept to be read back later on"\r' || true; } |
  head -c 104857600 >"$dir/BIG"

# Headless: the five pauses answered ahead, the input kept open until the
# prompt after the message shows, so the peak is read from the live process.
mkfifo "$WORK/in"
(cd "$dir" && exec env ZONEDIAL_INTERFACE=headless ZONEDIAL_AUDIO=off "$ZONEDIAL" <"$WORK/in" >"$WORK/out" 2>/dev/null) &
pid=$!
exec 7>"$WORK/in"
start=$(now_ms)
printf '99\nN\n2\nBIG\n\n\n\n\n\n' >&7
until grep -q 'Press ENTER to continue' "$WORK/out" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || bench_fail "zonedial ended before the message was shown"
  sleep 0.01
done
echo "headless: $(($(now_ms) - start)) ms, peak memory $(awk '/VmHWM/ {print $2 / 1024 " MB"}' "/proc/$pid/status")"
exec 7>&-
wait "$pid"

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
