#!/bin/bash
# The shell's keys as the programs in it expect them: arrows scroll less and
# top once they have asked for application cursor keys, the keypad and Enter
# send what the modes a child sets ask for, a paste reaches the child whole
# and marked while it asks for bracketed paste, and Ctrl-\ sends the quit
# character to the command running.
ZONEDIAL=$1
. "$(dirname "$0")/tmux_lib.sh"

# Row ROW (1-25) of the centred 80x25 screen in a 100x30 pane.
screen_row() { screen_of "$1" | sed -n "$(($2 + 2))p" | cut -c11-90; }

settings_dir "$WORK/shell.dir" C
start shell 100 30 "cd $WORK/shell.dir && env ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=20 SHELL=/bin/sh COMSPEC= PS1=zd-shell\\> $ZONEDIAL --interface terminal 2> $WORK/shell.err"
wait_for shell "$PROMPT" 20
for keys in 99 S Y; do tm send-keys -t shell "$keys" Enter; done
wait_for shell "Type EXIT to return"

# less: three Downs, and line 4 is at the top.
tm send-keys -t shell "seq 100 | less" Enter
wait_for shell "24"
for _ in 1 2 3; do tm send-keys -t shell Down; done
for ((i = 0; i < 40; i++)); do [ "$(screen_row shell 1 | tr -d ' ')" = 4 ] && break; sleep 0.05; done
[ "$(screen_row shell 1 | tr -d ' ')" = 4 ] || fail "less: top line '$(screen_row shell 1)' after three Downs"
tm send-keys -t shell q
wait_for shell "zd-shell>"

# top: Down is a key it knows.
tm send-keys -t shell "top -d 10" Enter
wait_for shell "load average"
tm send-keys -t shell Down
sleep 0.5
screen_of shell | grep -qi "unknown command" && fail "top: Down was an unknown command"
tm send-keys -t shell q
wait_for shell "zd-shell>"

# A child that sets modes and writes what it reads, in hex, until a Z.
READER="$(cd "$(dirname "$0")" && pwd)/key_reader.sh"
# read_child NAME ON OFF: starts the reader, leaves it waiting for keys.
read_child() {
  tm send-keys -t shell "sh $READER $WORK/$1.got '$2' '$3'" Enter
  wait_file "$WORK/$1.got.ready"
}
# expect_got NAME BYTES: after a Z, what the reader got.
expect_got() {
  tm send-keys -t shell Z
  wait_file "$WORK/$1.got" || return
  [ "$(cat "$WORK/$1.got")" = "got: $2" ] || fail "$1: $(cat "$WORK/$1.got"), wanted $2"
  wait_for shell "zd-shell>"
}

KEYS="KP0 KP1 KP9 KP+ KP- KP* KP/ KP. KPEnter 1 Enter Up"
KP_NUMERIC="30 31 39 2b 2d 2a 2f 2e"
KP_APPLICATION="1b 4f 70 1b 4f 71 1b 4f 79 1b 4f 6b 1b 4f 6d 1b 4f 6a 1b 4f 6f 1b 4f 6e"
# mode|what the child writes to set it|and to leave it|bytes for $KEYS
while IFS='|' read -r mode on off bytes; do
  read_child "$mode" "$on" "$off"
  # shellcheck disable=SC2086
  tm send-keys -t shell $KEYS
  expect_got "$mode" "$bytes"
done <<MODES
numeric|||$KP_NUMERIC 0d 31 0d 1b 5b 41
keypad|\\033=|\\033>|$KP_APPLICATION 1b 4f 4d 31 0d 1b 5b 41
smkx|\\033[?1h\\033=|\\033[?1l\\033>|$KP_APPLICATION 1b 4f 4d 31 0d 1b 4f 41
newline|\\033[20h|\\033[20l|$KP_NUMERIC 0d 0a 31 0d 0a 1b 5b 41
keypad-newline|\\033=\\033[20h|\\033>\\033[20l|$KP_APPLICATION 1b 4f 4d 31 0d 0a 1b 5b 41
MODES

# Pastes: every line, line ends as CR, marked only while the child asks.
# tmux ends a paste at an end mark inside its text and types the rest; the
# end mark it then sends is no second paste.
printf 'a\nb' >"$WORK/lines.txt"
printf 'a\033[201~c' >"$WORK/marked.txt"
while IFS='|' read -r name on off file bytes; do
  read_child "$name" "$on" "$off"
  tm load-buffer -b "$name" "$WORK/$file"
  tm paste-buffer -d -p -b "$name" -t shell
  expect_got "$name" "$bytes"
done <<PASTES
plain-paste|||lines.txt|61 0d 62
bracketed-paste|\\033[?2004h|\\033[?2004l|lines.txt|1b 5b 32 30 30 7e 61 0d 62 1b 5b 32 30 31 7e
end-mark-paste|\\033[?2004h|\\033[?2004l|marked.txt|1b 5b 32 30 30 7e 61 1b 5b 32 30 31 7e 63
PASTES

# Ctrl-\: the command ends by SIGQUIT (status 128 + 3), the shell goes on.
tm send-keys -t shell 'sleep 100; echo rc=$?' Enter
sleep 0.3
tm send-keys -t shell 'C-\'
wait_for shell "rc=131"

tm send-keys -t shell exit Enter
wait_for shell "What do you want to do?"
tm send-keys -t shell Q Enter
expect_exit shell 0
exit $((FAILURES > 0))
