# shellcheck shell=bash
# Shared by the benchmarks, sourced after `set -euo pipefail`: a clear stop,
# with a non-zero status, for whatever a benchmark needs and lacks, and the
# paths it is given made absolute before it changes directory.
#
# Use the functions in a plain assignment (dir=$(bench_build_dir "$1")), so
# their stop ends the script too.

# bench_fail MESSAGE...: the benchmark cannot run.
bench_fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# bench_build_dir DIR: DIR as an absolute path, when it is a configured build.
bench_build_dir() {
  [ -d "$1" ] || bench_fail "no build directory $1 (build first: cmake -S . -B $1 && cmake --build $1)"
  [ -f "$1/CMakeCache.txt" ] || bench_fail "$1 is not a build directory (no CMakeCache.txt in it)"
  realpath -e "$1"
}

# bench_program PATH: PATH as an absolute path, when it is a built program.
bench_program() {
  local dir
  dir=$(dirname "$1")
  [ -d "$dir" ] || bench_fail "no build directory $dir, so no program $1 (build first)"
  [ -e "$1" ] || bench_fail "no program $1 (build it first)"
  if [ ! -f "$1" ] || [ ! -x "$1" ]; then
    bench_fail "$1 is not an executable program"
  fi
  realpath -e "$1"
}

# bench_need COMMAND...: stops when one of them is not installed.
bench_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || bench_fail "$tool is not installed"
  done
}

# bench_programs PATH...: stops unless every PATH is a built program.
bench_programs() {
  local path
  for path in "$@"; do
    bench_program "$path" >/dev/null
  done
}
