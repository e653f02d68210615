#!/usr/bin/env bash
# The whole CI run (scripts/test) on CORES processors (default 2: the first
# ones this shell may use, so `taskset -c 4-7 bench/ci_time.sh` runs on 4 and
# 5), in a fresh clone of the committed tree, so nothing is built already: the
# wall time of each step and of the whole. On a shared machine the figures
# include the others' load; it is printed with them.
# Usage: bench/ci_time.sh [CORES] [COMMIT]
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
cores=${1:-2}
commit=${2:-HEAD}
bench_need git taskset
[[ $cores =~ ^[1-9][0-9]*$ ]] || bench_fail "CORES must be a number of processors, not '$cores'"
cd "$(dirname "$0")/.."
git rev-parse --verify --quiet "$commit^{commit}" >/dev/null || bench_fail "no commit $commit in $(pwd)"
cpus=$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' |
  awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' | head -n "$cores" | paste -sd,)
[ "$(tr ',' '\n' <<<"$cpus" | wc -l)" -eq "$cores" ] || bench_fail "only the processors $cpus are free for $cores cores"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A clone, as CI has: the package step clones the tree again.
git clone -q --no-checkout "$PWD" "$work/tree" && git -C "$work/tree" checkout -q --detach "$commit"
echo "CI run of $(git rev-parse --short "$commit") on $cores cores ($cpus), load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$SECONDS
# nproc follows the affinity, so scripts/test runs $cores jobs.
(cd "$work/tree" && taskset -c "$cpus" bash scripts/test) >"$work/log" 2>&1 || {
  tail -40 "$work/log"
  echo "scripts/test failed"
  exit 1
}
grep '^== \[' "$work/log" || true
echo "whole run: $((SECONDS - start)) s, load after: $(cut -d' ' -f1-3 /proc/loadavg)"
