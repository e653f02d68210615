#!/bin/bash
# Unbounded input in the terminal interface, in tmux panes: a paste of 20,000
# characters at the prompt, bracketed and plain, is answered at once with a
# beep or a few, not one for each character that did not fit; a bracketed
# paste types its first line without control keys and leaves Enter to the
# user; bracketed paste is off again once the program has ended. At the
# too-small screen, Ctrl-C and Ctrl-\ end with *Break* and SIGTERM with 143.
ZONEDIAL=$1
. "$(dirname "$0")/tmux_lib.sh"

settings_dir "$WORK/dir"
# A beep is 0.25 s of 16-bit mono samples at 44100 Hz in the recording.
BEEP_BYTES=22050

# run_zonedial NAME WIDTH HEIGHT
run_zonedial() {
  start "$1" "$2" "$3" "cd $WORK/dir && ZONEDIAL_AUDIO=off ZONEDIAL_AUDIO_FILE=$WORK/$1.wav ZONEDIAL_COUNT_US=20 $ZONEDIAL --interface terminal 2> $WORK/$1.err"
}
program_pid() { tm display-message -p -t "$1" '#{pane_pid}' | xargs pgrep -P; }
beeps_of() { echo $((($(stat -c %s "$WORK/$1.wav") - 44) / BEEP_BYTES)); }

# paste NAME FILE [-p]
paste() {
  tm load-buffer -b "$1" "$2"
  tm paste-buffer -d -b "$1" ${3:-} -t "$1"
}

head -c 20000 /dev/zero | tr '\0' '7' >"$WORK/digits"
for kind in bracketed plain; do
  run_zonedial "$kind" 100 30
  wait_for "$kind" "$PROMPT" 20 || continue
  start_ms=$(now_ms)
  paste "$kind" "$WORK/digits" "$([ $kind = bracketed ] && echo -p)"
  tm send-keys -t "$kind" Enter
  # 255 sevens are more than a single-precision number holds.
  wait_for "$kind" "Overflow" 10 || continue
  elapsed=$(($(now_ms) - start_ms))
  ((elapsed < 3000)) || fail "$kind paste: answered after $elapsed ms"
  # An end cuts the recording of a beep that is still sounding.
  sleep 0.4
  tm send-keys -t "$kind" 0 Enter
  expect_exit "$kind" 0
  beeps=$(beeps_of "$kind")
  limit=$([ $kind = bracketed ] && echo 1 || echo 50)
  ((beeps >= 1 && beeps <= limit)) || fail "$kind paste: $beeps beeps, wanted 1 to $limit"
  echo "$kind paste of 20,000 characters: answered after $elapsed ms, $beeps beeps"
done

# Control keys inside a bracketed paste act as none, and its line end
# enters nothing: Enter is the user's. After the end the terminal takes a
# paste as plain text again.
run_zonedial lines 100 30
if wait_for lines "$PROMPT" 20; then
  printf '2\003\034\0324\n999\n' >"$WORK/lines.txt"
  paste lines "$WORK/lines.txt" -p
  wait_for lines "? 24"
  sleep 0.2
  screen_of lines | grep -q "three digit number" && fail "a bracketed paste entered its line"
  screen_of lines | grep -q "999" && fail "a bracketed paste typed its second line"
  tm send-keys -t lines Enter
  wait_for lines "This program requires a three digit number"
  tm send-keys -t lines 0 Enter
  expect_exit lines 0
  printf 'after' >"$WORK/after.txt"
  paste lines "$WORK/after.txt" -p
  wait_for lines "after"
  screen_of lines | grep -qF '[200~' && fail "bracketed paste is still on after the end"
fi

# The too-small screen ends at a break or a signal, as any wait does.
for ending in 'C-c' 'C-\' TERM; do
  name="small-${ending//[^A-Za-z]/}"
  run_zonedial "$name" 60 20
  wait_for "$name" "Please make it larger" 20 || continue
  tm send-keys -t "$name" 2 4
  case $ending in
    C-*) tm send-keys -t "$name" "$ending"; wanted=0 ;;
    *) kill -"$ending" "$(program_pid "$name")"; wanted=$((128 + $(kill -l "$ending"))) ;;
  esac
  expect_exit "$name" "$wanted"
  if [ "$wanted" = 0 ]; then
    grep -q '^\*Break\*$' "$WORK/$name.err" || fail "$name: no *Break* on standard error"
  fi
done

[ "$FAILURES" -eq 0 ] || exit 1
echo "all paste and too-small screen checks passed"
