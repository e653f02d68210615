#!/bin/bash
# zonedial in a window on a virtual X server: a clear refusal without a
# display or with one it cannot reach; the window appears with its title,
# takes "0" and Enter and ends with status 0; closing the window ends the
# program as a hang-up does (status 129); SIGTERM ends it with status 143.
ZONEDIAL=$1
CLOSE_WINDOW=$2
SKIP=77
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
done

WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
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
expect_refusal nodisplay "zonedial: cannot open a window: no display (DISPLAY is not set)"
expect_refusal unreachable "zonedial: cannot open a window: cannot connect to display :65000" \
  DISPLAY=:65000

# The server picks a free display number and tells it when it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
[ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
export DISPLAY=":$(head -n1 "$WORK/display")"

# run_zonedial NAME: in a directory with text display settings; sets PID.
run_zonedial() {
  mkdir -p "$WORK/$1"
  printf 'C\r\n' >"$WORK/$1/Graphics.zd2"
  printf 'SA\r\n' >"$WORK/$1/config.zd2"
  (cd "$WORK/$1" && exec env ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=100 "$ZONEDIAL" --interface window \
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
echo "PASS"
