#!/bin/bash
# What starting costs, beside three baselines it builds itself with the
# build's compiler and flags: hello (a C++ hello world), hello_libs (the same
# linked against every shared library the programs linked before the SDL
# module: ncursesw, vterm, zlib, SDL2, X11) and hello_nosdl (the same without
# SDL2 and X11). Each figure is a median of RUNS runs; the figures compared
# with each other are taken in turns, round after round, so that a change in
# the machine's load falls on all of them alike.
#   --check 241 --home SA, start to exit     goal <= 1.3x hello_nosdl
#   shared libraries loaded by that run
#   peak RSS of that run                      goal <= 4.5 MB
#   terminal: exec to first byte, and to the first frame, on a
#   pseudo-terminal that answers the start-up query  goal <= 1.5x hello
#   --check of the 900 numbers 100-999, and --list   goal <= 1.2x one check
# Usage: startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
HERE=$(realpath "$(dirname "$0")")
. "$HERE/bench_lib.sh"
BUILD=$(bench_build_dir "${1:-$HERE/../build}")
RUNS=${2:-21}
ZONEDIAL=$(bench_program "$BUILD/zonedial")
bench_need python3 pkg-config
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

cache() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
CXX=$(cache CMAKE_CXX_COMPILER)
TYPE=$(cache CMAKE_BUILD_TYPE)
TYPE_FLAGS=$(cache "CMAKE_CXX_FLAGS_${TYPE^^}")
read -r -a FLAGS <<<"-std=c++20 -Wall -Wextra -Wpedantic $(cache CMAKE_CXX_FLAGS) $TYPE_FLAGS"

cat >"$WORK/hello.cpp" <<'CPP'
#include <iostream>
int main() { std::cout << "hello, world\n"; }
CPP
read -r -a NOSDL_LIBS <<<"$(pkg-config --libs ncursesw vterm zlib)"
read -r -a SDL_LIBS <<<"$(pkg-config --libs sdl2 x11)"
# --no-as-needed: linked and so loaded, though nothing of them is called.
"$CXX" "${FLAGS[@]}" "$WORK/hello.cpp" -o "$WORK/hello"
"$CXX" "${FLAGS[@]}" "$WORK/hello.cpp" -o "$WORK/hello_nosdl" -Wl,--no-as-needed "${NOSDL_LIBS[@]}"
"$CXX" "${FLAGS[@]}" "$WORK/hello.cpp" -o "$WORK/hello_libs" -Wl,--no-as-needed "${NOSDL_LIBS[@]}" \
  "${SDL_LIBS[@]}"
"$CXX" "${FLAGS[@]}" "$HERE/startup_runner.cpp" -o "$WORK/runner"

mkdir "$WORK/run"
printf 'C\r\n' >"$WORK/run/Graphics.zd2"
printf 'SA\r\n' >"$WORK/run/config.zd2"
cd "$WORK/run"
export ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=0 TERM=xterm-256color

# NAME PROGRAM [ARGUMENT...]: sets TIME_NAME (us), RSS_NAME (kB) and
# FAST_NAME (the fastest run, us).
measure() {
  local name=$1 time rss fast
  shift
  read -r time rss fast < <("$WORK/runner" "$RUNS" "$@")
  printf -v "TIME_$name" '%s' "$time"
  printf -v "RSS_$name" '%s' "$rss"
  printf -v "FAST_$name" '%s' "$fast"
}
# PROGRAM [ARGUMENT...]: the shared libraries the run loads, dlopen's too.
libraries() {
  LD_DEBUG=files "$@" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\) \[0\];  generating link map.*/\1/p' |
    sort -u | wc -l
}
ms() { awk -v us="$1" 'BEGIN {printf "%.1f ms", us / 1000}'; }
mb() { awk -v kb="$1" 'BEGIN {printf "%.1f MB", kb / 1024}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2fx", a / b}'; }

ROUNDS=5
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
mapfile -t PREFIXES < <(seq 100 999)
for _ in $(seq "$ROUNDS"); do
  measure check "$ZONEDIAL" --check 241 --home SA
  measure check900 "$ZONEDIAL" --check "${PREFIXES[@]}" --home SA
  measure list "$ZONEDIAL" --list --home SA
  measure hello "$WORK/hello"
  measure libs "$WORK/hello_libs"
  measure nosdl "$WORK/hello_nosdl"
  for name in check check900 list hello libs nosdl; do
    time_var="TIME_$name" rss_var="RSS_$name" fast_var="FAST_$name"
    echo "${!time_var}" >>"$WORK/time_$name"
    echo "${!rss_var}" >>"$WORK/rss_$name"
    echo "${!fast_var}" >>"$WORK/fast_$name"
  done
done
for name in check check900 list hello libs nosdl; do
  printf -v "TIME_$name" '%s' "$(median <"$WORK/time_$name")"
  printf -v "RSS_$name" '%s' "$(median <"$WORK/rss_$name")"
  printf -v "FAST_$name" '%s' "$(sort -n "$WORK/fast_$name" | head -n1)"
done
LIBS_check=$(libraries "$ZONEDIAL" --check 241 --home SA)
LIBS_nosdl=$(libraries "$WORK/hello_nosdl")
LIBS_libs=$(libraries "$WORK/hello_libs")
read -r FIRST_terminal FRAME_terminal < <(python3 "$HERE/startup_pty.py" "$RUNS" TALMOREX \
  "$ZONEDIAL" --interface terminal)
read -r FIRST_hello _ < <(python3 "$HERE/startup_pty.py" "$RUNS" "" "$WORK/hello")

echo "| figure ($RUNS runs, medians; $ROUNDS rounds of them) | ours | baseline | ratio |"
echo "|---|---|---|---|"
echo "| --check 241 --home SA, start to exit | $(ms "$TIME_check") |" \
  "hello_nosdl $(ms "$TIME_nosdl"), hello_libs $(ms "$TIME_libs"), hello $(ms "$TIME_hello") |" \
  "$(ratio "$TIME_check" "$TIME_nosdl") hello_nosdl |"
echo "| shared libraries loaded by --check | $LIBS_check |" \
  "hello_nosdl $LIBS_nosdl, hello_libs $LIBS_libs | $(ratio "$LIBS_check" "$LIBS_nosdl") hello_nosdl |"
echo "| peak RSS of --check | $(mb "$RSS_check") |" \
  "hello_nosdl $(mb "$RSS_nosdl"), hello_libs $(mb "$RSS_libs") | $(ratio "$RSS_check" "$RSS_nosdl") hello_nosdl |"
echo "| terminal: exec to first byte | $(ms "$FIRST_terminal") | hello $(ms "$FIRST_hello") |" \
  "$(ratio "$FIRST_terminal" "$FIRST_hello") hello |"
echo "| terminal: exec to first frame (query answered) | $(ms "$FRAME_terminal") | hello $(ms "$FIRST_hello") |" \
  "$(ratio "$FRAME_terminal" "$FIRST_hello") hello |"
# The fastest runs too: on a busy machine their ratio moves the least.
echo "| --check of 100-999 (900 numbers) | $(ms "$TIME_check900") (fastest $(ms "$FAST_check900")) |" \
  "one check $(ms "$TIME_check") (fastest $(ms "$FAST_check")) |" \
  "$(ratio "$TIME_check900" "$TIME_check") one check (fastest $(ratio "$FAST_check900" "$FAST_check")) |"
echo "| --list --home SA | $(ms "$TIME_list") (fastest $(ms "$FAST_list")) |" \
  "one check $(ms "$TIME_check") (fastest $(ms "$FAST_check")) |" \
  "$(ratio "$TIME_list" "$TIME_check") one check (fastest $(ratio "$FAST_list" "$FAST_check")) |"
