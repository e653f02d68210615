#!/bin/bash
# What start-up detection does inside tmux and GNU screen: how long the
# terminal takes to answer the queries (from their write to the read of the
# DA1 reply, through strace) and which renderer is then used for the
# graphics title (sixel, kitty or the cells).
# Usage: terminal_detection.sh [BUILD_DIR]
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
BUILD=$(bench_build_dir "${1:-$(dirname "$0")/../build}")
bench_programs "$BUILD/zonedial" "$BUILD/zonedial-setup"
bench_need strace tmux screen
WORK="$(mktemp -d)"
SOCKET="zd-detect-bench-$$"
export SCREENDIR="$WORK/screens"
mkdir -m 700 "$SCREENDIR"
cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  screen -S zd-detect -X quit >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT
(cd "$WORK" && "$BUILD/zonedial-setup" --display E --home SA >/dev/null)

# The command each multiplexer runs: zonedial traced, ended after the title.
cat >"$WORK/run.sh" <<SCRIPT
cd "$WORK"
(sleep 3; printf '0\r' > /dev/tty) &
ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=200 strace -tt -e trace=write,read -s 64 -o "\$1.trace" \
  "$BUILD/zonedial" > /dev/tty 2>"\$1.err"
sleep 1
SCRIPT

report() {  # NAME
  local trace="$WORK/$1.trace"
  [ -s "$trace" ] || { echo "$1: no trace"; return; }
  local asked answered
  # A query or reply the trace lacks leaves its time empty.
  asked=$(grep -m1 -E 'write\(1, ".*\\33\[c' "$trace" | cut -d' ' -f1) || true
  local kitty="kitty query not sent"
  grep -q 'write(1, "\\33_Gi=31' "$trace" && kitty="kitty query sent"
  answered=$(grep -m1 -E 'read\(0, ".*\\33\[\?[0-9;]*c' "$trace" | cut -d' ' -f1) || true
  local renderer=cells
  grep -qE 'write\(1, "(\\33\[\?2026h)?\\337\\33\[[0-9;]*H\\33_Ga=T' "$trace" && renderer=kitty
  grep -qE 'write\(1, "(\\33\[\?2026h)?\\337\\33\[[0-9;]*H\\33\[\?8452h' "$trace" && renderer=sixel
  local reply
  reply=$(grep -m1 -oE 'read\(0, "[^"]*' "$trace" | sed 's/read(0, "//') || true
  if [ -n "$answered" ]; then
    python3 -c "
import sys
def s(t): h, m, x = t.split(':'); return (int(h) * 60 + int(m)) * 60 + float(x)
print(f'$1: $kitty, queries answered in {1000 * (s(\"$answered\") - s(\"$asked\")):.1f} ms, reply \"$reply\", renderer: $renderer')"
  else
    echo "$1: $kitty, no DA1 reply read (the 100 ms deadline ended the wait), renderer: $renderer"
  fi
}

tmux -L "$SOCKET" -f /dev/null new-session -d -x 100 -y 30 "bash $WORK/run.sh $WORK/tmux"
screen -dmS zd-detect bash -c "stty cols 100 rows 30; bash $WORK/run.sh $WORK/screen"
sleep 6
report tmux
report screen
