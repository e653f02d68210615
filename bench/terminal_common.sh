# shellcheck shell=bash disable=SC2034  # the sourcing benchmark uses them
# Shared by the terminal benchmarks, sourced after `set -euo pipefail`: a
# private tmux server and the demo driver or zonedial running in one of its
# panes. BUILD, DEMO and ZONEDIAL are absolute paths, as the panes start
# elsewhere; each benchmark checks with bench_programs the ones it runs.
. "$(dirname "$0")/bench_lib.sh"
BUILD=$(bench_build_dir "${1:-$(dirname "$0")/../build}")
DEMO="$BUILD/tests/terminal/terminal_demo"
ZONEDIAL="$BUILD/zonedial"
bench_need tmux
SOCKET="zd-term-bench-$$"
WORK="$(mktemp -d)"
tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT

wait_for() {  # SESSION TEXT
  for ((i = 0; i < 200; i++)); do
    tm capture-pane -p -t "$1" | grep -qF -- "$2" && return 0
    sleep 0.05
  done
  echo "never saw '$2'" >&2
  return 1
}

# A directory holding the settings zonedial reads (display C, home SA).
settings_dir() {
  local dir="$WORK/run"
  mkdir -p "$dir"
  printf '"C"\r\n' > "$dir/Graphics.zd2"
  printf '"SA"\r\n' > "$dir/config.zd2"
  echo "$dir"
}
