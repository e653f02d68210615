#!/bin/bash
# Bytes the terminal front-end writes: echoing one typed digit (goal < 32)
# and drawing a whole new screen (goal < 6 KB). Usage: terminal_bytes.sh [BUILD_DIR]
set -euo pipefail
. "$(dirname "$0")/terminal_common.sh"
bench_programs "$DEMO" "$ZONEDIAL"

# bytes_for SESSION KEY TEXT: what the pane receives from KEY until TEXT shows.
bytes_for() {
  local out="$WORK/$1.$RANDOM"
  sleep 0.3
  tm pipe-pane -t "$1" -o "cat > $out"
  sleep 0.2
  tm send-keys -t "$1" "$2"
  wait_for "$1" "$3"
  sleep 0.3
  tm pipe-pane -t "$1"
  wc -c < "$out"
}

tm new-session -d -s demo -x 100 -y 30 "$DEMO"
wait_for demo "Keys:"
echo "demo: echo of one digit:          $(bytes_for demo 5 'Keys: 5') bytes"
echo "demo: text page to mode-8 picture: $(bytes_for demo g 'is in Santa Ana') bytes"
echo "demo: mode-8 picture to text page: $(bytes_for demo t 'Terminal demo') bytes"

dir=$(settings_dir)
tm new-session -d -s zd -x 100 -y 30 -c "$dir" "ZONEDIAL_COUNT_US=200 $ZONEDIAL --interface terminal"
wait_for zd "? "
echo "zonedial: echo of one digit at the prompt: $(bytes_for zd 2 '? 2') bytes"
tm send-keys -t zd 4 1
sleep 0.3
echo "zonedial: prompt to the text LOCAL screen: $(bytes_for zd Enter 'is in') bytes"
