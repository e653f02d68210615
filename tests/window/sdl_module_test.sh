#!/bin/bash
# The programs link neither SDL2 nor X11 and load the SDL module only when
# the window opens or a tone plays. Without a usable module the window says
# so in one line and ends with status 2, and sound is silent with one note.
# Usage: sdl_module_test.sh ZONEDIAL ZONEDIAL_SETUP
set -u
ZONEDIAL=$1
SETUP=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for program in "$ZONEDIAL" "$SETUP"; do
  linked=$(ldd "$program") || fail "ldd $program"
  if grep -Ei 'libSDL2|libX11|libxcb|libasound|libpulse|libwayland|libsndfile' <<<"$linked"; then
    fail "$(basename "$program") links the above"
  fi
done

# A one-shot answer beside the module does not load it.
mkdir "$WORK/beside"
loaded=$(cd "$WORK/beside" && LD_DEBUG=files "$ZONEDIAL" --check 241 --home SA 2>&1 >/dev/null)
grep -q 'zonedial-sdl' <<<"$loaded" && fail "--check loaded the module"

# in_copy NAME [MODULE_CONTENT]: a copy of zonedial in WORK/NAME, with a
# module file of that content when one is given.
in_copy() {
  mkdir "$WORK/$1"
  cp "$ZONEDIAL" "$WORK/$1/zonedial"
  printf 'SA\r\n' >"$WORK/$1/config.zd2"
  printf 'C\r\n' >"$WORK/$1/Graphics.zd2"
  [ $# -lt 2 ] || printf '%s' "$2" >"$WORK/$1/zonedial-sdl.so"
}
# expect_window_refusal NAME MESSAGE
expect_window_refusal() {
  (cd "$WORK/$1" && env DISPLAY=:65000 ZONEDIAL_AUDIO=off ./zonedial --interface window \
    >"$WORK/$1.out" 2>"$WORK/$1.err")
  local status=$?
  [ "$status" -eq 2 ] || fail "$1: status $status"
  [ "$(cat "$WORK/$1.err")" = "$2" ] || fail "$1: standard error was: $(cat "$WORK/$1.err")"
  [ -s "$WORK/$1.out" ] && fail "$1: standard output: $(cat "$WORK/$1.out")"
  return 0
}
in_copy missing
expect_window_refusal missing "zonedial: cannot open a window: zonedial-sdl.so not found beside the program"
in_copy unloadable "not a library"
expect_window_refusal unloadable \
  "zonedial: cannot open a window: $WORK/unloadable/zonedial-sdl.so: file too short"

# The local tune in the teletype interface, twice, without the module: the
# answers as ever, and one note at the end.
(printf '241\n'; sleep 1; printf '241\n'; sleep 1; printf '0\n') |
  (cd "$WORK/missing" && env -u ZONEDIAL_AUDIO ZONEDIAL_COUNT_US=0 ./zonedial --interface teletype \
    >"$WORK/tune.out" 2>"$WORK/tune.err")
status=$?
[ "$status" -eq 0 ] || fail "tune: status $status"
[ "$(grep -c 'LOCAL' "$WORK/tune.out")" -eq 2 ] || fail "tune: $(cat "$WORK/tune.out")"
[ "$(cat "$WORK/tune.err")" = "zonedial: no sound: zonedial-sdl.so not found beside the program" ] ||
  fail "tune: standard error was: $(cat "$WORK/tune.err")"
echo "PASS"
