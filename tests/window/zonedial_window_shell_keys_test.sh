#!/bin/bash
# The shell in the window, on a virtual X server: a child that sets keypad
# mode gets the keypad's keys as ESC O and their letters, and plain keys
# otherwise; a clipboard paste reaches it whole, marked while it asks for
# bracketed paste, an end mark in the text taken out.
ZONEDIAL=$1
CHECK=$2
. "$(dirname "$0")/xvfb_lib.sh"
READER="$(cd "$(dirname "$0")/../terminal" && pwd)/key_reader.sh"
need_tools Xvfb xdotool xclip

WORK=$(mktemp -d)
XVFB_PID=
PID=
HELPERS=()
FAILURES=0
trap window_test_cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}
abort() {
  echo "FAIL: $*" >&2
  exit 1
}

start_xvfb "$WORK" 1600x1200x24
mkdir -p "$WORK/run" "$WORK/run.frames"
printf 'C\r\n' >"$WORK/run/Graphics.zd2"
printf 'SA\r\n' >"$WORK/run/config.zd2"
(cd "$WORK/run" && exec env ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=20 COMSPEC=/bin/sh SHELL=/bin/sh \
  PS1='zd-shell>' ZONEDIAL_WINDOW_FRAME_LOG="$WORK/run.frames" "$ZONEDIAL" --interface window \
  >"$WORK/run.out" 2>"$WORK/run.err") &
PID=$!

# shows TEXT: until the screen has a line with TEXT.
shows() {
  for _ in $(seq 100); do
    "$CHECK" text "$WORK/run.frames" 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
# wait_file PATH: until PATH has something in it.
wait_file() {
  for _ in $(seq 100); do
    [ -s "$1" ] && return 0
    sleep 0.05
  done
  fail "never written: $1"
  return 1
}

window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^ZONEDIAL 2\.0$' 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || abort "no window"
xdotool windowfocus --sync "$window"
shows "What are the first 3 digits?" || abort "no prompt"
for line in 99 S y; do
  xdotool type --delay 20 "$line"
  xdotool key Return
  sleep 0.3
done
shows "Type EXIT to return" || abort "the shell did not start"

# read_child NAME ON OFF: starts the reader, leaves it waiting for keys.
read_child() {
  xdotool type --delay 10 "sh $READER $WORK/$1.got '$2' '$3'"
  xdotool key Return
  wait_file "$WORK/$1.got.ready"
}
# expect_got NAME BYTES: after a Z, what the reader got.
expect_got() {
  xdotool type Z
  wait_file "$WORK/$1.got" || return
  [ "$(cat "$WORK/$1.got")" = "got: $2" ] || fail "$1: $(cat "$WORK/$1.got"), wanted $2"
}
# offer TEXT: xclip holds TEXT in the clipboard until the end.
offer() {
  printf '%s' "$1" | xclip -quiet -selection clipboard -i 2>/dev/null &
  HELPERS+=($!)
  sleep 0.3
}

# The keypad with Num Lock off: End, Home and Ins come as keys, Enter too,
# and its signs as text; then the Enter and 1 of the main keyboard. (Its
# digits with Num Lock on come as text the same way as its signs.)
keys() {
  xdotool key KP_End KP_Home KP_Insert KP_Enter KP_Add KP_Subtract KP_Multiply KP_Divide Return 1
}
# mode|what the child writes to set it|and to leave it|bytes for keys
while IFS='|' read -r mode on off bytes; do
  read_child "$mode" "$on" "$off"
  keys
  expect_got "$mode" "$bytes"
done <<MODES
numeric|||1b 5b 46 1b 5b 48 1b 5b 32 7e 0d 2b 2d 2a 2f 0d 31
keypad|\\033=|\\033>|1b 4f 71 1b 4f 77 1b 4f 70 1b 4f 4d 1b 4f 6b 1b 4f 6d 1b 4f 6a 1b 4f 6f 0d 31
MODES

# Pastes: every line, line ends as CR, marked only while the child asks; an
# end mark in the text cannot end the paste early.
while IFS='|' read -r name on off text bytes; do
  read_child "$name" "$on" "$off"
  offer "$(printf %b "$text")"
  xdotool key ctrl+shift+v
  expect_got "$name" "$bytes"
done <<PASTES
plain-paste|||a\\nb|61 0d 62
bracketed-paste|\\033[?2004h|\\033[?2004l|a\\nb\\033[201~c|1b 5b 32 30 30 7e 61 0d 62 63 1b 5b 32 30 31 7e
PASTES

xdotool type exit
xdotool key Return
shows "What do you want to do?" || fail "the shell did not end"
xdotool type Q
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
wait "$PID"
status=$?
PID=
[ "$status" -eq 0 ] || fail "status $status at the end"
[ "$FAILURES" -eq 0 ] || exit 1
echo "PASS"
