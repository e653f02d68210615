# Shared by the terminal benchmarks: a private tmux server and the demo
# driver or zonedial running in one of its panes.
BUILD=${1:-build}
DEMO="$BUILD/tests/terminal/terminal_demo"
ZONEDIAL="$BUILD/zonedial"
SOCKET="zd-term-bench-$$"
WORK="$(mktemp -d)"
tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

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
