#!/bin/bash
# zonedial's terminal interface in a real terminal that draws sixel: xterm
# as a VT340 on a virtual X server. Detection picks sixel by itself; a
# screenshot with the graphics LOCAL screen showing holds, pixel for pixel,
# the headless interface's PNG of that screen scaled as the terminal's
# cells allow; shrunk below 80x25 meanwhile, no pixel of it stays behind
# the message; after the end the picture is gone. Skipped (status 77) where
# a tool is missing.
ZONEDIAL=$1
SETUP=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/xvfb_lib.sh"
SKIP=77
need_tools Xvfb xterm xdotool xwd convert python3
fc-list 2>/dev/null | grep -qi 'DejaVu Sans Mono' || { echo "SKIP: no DejaVu Sans Mono font"; exit $SKIP; }

WORK=$(mktemp -d)
XVFB_PID=
XTERM_PID=
cleanup() {
  [ -n "$XTERM_PID" ] && kill "$XTERM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir "$WORK/run" "$WORK/headless" "$WORK/headless/pictures"
(cd "$WORK/run" && "$SETUP" --display E --home SA >/dev/null) || fail "setup"
cp "$WORK/run/"*.zd2 "$WORK/headless/"

# The reference: the headless PNG of the LOCAL screen.
(cd "$WORK/headless" && printf '241\n0\n' | ZONEDIAL_AUDIO=off ZONEDIAL_SNAPSHOT_DIR=pictures \
  "$ZONEDIAL" --interface headless >snapshots) || fail "headless run"
local_screen=$(sed -n 's/^=== \([0-9]*\) pause=10000 mode=8.*/\1/p' "$WORK/headless/snapshots" | head -1)
[ -n "$local_screen" ] || fail "no headless LOCAL screen"
convert "$WORK/headless/pictures/$local_screen.png" "ppm:$WORK/reference.ppm" || fail "convert"

start_xvfb "$WORK" 1280x1024x24

# A 12-point font gives cells of at least 8x16, so the picture shows at scale 1 or more.
LANG=C.UTF-8 xterm -ti vt340 -u8 -fa Monospace -fs 12 -geometry 80x25+0+0 -e sh -c \
  "cd '$WORK/run' && ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=1000 '$ZONEDIAL' 2>'$WORK/err'; echo \$? >'$WORK/rc'" &
XTERM_PID=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --class xterm 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no xterm window"
sleep 0.5
xdotool windowfocus "$window" 2>/dev/null
# Typed ahead: the prompt takes them after the title screens.
xdotool type --delay 20 241
xdotool key Return

shot() { xwd -root -silent | convert xwd:- "ppm:$WORK/shot.ppm"; }
found=
for _ in $(seq 60); do
  sleep 0.5
  shot
  "$HERE/picture_in_screenshot.py" "$WORK/shot.ppm" "$WORK/reference.ppm" >"$WORK/match" && {
    found=1
    break
  }
  # The graphics title comes first; only the LOCAL screen matches.
done
[ -n "$found" ] || fail "the LOCAL screen never showed as in the PNG: $(cat "$WORK/match")"
echo "xterm: $(cat "$WORK/match")"

# Shrunk below 80x25 while the picture shows: the message alone, no pixel
# of the picture left behind it; grown again, the picture comes back.
xdotool windowsize --usehints "$window" 70 20
sleep 1.5
shot
cp "$WORK/shot.ppm" "$WORK/small.ppm"
"$HERE/picture_pixels_left.py" "$WORK/small.ppm" "$WORK/reference.ppm" >"$WORK/left" ||
  fail "too small: $(cat "$WORK/left") behind the message"
echo "too small: $(cat "$WORK/left")"
xdotool windowsize --usehints "$window" 80 25

# Back at the prompt the cells are redrawn over the picture; then the end.
for _ in $(seq 40); do
  sleep 0.5
  shot
  "$HERE/picture_in_screenshot.py" "$WORK/shot.ppm" "$WORK/reference.ppm" >/dev/null
  [ $? -eq 2 ] && break
done
"$HERE/picture_in_screenshot.py" "$WORK/shot.ppm" "$WORK/reference.ppm" >/dev/null
[ $? -eq 2 ] || fail "the picture stayed after leaving the LOCAL screen"
xdotool type --delay 20 0
xdotool key Return
for _ in $(seq 100); do
  [ -s "$WORK/rc" ] && break
  sleep 0.1
done
[ "$(cat "$WORK/rc" 2>/dev/null)" = 0 ] || fail "zonedial ended with '$(cat "$WORK/rc" 2>/dev/null)'"
[ -s "$WORK/err" ] && fail "standard error: $(cat "$WORK/err")"
echo "PASS"
