#!/bin/bash
# The terminal front-end in tmux, through the demo driver: colours, glyphs,
# keys under four terminal types, the picture, resizing, and the terminal
# given back after a normal end, signals, suspension and a crash.
DEMO=$1
. "$(dirname "$0")/tmux_lib.sh"

run_demo() {  # NAME WIDTH HEIGHT [ENV...]
  local name=$1 width=$2 height=$3
  shift 3
  start "$name" "$width" "$height" \
    "env $* TERMINAL_DEMO_LOG=$WORK/$name.keys TERMINAL_DEMO_PIDFILE=$WORK/$name.pid $DEMO"
  wait_file "$WORK/$name.pid"
  wait_for "$name" "Keys:"
}
pid_of() { cut -d' ' -f1 "$WORK/$1.pid"; }

# Text, its colours, centring and the CP437 glyphs.
run_demo text 100 30
screen_of text | sed -n 3p | grep -q '^          Terminal demo' || fail "screen not centred"
screen_of text | grep -qF '▌▄█▀░▒▓╔═╗' || fail "CP437 glyphs"
# tmux-256color: the nearest cube entries, never the terminal's own 16.
colours_of text | grep -F 'F12B4' | grep -qF $'\e[38;5;203m\e[48;5;124mF12B4' || fail "light red on red"
colours_of text | grep -qF $'\e[5m' || fail "no blinking text"
tm send-keys -t text 4 2
wait_for text "Keys: 42"
# The cursor stands after the typed text: row 23, column 9 of the screen.
[ "$(tm display-message -p -t text '#{cursor_flag} #{cursor_y} #{cursor_x}')" = "1 24 18" ] ||
  fail "cursor: $(tm display-message -p -t text '#{cursor_flag} #{cursor_y} #{cursor_x}')"
tm send-keys -t text q
expect_exit text 0

# Keys mean the same in every terminal type.
expected_keys=$'ext 71\next 79\next 75\next 77\next 82\next 83\next 73\next 81\next 59\next 63\next 68\next 133\next 134\nchar 8\nchar 13\nchar 27\nchar 3\nchar 53\nbreak'
for term in xterm-256color tmux-256color screen linux; do
  name="keys_${term//-/_}"
  run_demo "$name" 90 28 "TERM=$term"
  tm send-keys -t "$name" Home End Left Right IC DC PPage NPage F1 F5 F10 F11 F12 BSpace Enter Escape C-c 5 'C-\'
  expect_exit "$name" 0
  [ "$(cat "$WORK/$name.keys")" = "$expected_keys" ] || fail "$term keys: $(tr '\n' ' ' < "$WORK/$name.keys")"
done

# The colour written for each palette entry (as a foreground on blue):
# with 256 colours the nearest cube or grey entry, with direct colour
# (COLORTERM, whatever the description says) the exact value; black there
# stays colour 0 as direct-colour descriptions write it.
cube=(16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231)
rgb=(0 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA 555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF)
run_demo palette256 90 28 TERM=xterm-256color
run_demo direct 90 28 COLORTERM=truecolor
# Each palette entry has a row; a colour is written once where it starts.
for fg in $(seq 0 15); do
  colours_of palette256 | grep -F "F${fg}B1" | grep -qF $'\e[38;5;'"${cube[fg]}m" ||
    fail "256 colours: palette $fg is not ${cube[fg]}"
  if [ "$fg" -eq 0 ]; then
    written=$'\e[30m'
  else
    written=$'\e[38;2;'"$((16#${rgb[fg]:0:2}));$((16#${rgb[fg]:2:2}));$((16#${rgb[fg]:4:2}))m"
  fi
  colours_of direct | grep -F "F${fg}B1" | grep -qF "$written" ||
    fail "direct colour: palette $fg is not ${rgb[fg]}"
done
colours_of palette256 | grep -qF $'\e[48;5;19mF3B1' || fail "256 colours: blue ground is not 19"
colours_of direct | grep -qF $'\e[48;2;0;0;170mF3B1' || fail "direct colour: blue ground"
for name in palette256 direct; do
  tm send-keys -t "$name" q
  expect_exit "$name" 0
done

# Eight colours: bright foregrounds come from bold.
run_demo eight 90 28 TERM=screen
colours_of eight | grep -F 'F12B4' | grep -qF $'\e[1m\e[31m\e[41mF12B4' || fail "8 colours: bold red on red"
tm send-keys -t eight q
expect_exit eight 0

# Monochrome when asked.
for setting in NO_COLOR=1 TERM=dumb; do
  name="mono_${setting%%=*}"
  run_demo "$name" 90 28 "$setting"
  colours_of "$name" | grep -qE $'\e\\[([34][0-7]|[34]8;5)' && fail "$setting: colours shown"
  colours_of "$name" | grep -qF $'\e[1m' || fail "$setting: no bold"
  tm send-keys -t "$name" q
  expect_exit "$name" 0
done

# The picture: panel, frames, strokes and fan lines in their colours.
run_demo picture 100 30
tm send-keys -t picture g
wait_for picture "241  is in Santa Ana"
[ "$(tm display-message -p -t picture '#{cursor_flag}')" = 0 ] || fail "picture: cursor shown"
screen_of picture | sed -n 3p | grep -q '^          ⡏⠉⠉⠉' || fail "top frame"
screen_of picture | sed -n 5p | grep -q '⡧⠤⠤⠤⠤' || fail "band frame"
colours_of picture | grep -qF $'\e[48;5;37m' || fail "cyan panel"
colours_of picture | grep -qF $'\e[38;5;124m' || fail "red LOCAL strokes"
colours_of picture | grep -qF $'\e[38;5;127m' || fail "magenta fan line"
colours_of picture | grep -qF $'\e[38;5;83m' || fail "light green fan line"
tm send-keys -t picture t
wait_for picture "Keys:"
tm send-keys -t picture q
expect_exit picture 0

# A child program on the terminal itself, and the screen again after it.
run_demo child 90 28
tm send-keys -t child c
wait_for child "child ran"
screen_of child | grep -qF "Terminal demo" && fail "child: the screen was not given up"
wait_for child "Terminal demo"
tm send-keys -t child 3
wait_for child "Keys: c3"
tm send-keys -t child q
expect_exit child 0

# The Linux console's fonts have half blocks but no braille: the picture
# keeps to them.
run_demo linux_picture 100 30 TERM=linux
tm send-keys -t linux_picture g
wait_for linux_picture "241  is in Santa Ana"
screen_of linux_picture | grep -qE '⠉|⠤|⣀|⡇|⢸' && fail "linux: braille in the picture"
screen_of linux_picture | sed -n 3p | grep -q '^          ▌▀▀▀▀' || fail "linux: top frame"
tm send-keys -t linux_picture q
expect_exit linux_picture 0

# Too small, then large enough again: a message, then the screen at once.
run_demo resize 90 28
tm resize-window -t resize -x 70 -y 20
wait_for resize "this one is 70x20."
screen_of resize | grep -qF "80x25" || fail "size needed not named"
tm send-keys -t resize 7
tm resize-window -t resize -x 80 -y 25
wait_for resize "Terminal demo"
wait_for resize "Keys: 7"
tm send-keys -t resize q
expect_exit resize 0

# Started too small: the message first, the screen once there is room.
start small 60 20 "env TERMINAL_DEMO_PIDFILE=$WORK/small.pid $DEMO"
wait_for small "this one is 60x20."
tm resize-window -t small -x 80 -y 25
wait_for small "Terminal demo"
tm send-keys -t small q
expect_exit small 0

# A locale that is not UTF-8 still gets the glyphs, through C.UTF-8.
run_demo ascii_locale 90 28 LC_ALL=C LANG=C
screen_of ascii_locale | grep -qF '▌▄█▀░▒▓╔═╗' || fail "LC_ALL=C: CP437 glyphs"
tm send-keys -t ascii_locale q
expect_exit ascii_locale 0

# Terminating signals from outside end the program in order.
for signal in TERM HUP INT; do
  name="signal_$signal"
  run_demo "$name" 90 28
  kill -"$signal" "$(pid_of "$name")"
  expect_exit "$name" 0
done

# Suspension, by Ctrl-Z or SIGTSTP, gives the terminal back to the shell;
# fg draws the screen again. Job control needs an interactive shell.
for how in key signal; do
  name="suspend_$how"
  tm new-session -d -s "$name" -x 90 -y 28 "bash --norc --noprofile -i"
  tm send-keys -t "$name" "PS1='$ '; stty -g > $WORK/$name.before" Enter
  tm send-keys -t "$name" "TERMINAL_DEMO_PIDFILE=$WORK/$name.pid $DEMO; stty -g > $WORK/$name.after" Enter
  wait_file "$WORK/$name.pid"
  wait_for "$name" "Keys:"
  if [ "$how" = key ]; then tm send-keys -t "$name" C-z; else kill -TSTP "$(pid_of "$name")"; fi
  wait_for "$name" "Stopped"
  grep -q '^State:.*T' "/proc/$(pid_of "$name")/status" || fail "$how: not stopped"
  screen_of "$name" | grep -qF "Terminal demo" && fail "$how: demo screen left on the terminal while stopped"
  tm send-keys -t "$name" fg Enter
  wait_for "$name" "Terminal demo"
  tm send-keys -t "$name" 9
  wait_for "$name" "Keys: 9"
  tm send-keys -t "$name" q
  wait_file "$WORK/$name.after"
  cmp -s "$WORK/$name.before" "$WORK/$name.after" || fail "$how: terminal modes changed"
done

# A crash restores the terminal and still dies of its signal.
run_demo crash 90 28
tm send-keys -t crash x
expect_exit crash 139

[ "$FAILURES" -eq 0 ] || exit 1
echo "all terminal demo checks passed"
