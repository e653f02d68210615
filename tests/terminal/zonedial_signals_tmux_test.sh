#!/bin/bash
# zonedial in tmux panes, ended by each signal that would end it: the
# terminal comes back in the modes it was in (cooked, with echo), with the
# alternate screen and the keypad mode off, and the status is 128+N. A crash
# signal restores the terminal too; SIGPIPE and SIGXFSZ end nothing. Then a
# signal or Ctrl-\ in the middle of showing a 100 MB message ends the
# program within a second; a closed terminal ends a shell child's command.
ZONEDIAL=$1
. "$(dirname "$0")/tmux_lib.sh"

settings_dir "$WORK/dir"

# run_zonedial NAME: in a pane of its own, no core file left behind.
run_zonedial() {
  start "$1" 100 30 "cd $WORK/dir && ulimit -c 0 && ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=20 $ZONEDIAL --interface terminal 2> $WORK/$1.err"
}
program_pid() { tm display-message -p -t "$1" '#{pane_pid}' | xargs pgrep -P; }

# expect_given_back NAME: alternate screen and keypad mode off in the pane.
expect_given_back() {
  local flags
  flags=$(tm display-message -p -t "$1" '#{alternate_on} #{keypad_flag} #{keypad_cursor_flag}')
  [ "$flags" = "0 0 0" ] || fail "$1: alternate screen, keypad, cursor keys: $flags"
}

ENDING=(HUP INT QUIT USR1 USR2 ALRM TERM STKFLT XCPU VTALRM PROF IO PWR RTMIN RTMAX)
CRASH=(SEGV BUS FPE ILL ABRT TRAP SYS)
IGNORED=(PIPE XFSZ)
ALL=("${ENDING[@]}" "${CRASH[@]}" "${IGNORED[@]}")
for sig in "${ALL[@]}"; do run_zonedial "sig-$sig"; done
for sig in "${ALL[@]}"; do
  wait_for "sig-$sig" "$PROMPT" 20 || continue
  flags=$(tm display-message -p -t "sig-$sig" '#{alternate_on} #{keypad_flag}')
  [ "$flags" = "1 1" ] || fail "sig-$sig: the program did not take the terminal: $flags"
  kill -"$sig" "$(program_pid "sig-$sig")"
done
for sig in "${ENDING[@]}" "${CRASH[@]}"; do
  expect_exit "sig-$sig" $((128 + $(kill -l "$sig")))
  expect_given_back "sig-$sig"
done
for sig in "${IGNORED[@]}"; do
  sleep 0.2
  [ -e "$WORK/sig-$sig.rc" ] && fail "SIG$sig ended the program"
  tm send-keys -t "sig-$sig" 0 Enter
  expect_exit "sig-$sig" 0
  expect_given_back "sig-$sig"
done
echo "signals tried: ${ENDING[*]} (ended in order), ${CRASH[*]} (crashes), ${IGNORED[*]} (ignored)"

# A 100 MB message shown past its 100th line, where no pause waits for a key:
# the program is busy reading and writing, and still ends within a second.
yes $'"This is a line of a long message, kept to be read back later on"\r' | head -c 104857600 >"$WORK/dir/BIG"
for ending in 'C-\' TERM HUP INT; do
  name="big-${ending//[^A-Z]/}"
  run_zonedial "$name"
  wait_for "$name" "$PROMPT" 20 || continue
  tm send-keys -t "$name" 9 9 Enter
  wait_for "$name" "(R)econfigure" || continue
  tm send-keys -t "$name" N Enter
  wait_for "$name" "Press the number of your choice" || continue
  tm send-keys -t "$name" 2 Enter BIG Enter
  wait_for "$name" "[PAUSE" || continue
  # The five pauses answered at once.
  tm send-keys -t "$name" Enter Enter Enter Enter Enter
  sleep 0.1
  start_ms=$(now_ms)
  case $ending in
    C-*) tm send-keys -t "$name" "$ending"; wanted=0 ;;
    *) kill -"$ending" "$(program_pid "$name")"; wanted=$((128 + $(kill -l "$ending"))) ;;
  esac
  while [ ! -e "$WORK/$name.rc" ] && (($(now_ms) - start_ms < 10000)); do sleep 0.01; done
  elapsed=$(($(now_ms) - start_ms))
  ((elapsed < 1000)) || fail "$name: ended after $elapsed ms"
  expect_exit "$name" "$wanted"
  expect_given_back "$name"
  echo "$ending in the middle of a 100 MB read: ended after $elapsed ms"
done
grep -q '^\*Break\*$' "$WORK/big-C.err" || fail "Ctrl-\\ while reading: no *Break* on standard error"

# The terminal closed under a shell child that ignores the hang-up and
# SIGTERM, run as a command typed into the interpreter: nothing of it is left.
run_zonedial hangup
wait_for hangup "$PROMPT" 20
tm send-keys -t hangup 9 9 Enter
wait_for hangup "(S)hell"
tm send-keys -t hangup S Enter Y Enter
wait_for hangup "Type EXIT to return"
tm send-keys -t hangup "sh -c 'trap \"\" HUP TERM; echo \$\$ > $WORK/child.pid; exec sleep 300'" Enter
wait_file "$WORK/child.pid"
child=$(cat "$WORK/child.pid")
zonedial_pid=$(program_pid hangup)
start_ms=$(now_ms)
tm kill-pane -t hangup
# Its shell is gone with the pane: ended, it may stay a zombie a while.
running() { [ -e "/proc/$1/stat" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]; }
while running "$zonedial_pid" && (($(now_ms) - start_ms < 6000)); do sleep 0.01; done
elapsed=$(($(now_ms) - start_ms))
running "$zonedial_pid" && fail "hang-up with a child: still running" && kill -KILL "$zonedial_pid"
((elapsed < 3000)) || fail "hang-up with a child: ended after $elapsed ms"
if running "$child"; then
  fail "hang-up with a child: the child's command is still running"
  kill -KILL "$child"
fi
echo "terminal hung up with a child: ended after $elapsed ms"

[ "$FAILURES" -eq 0 ] || exit 1
echo "all zonedial signal checks passed"
