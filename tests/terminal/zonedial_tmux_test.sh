#!/bin/bash
# zonedial in a tmux pane: start-up to the prompt with nothing stray on the
# screen, a prefix typed, the graphics and text LOCAL screens, the end with
# status 0, SIGTERM, and a terminal shrunk below 80x25 and grown again. The
# terminal modes must come back as they were every time.
ZONEDIAL=$1
. "$(dirname "$0")/tmux_lib.sh"

# run_zonedial NAME DISPLAY [ENV...]: in a directory holding its settings.
run_zonedial() {
  local name=$1 display=$2
  shift 2
  settings_dir "$WORK/$name.dir" "$display"
  start "$name" 100 30 "cd $WORK/$name.dir && env ZONEDIAL_AUDIO=off $* $ZONEDIAL --interface terminal 2> $WORK/$name.err"
}

# Only the centred 80x25 screen holds text: rows 1-2 and 28-30 and the ten
# columns on either side stay blank.
expect_nothing_stray() {
  local outside="" row=0 line
  while IFS= read -r line; do
    row=$((row + 1))
    if ((row <= 2 || row >= 28)); then outside+=$line; else outside+=${line:0:10}${line:90}; fi
  done < <(screen_of "$1")
  outside=${outside// /}
  [ -z "$outside" ] || fail "$1: stray text outside the screen: $outside"
}

# Graphics display: the title, a prefix, the graphics LOCAL screen, the end.
run_zonedial graphics E ZONEDIAL_COUNT_US=400 ZONEDIAL_AUDIO=auto  # with sound: nothing of it on screen
wait_for graphics "Version 2.0"
screen_of graphics | grep -qE '⠉|⠤|⣀|⡇|⢸' || fail "graphics title: no picture glyphs"
wait_for graphics "$PROMPT" 20
expect_nothing_stray graphics
colours_of graphics | grep -F "$PROMPT" | grep -qE $'\e\\[38;5;231m(\e\\[48;5;16m)?What are the first' || fail "prompt not white on black"
tm send-keys -t graphics 2 4 1
wait_for graphics "? 241"
tm send-keys -t graphics Enter
wait_for graphics "241  is in Santa Ana"
screen_of graphics | sed -n 3p | grep -q '^          ⡏⠉⠉⠉' || fail "LOCAL screen: top frame"
colours_of graphics | grep -qF $'\e[48;5;37m' || fail "LOCAL screen: cyan panel"
colours_of graphics | grep -qF $'\e[38;5;124m' || fail "LOCAL screen: red strokes"
colours_of graphics | grep -qF $'\e[38;5;127m' || fail "LOCAL screen: magenta fan lines"
expect_nothing_stray graphics
wait_for graphics "$PROMPT" 20
tm send-keys -t graphics 0 Enter
expect_exit graphics 0
[ -s "$WORK/graphics.err" ] && fail "graphics: standard error: $(cat "$WORK/graphics.err")"

# tmux answers the start-up queries itself and passes no image on: the
# cells stay. Asked for, the quadrant blocks draw the picture without braille.
grep -qF $'\e[?' "$WORK/graphics.err" && fail "graphics: a terminal reply reached standard error"
run_zonedial blocks E ZONEDIAL_COUNT_US=400 ZONEDIAL_PIXELS=blocks
wait_for blocks "$PROMPT" 20
tm send-keys -t blocks 2 4 1 Enter
wait_for blocks "241  is in Santa Ana"
screen_of blocks | grep -qE '[⠀-⣿]' && fail "blocks: braille in the picture"
screen_of blocks | sed -n 3p | grep -q '^          ▛▀▀▀' || fail "blocks: top frame: $(screen_of blocks | sed -n 3p)"
colours_of blocks | grep -qF $'\e[48;5;37m' || fail "blocks: cyan panel"
wait_for blocks "$PROMPT" 20
tm send-keys -t blocks 0 Enter
expect_exit blocks 0

# Text display: the block-letter LOCAL screen.
run_zonedial text C ZONEDIAL_COUNT_US=100
wait_for text "$PROMPT" 20
tm send-keys -t text 2 4 1 Enter
wait_for text "241 is in Santa Ana"
screen_of text | grep -qF '▄▄▄▄▄  ▄▄▄▄▄   ▄▄▄' || fail "text LOCAL block letters"
wait_for text "$PROMPT" 20
tm send-keys -t text Enter
expect_exit text 0

# Shrunk below 80x25 at the prompt: the message; grown again: the prompt,
# with what was typed meanwhile.
run_zonedial resize C ZONEDIAL_COUNT_US=20
wait_for resize "$PROMPT" 20
tm resize-window -t resize -x 75 -y 22
wait_for resize "this one is 75x22."
tm send-keys -t resize 2
tm resize-window -t resize -x 100 -y 30
wait_for resize "? 2"
expect_nothing_stray resize
tm send-keys -t resize BSpace 0 Enter
expect_exit resize 0

# SIGTERM at the prompt ends the program in order.
run_zonedial sigterm C ZONEDIAL_COUNT_US=20
wait_for sigterm "$PROMPT" 20
kill -TERM "$(tm display-message -p -t sigterm '#{pane_pid}' | xargs pgrep -P)"
expect_exit sigterm 143

# The terminal closed under it: the program ends rather than spinning.
run_zonedial hangup C ZONEDIAL_COUNT_US=20
wait_for hangup "$PROMPT" 20
hangup_pid=$(tm display-message -p -t hangup '#{pane_pid}' | xargs pgrep -P)
tm kill-pane -t hangup
for ((i = 0; i < 40; i++)); do [ -d "/proc/$hangup_pid" ] || break; sleep 0.05; done
[ -d "/proc/$hangup_pid" ] && fail "hangup: still running" && kill -KILL "$hangup_pid"

# Ctrl-\ is Ctrl-Break: "*Break*" and status 0.
run_zonedial break C ZONEDIAL_COUNT_US=20
wait_for break "$PROMPT" 20
tm send-keys -t break 5 'C-\'
expect_exit break 0

# The shell: the interpreter's output lands on our screen, keys go to it.
run_zonedial shell C ZONEDIAL_COUNT_US=20 SHELL=/bin/sh COMSPEC=
wait_for shell "$PROMPT" 20
tm send-keys -t shell 9 9 Enter
wait_for shell "(S)hell"
tm send-keys -t shell S Enter
wait_for shell "Are you sure"
tm send-keys -t shell Y Enter
wait_for shell "Type EXIT to return"
tm send-keys -t shell "echo from-the-child" Enter
wait_for shell "from-the-child"
expect_nothing_stray shell
tm send-keys -t shell exit Enter
wait_for shell "What do you want to do?"
tm send-keys -t shell Q Enter
expect_exit shell 0

# Reconfigure: the terminal is given back for the exec of the setup
# program, which takes it, and again for the exec of zonedial after it.
run_zonedial handover C ZONEDIAL_COUNT_US=20
wait_for handover "$PROMPT" 20
tm send-keys -t handover 9 9 Enter
wait_for handover "(R)econfigure"
tm send-keys -t handover R Enter
wait_for handover "Display type, C or E"
tm send-keys -t handover Enter
wait_for handover "Home area code"
tm send-keys -t handover Enter
wait_for handover "Save and start ZONEDIAL"
tm send-keys -t handover Y Enter
wait_for handover "$PROMPT" 20
expect_nothing_stray handover
tm send-keys -t handover 0 Enter
expect_exit handover 0

# The error report: on the screen, a key, then once more on standard error
# once the terminal is ours no more (here: on the shell's screen).
settings_dir "$WORK/report.dir"
start report 100 30 "cd $WORK/report.dir && ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=20 $ZONEDIAL --interface terminal"
wait_for report "$PROMPT" 20
tm send-keys -t report 9 9 Enter
wait_for report "N"
tm send-keys -t report N Enter 1 Enter Enter
wait_for report "Hit any key to return to system"
screen_of report | grep -qF "Bad file name or number in line" || fail "report not on the screen"
tm send-keys -t report x
expect_exit report 1
screen_of report | grep -qF "Hit any key" && fail "the program's screen stayed after its end"
screen_of report | grep -qF "Bad file name or number in line" || fail "report not copied to standard error"

[ "$FAILURES" -eq 0 ] || exit 1
echo "all zonedial terminal checks passed"
