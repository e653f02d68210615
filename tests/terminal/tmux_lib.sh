# Helpers for driving a program in a private tmux server: start a pane,
# wait for text, read the screen with colours, compare terminal modes.
# Sourced by the tmux tests; every tmux call goes to our own socket.

export LC_ALL=C.UTF-8  # the checks below match UTF-8 text
WORK="$(mktemp -d)"
FAILURES=0
# What the panes' programs keep in a home (a shell's or a pager's history)
# stays in $WORK.
export HOME="$WORK/home"
mkdir "$HOME"
# Without a runtime directory the sound library makes one in /tmp and links
# it from ~/.config; the panes' programs get one inside $WORK instead.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# The server's socket lives in $WORK, so it goes with it.
tm() { tmux -S "$WORK/tmux.socket" -f /dev/null "$@"; }

cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# start NAME WIDTH HEIGHT COMMAND: a detached session running COMMAND in sh,
# with the pane's terminal modes saved before and after it in $WORK/NAME.*.
start() {
  local name=$1 width=$2 height=$3
  shift 3
  tm new-session -d -s "$name" -x "$width" -y "$height" \
    "stty -g > $WORK/$name.before; $*; echo \$? > $WORK/$name.rc; stty -g > $WORK/$name.after; sleep 60"
}

screen_of() { tm capture-pane -p -t "$1"; }
colours_of() { tm capture-pane -p -e -t "$1"; }
pane_tty() { tm display-message -p -t "$1" '#{pane_tty}'; }

# wait_for NAME TEXT [SECONDS]: until the pane shows TEXT.
wait_for() {
  local name=$1 text=$2 limit=${3:-5} i
  for ((i = 0; i < limit * 20; i++)); do
    screen_of "$name" | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  fail "$name: never showed '$text'"
  screen_of "$name" >&2
  return 1
}

# wait_file PATH [SECONDS]
wait_file() {
  local path=$1 limit=${2:-5} i
  for ((i = 0; i < limit * 20; i++)); do
    [ -s "$path" ] && return 0
    sleep 0.05
  done
  fail "never written: $path"
  return 1
}

# expect_exit NAME STATUS: the program ended with STATUS and gave the
# terminal back in the modes it found.
expect_exit() {
  local name=$1 status=$2
  wait_file "$WORK/$name.after" || return
  [ "$(cat "$WORK/$name.rc")" = "$status" ] || fail "$name: exit status $(cat "$WORK/$name.rc"), wanted $status"
  cmp -s "$WORK/$name.before" "$WORK/$name.after" || fail "$name: terminal modes changed"
}

# What zonedial's tests in panes share: the prefix prompt, a clock in
# milliseconds, and settings_dir DIR [DISPLAY] that makes DIR with the
# settings files (display C unless given, home area SA).
PROMPT="What are the first 3 digits?"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
settings_dir() {
  mkdir -p "$1"
  printf '%s\r\n' "${2:-C}" >"$1/Graphics.zd2"
  printf 'SA\r\n' >"$1/config.zd2"
}
