#!/bin/bash
# zonedial in a window on a virtual X server: a clear refusal without a
# display or with one it cannot reach; the window appears with its title,
# takes "0" and Enter and ends with status 0; closing the window ends the
# program as a hang-up does (status 129); SIGTERM ends it with status 143.
# The window's pixels, read back from the server, are the screen it says it
# shows (its test-only frame log) rendered by the frame code: the prompt in both
# blink phases, the text and graphics LOCAL screens and the graphics title,
# at twice and at the logical size; scaled down, not black, in a window of
# 500x300; right after full screen and back. Copy, paste (the clipboard and
# the middle button) and the F12 screenshot. Losing the display is a hang-up.
ZONEDIAL=$1
CLOSE_WINDOW=$2
CHECK=$3
. "$(dirname "$0")/xvfb_lib.sh"
need_tools Xvfb xdotool xclip

WORK=$(mktemp -d)
XVFB_PID=
PID=
HELPERS=()
trap window_test_cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Without a display to use: one line on standard error and a failure status.
# expect_refusal NAME MESSAGE ENV...
expect_refusal() {
  local name=$1 message=$2
  shift 2
  mkdir "$WORK/$name"
  (cd "$WORK/$name" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ZONEDIAL_AUDIO=off "$@" \
    "$ZONEDIAL" --interface window >"$WORK/$name.out" 2>"$WORK/$name.err")
  local status=$?
  [ "$status" -ne 0 ] || fail "$name: status 0"
  [ "$(cat "$WORK/$name.err")" = "$message" ] ||
    fail "$name: standard error was: $(cat "$WORK/$name.err")"
  [ -s "$WORK/$name.out" ] && fail "$name: standard output: $(cat "$WORK/$name.out")"
}
# --help names the window's own keys.
help=$("$ZONEDIAL" --help)
for key in Alt+Enter Ctrl+Shift+C Ctrl+Shift+V F12; do
  grep -q "$key" <<<"$help" || fail "--help does not name $key"
done

expect_refusal nodisplay "zonedial: cannot open a window: no display (DISPLAY is not set)"
expect_refusal unreachable "zonedial: cannot open a window: cannot connect to display :65000" \
  DISPLAY=:65000

# A screen with room for the window at twice the logical size.
start_xvfb "$WORK" 1600x1200x24

# run_zonedial NAME [DISPLAY [COUNT_US]]: in a directory with the display
# settings (C: colour text, E: graphics), its frame log in NAME.frames; sets PID.
run_zonedial() {
  mkdir -p "$WORK/$1" "$WORK/$1.frames"
  printf '%s\r\n' "${2:-C}" >"$WORK/$1/Graphics.zd2"
  printf 'SA\r\n' >"$WORK/$1/config.zd2"
  (cd "$WORK/$1" && exec env ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US="${3:-100}" \
    ZONEDIAL_WINDOW_FRAME_LOG="$WORK/$1.frames" "$ZONEDIAL" --interface window \
    >"$WORK/$1.out" 2>"$WORK/$1.err") &
  PID=$!
}

# window_of PID: the id of the program's window, once it is shown.
window_of() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name '^ZONEDIAL 2\.0$' 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# expect_end PID STATUS WHAT: the program ends within ten seconds with STATUS.
expect_end() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    kill -KILL "$1"
    fail "$3: still running"
  fi
  wait "$1"
  local status=$?
  PID=
  [ "$status" -eq "$2" ] || fail "$3: status $status, not $2"
}

# Typed keys: the program ends on "0" and Enter.
run_zonedial typed
window=$(window_of $PID) || fail "typed: no window named ZONEDIAL 2.0"
sleep 1  # the prompt
xdotool windowfocus --sync "$window"
xdotool type --delay 20 0
xdotool key Return
expect_end $PID 0 "typed 0 and Enter"
[ -s "$WORK/typed.err" ] && fail "typed: standard error: $(cat "$WORK/typed.err")"

# Closing the window is a hang-up.
run_zonedial closed
window=$(window_of $PID) || fail "closed: no window"
sleep 1
"$CLOSE_WINDOW" "$window" || fail "closed: cannot send the close request"
expect_end $PID 129 "window closed"

# SIGTERM ends the program in order, at its prompt.
run_zonedial terminated
window_of $PID >/dev/null || fail "terminated: no window"
sleep 1
kill -TERM $PID
expect_end $PID 143 "SIGTERM"

# The pixels. NAME is the run, WINDOW its window.
matches() {  # WHAT CHECK-OPTIONS...
  local what=$1
  shift
  "$CHECK" match "$WORK/$NAME.frames" "$WINDOW" "$@" >/dev/null || fail "$NAME: $what"
}
# A screen that holds only for a pause is looked for from before it comes.
match_soon() {  # WHAT CHECK-OPTIONS...; then wait_match
  local what=$1
  shift
  "$CHECK" match "$WORK/$NAME.frames" "$WINDOW" "$@" >/dev/null &
  MATCHER=$!
  MATCHER_WHAT=$what
}
wait_match() {
  wait "$MATCHER" || fail "$NAME: $MATCHER_WHAT"
}
# start_run NAME DISPLAY SCALE: the window at SCALE times 640x400.
start_run() {
  NAME=$1
  run_zonedial "$1" "$2" 300
  WINDOW=$(window_of $PID) || fail "$1: no window"
  [ "$3" -eq 1 ] && xdotool windowsize "$WINDOW" 640 400
  VIEW="0,0,$((640 * $3)),$((400 * $3))"
  xdotool windowfocus --sync "$WINDOW"
}

for scale in 2 1; do
  start_run "text$scale" C $scale
  matches "prompt, blink on, at ${scale}x" --cue input --phase on --view "$VIEW"
  matches "prompt, blink off, at ${scale}x" --cue input --phase off --view "$VIEW"
  match_soon "text LOCAL at ${scale}x" --cue pause=2000 --mode 0 --view "$VIEW"
  xdotool type --delay 20 241
  xdotool key Return
  wait_match
  "$CHECK" text "$WORK/$NAME.frames" | head -n1 | grep -qx ' 241 is in Santa Ana' ||
    fail "$NAME: not the LOCAL screen of 241"
  xdotool type --delay 20 0
  xdotool key Return
  expect_end $PID 0 "$NAME: 0 and Enter"

  start_run "graphics$scale" E $scale
  matches "graphics title at ${scale}x" --cue pause=2001 --mode 8 --view "$VIEW"
  matches "prompt after the graphics title" --cue input --mode 0 --view "$VIEW"
  match_soon "graphics LOCAL at ${scale}x" --cue pause=10000 --mode 8 --view "$VIEW"
  xdotool type --delay 20 241
  xdotool key Return
  wait_match
  xdotool type --delay 20 0
  xdotool key Return
  expect_end $PID 0 "$NAME: 0 and Enter"
done

# Copy, screenshot, shrinking, full screen and paste, at the prompt.
start_run extras C 1

# clipboard_of SELECTION: what it holds, once someone holds it.
clipboard_of() {
  for _ in $(seq 50); do
    xclip -o -selection "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# offer SELECTION TEXT: xclip holds TEXT in SELECTION until the end.
offer() {
  printf '%s' "$2" | xclip -quiet -selection "$1" -i 2>/dev/null &
  HELPERS+=($!)
  sleep 0.3
}

matches "the prompt before copying" --cue input
xdotool key ctrl+shift+c
copied=$(clipboard_of clipboard) || fail "copy: the clipboard stays empty"
[ "$copied" = "$("$CHECK" text "$WORK/extras.frames")" ] || fail "copy: the clipboard holds: $copied"
grep -qx 'What are the first 3 digits? (Type RETURN or 0 to exit, 99 for option menu)' \
  <<<"$copied" || fail "copy: no prompt line in: $copied"
grep -q ' $' <<<"$copied" && fail "copy: trailing blanks"

xdotool key F12
shot=
for _ in $(seq 50); do
  shot=$(cd "$WORK/extras" && ls zonedial-*.png 2>/dev/null)
  [ -n "$shot" ] && break
  sleep 0.1
done
[[ "$shot" =~ ^zonedial-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "F12: no screenshot file: $shot"
# title_becomes TEXT: the window's title within a second.
title_becomes() {
  for _ in $(seq 10); do
    [ "$(xdotool getwindowname "$WINDOW")" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
title_becomes "saved $shot" || fail "F12: the title is $(xdotool getwindowname "$WINDOW")"
"$CHECK" png "$WORK/extras.frames" "$WORK/extras/$shot" >/dev/null || fail "F12: not the screen"
sleep 1
[ "$(xdotool getwindowname "$WINDOW")" = "saved $shot" ] || fail "F12: the notice went too soon"
sleep 1
title_becomes "ZONEDIAL 2.0" || fail "F12: the title stays"

xdotool windowsize "$WINDOW" 500 300
matches "500x300, blink on" --cue input --phase on --view 10,0,480,300
matches "500x300, blink off" --cue input --phase off --view 10,0,480,300
xdotool windowsize "$WINDOW" 640 400
matches "back at 640x400" --cue input --view 0,0,640,400

xdotool key alt+Return
matches "full screen" --cue input
xdotool key alt+Return
matches "back from full screen" --cue input --view 0,0,640,400

# Pasted text is typed up to its first line end, without what code page
# 437 lacks: "24€1" gives 241, and Enter shows its LOCAL screen.
offer clipboard $'24\u20ac1\nsecond line\n'
xdotool key ctrl+shift+v
for _ in $(seq 50); do
  "$CHECK" text "$WORK/extras.frames" | grep -qx '? 241' && break
  sleep 0.1
done
"$CHECK" text "$WORK/extras.frames" | grep -qx '? 241' || fail "paste: the line is not 241"
match_soon "LOCAL of the pasted prefix" --cue pause=2000
xdotool key Return
wait_match
# The middle button pastes the primary selection: "0" ends the program.
offer primary 0
xdotool mousemove --window "$WINDOW" 100 100 click 2
xdotool key Return
expect_end $PID 0 "middle-button paste of 0 and Enter"

# Losing the display is a hang-up: status 129, and nothing of the shell
# child's session outlives the program, though it ignores the hang-up. Last:
# it takes the server away.
export COMSPEC=/bin/sh
run_zonedial lost
window=$(window_of $PID) || fail "lost: no window"
sleep 1
xdotool windowfocus --sync "$window"
for line in 99 S y; do
  xdotool type --delay 20 "$line"
  xdotool key Return
  sleep 0.5
done
xdotool type --delay 20 'trap "" HUP; echo $$ >shell.pid; sleep 1000'
xdotool key Return
for _ in $(seq 50); do [ -s "$WORK/lost/shell.pid" ] && break; sleep 0.1; done
session=$(cat "$WORK/lost/shell.pid" 2>/dev/null) || fail "lost: the shell did not start"
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null
XVFB_PID=
expect_end $PID 129 "display lost"
[ -s "$WORK/lost.err" ] && fail "lost: standard error: $(cat "$WORK/lost.err")"
# The live processes of the shell's session.
left=$(ps -o pid=,stat= -s "$session" | awk '$2 !~ /^Z/ { print $1 }')
[ -z "$left" ] || {
  kill -KILL $left
  fail "lost: left running: $left"
}
echo "PASS"
