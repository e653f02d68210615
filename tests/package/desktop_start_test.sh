#!/bin/bash
# The desktop entry's command, as a menu starts it, on a virtual X server and
# with no working directory made yet: the window opens, the program reaches
# its prompt on the default settings it made (so "0" and Enter end it with
# status 0 rather than meeting the missing-file apology). The window carries
# the program's 48x48 icon for the panel and the window list.
# Usage: desktop_start_test.sh DESKTOP_FILE ZONEDIAL
desktop=$1
zonedial=$2
. "$(dirname "$0")/../window/xvfb_lib.sh"
for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
xvfb=
program=
cleanup() {
  [ -n "$program" ] && kill -KILL "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

start_xvfb "$work" 1024x768x24
xvfb=$XVFB_PID

# The Exec line's arguments, with the program just built in place of its name.
read -r -a command <<< "$(sed -n 's/^Exec=//p' "$desktop")"
[ "${command[0]}" = zonedial ] || fail "Exec starts ${command[0]}"
home=$work/data/zonedial
(cd / && exec env ZONEDIAL_HOME="$home" ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=100 \
  "$zonedial" "${command[@]:1}" >"$work/out" 2>"$work/err") &
program=$!

window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^ZONEDIAL 2\.0$' 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || fail "ended before its window: $(cat "$work/err")"
  sleep 0.1
done
[ -n "$window" ] || fail "no window named ZONEDIAL 2.0"
icon=$(xprop -id "$window" _NET_WM_ICON | head -n 1)
[[ $icon == *"Icon (48 x 48)"* ]] || fail "the window has no 48x48 icon: $icon"
[ "$(cat "$home/Graphics.zd2")" = $'C\r' ] || fail "no default Graphics.zd2"
[ "$(cat "$home/config.zd2")" = $'SA\r' ] || fail "no default config.zd2"
sleep 2  # credits, disclaimer and title at 100 us a count
xdotool windowfocus --sync "$window"
xdotool type --delay 20 0
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program" 2>/dev/null && fail "still running after 0 and Enter"
wait "$program"
status=$?
program=
[ "$status" -eq 0 ] || fail "status $status: $(cat "$work/err")"
[ -s "$work/err" ] && fail "standard error: $(cat "$work/err")"
echo PASS
