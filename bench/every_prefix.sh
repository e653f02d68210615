#!/usr/bin/env bash
# One headless session that checks every number from 100 to 999 once, then
# ends with 0; reports wall time and peak memory (maximum resident set).
# Needs /usr/bin/time (Debian package time).
# Usage: bench/every_prefix.sh [path/to/zonedial] [display C|E] [home code]
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
program=$(bench_program "${1:-$(dirname "$0")/../build/zonedial}")
display=${2:-C}
home=${3:-SA}
bench_need /usr/bin/time
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\r\n' "$display" > "$work/Graphics.zd2"
printf '%s\r\n' "$home" > "$work/config.zd2"
{ seq 100 999; echo 0; } > "$work/keys"

cd "$work"
start=$(date +%s.%N)
status=0
ZONEDIAL_INTERFACE=headless ZONEDIAL_AUDIO=off \
  /usr/bin/time -f '%M' -o peak "$program" < keys > out 2> err || status=$?
end=$(date +%s.%N)
snapshots=$(grep -c '^=== ' out || true)
local_count=$(grep -c ' is in ' out || true)
not_local=$(grep -c 'is not in your calling district!' out || true)
printf 'display %s, home %s: %d snapshots, %d local, %d not local, exit status %d\n' \
  "$display" "$home" "$snapshots" "$local_count" "$not_local" "$status"
awk -v s="$start" -v e="$end" -v kb="$(tail -n1 peak)" \
  'BEGIN { printf "wall time %.3f s, peak memory %.1f MB\n", e - s, kb / 1024 }'
exit "$status"
