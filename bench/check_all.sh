#!/usr/bin/env bash
# Times one `zonedial --check` of every number from 100 to 999 (900 prefixes,
# one process) for one home area; the goal is under 50 ms. Runs it several
# times and reports the fastest and the median wall time.
# Usage: bench/check_all.sh [path/to/zonedial] [home code] [runs]
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
program=$(bench_program "${1:-$(dirname "$0")/../build/zonedial}")
home=${2:-SA}
runs=${3:-11}
mapfile -t prefixes < <(seq 100 999)
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  status=0
  "$program" --check "${prefixes[@]}" --home "$home" > /dev/null || status=$?
  end=$(date +%s%N)
  [ "$status" -le 1 ] || { echo "zonedial --check failed with status $status" >&2; exit 1; }
  times+=($(( (end - start) / 1000 )))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
fastest=$(head -n1 <<< "$sorted")
median=$(sed -n "$(( (runs + 1) / 2 ))p" <<< "$sorted")
lines=$("$program" --check "${prefixes[@]}" --home "$home" | wc -l || true)
printf 'home %s: %d answers; fastest %.1f ms, median %.1f ms over %d runs\n' \
  "$home" "$lines" "$(awk -v t="$fastest" 'BEGIN { print t / 1000 }')" \
  "$(awk -v t="$median" 'BEGIN { print t / 1000 }')" "$runs"
