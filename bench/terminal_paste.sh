#!/bin/bash
# A paste of 20,000 digits at the prefix prompt of the terminal interface in
# tmux, once as a bracketed paste and once as plain typing: wall time from
# the paste to the answer on the screen (after one Enter), the CPU the
# program spent on it, and the beeps it queued (from ZONEDIAL_AUDIO_FILE).
# Usage: bench/terminal_paste.sh [BUILD_DIR] [CHARACTERS]
. "$(dirname "$0")/terminal_common.sh"
ZONEDIAL=$(realpath "$ZONEDIAL")
COUNT=${2:-20000}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
TICK_MS=$((1000 / $(getconf CLK_TCK)))
# A beep is 0.25 s of 16-bit mono samples at 44100 Hz.
BEEP_BYTES=22050
dir=$(settings_dir)
head -c "$COUNT" /dev/zero | tr '\0' '7' >"$WORK/paste"

# paste_once NAME [-p]: one paste (bracketed with -p), then Enter.
paste_once() {
  local name=$1 flag=${2:-} pid start ticks wav
  tm new-session -d -s "$name" -x 100 -y 30 -c "$dir" \
    "ZONEDIAL_AUDIO=off ZONEDIAL_AUDIO_FILE=$WORK/$name.wav ZONEDIAL_COUNT_US=0 exec $ZONEDIAL --interface terminal"
  wait_for "$name" "What are the first 3 digits?" || return
  pid=$(tm display-message -p -t "$name" '#{pane_pid}')
  wav=$(stat -c %s "$WORK/$name.wav" 2>/dev/null || echo 0)
  ticks=$(cpu_ticks "$pid")
  tm load-buffer -b paste "$WORK/paste"
  start=$(now_ms)
  tm paste-buffer -b paste $flag -t "$name"
  tm send-keys -t "$name" Enter
  until tm capture-pane -p -t "$name" | grep -qE 'Overflow|Redo from start|three digit'; do sleep 0.005; done
  echo "$name: $COUNT characters answered in $(($(now_ms) - start)) ms," \
    "CPU $((($(cpu_ticks "$pid") - ticks) * TICK_MS)) ms," \
    "beeps $((($(stat -c %s "$WORK/$name.wav") - wav) / BEEP_BYTES))"
  tm kill-session -t "$name"
}

paste_once bracketed -p
paste_once plain
