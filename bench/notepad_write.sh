#!/usr/bin/env bash
# One headless session whose notepad writes a message of N lines (default
# 2000) over an existing one, then adds N more; reports the wall time of
# each and the bytes of the file, to see what putting every line on the
# disk at once costs. The work directory is made in DIR (default: a fresh
# one under the temporary directory), so a real disk can be measured.
# Usage: bench/notepad_write.sh [path/to/zonedial] [lines] [DIR]
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
program=$(bench_program "${1:-$(dirname "$0")/../build/zonedial}")
lines=${2:-2000}
work=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/zd-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
printf 'C\r\n' > "$work/Graphics.zd2"
printf 'SA\r\n' > "$work/config.zd2"
printf '"an old message"\r\n' > "$work/MSG"
typed() { seq -f "line %g of the message, with some words after it" "$lines"; }
{ printf '99\nN\n1\nMSG\n'; typed; printf 'END\n4\nQ\n'; } > "$work/write.keys"
# Add shows the message first: a key for each of its pauses (after items 20 to
# 100, every 20th), then one for "Press ENTER to add...".
pauses=$(( (lines > 100 ? 100 : lines) / 20 ))
{ printf '99\nN\n5\nMSG\n'; for _ in $(seq 1 "$pauses"); do printf 'k'; done; printf '\n'; typed;
  printf 'END\n4\nQ\n'; } > "$work/add.keys"

cd "$work"
for step in write add; do
  start=$(date +%s.%N)
  status=0
  ZONEDIAL_INTERFACE=headless ZONEDIAL_AUDIO=off "$program" < "$step.keys" > out 2> err || status=$?
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" -v n="$lines" -v step="$step" -v b="$(stat -c %s MSG)" \
    -v st="$status" 'BEGIN { printf "%s of %d lines: %.3f s (%.3f ms a line), file %d bytes, exit status %d\n",
                             step, n, e - s, (e - s) * 1000 / n, b, st }'
done
