#!/bin/bash
# The shell's keys as the programs in it expect them: arrows scroll less and
# top once they have asked for application cursor keys, and Ctrl-\ sends
# the quit character to the command running.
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
