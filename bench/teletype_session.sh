#!/bin/bash
# The length of a whole session in the teletype interface (lines and bytes
# written) next to the screens the headless interface shows for the same
# keys, and the CPU the teletype takes while it waits: at a prompt (a
# blocking read) and at a wait for a key (the program polls every 15 ms).
# Usage: teletype_session.sh [BUILD_DIR]
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
build=$(bench_build_dir "${1:-$(dirname "$0")/../build}")
zonedial=$(bench_program "$build/zonedial")
dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$dir"' EXIT
cd "$dir"
printf 'C\r\n' >Graphics.zd2
printf 'SA\r\n' >config.zd2
keys='241\n714\n12a\n55\n99\nx\nH\n\n\nN\n1\nMSG\nhello, world\nEND\n2\nMSG\n\n2\nNOPE\n\n1\nNOPE\nnow it exists\nEND\n4\n\n1\n\n'
run() { printf "$keys" | env ZONEDIAL_COUNT_US=0 ZONEDIAL_AUDIO=off ZONEDIAL_INTERFACE="$1" "$zonedial" 2>/dev/null || true; }
rm -f MSG NOPE
run teletype >teletype.out
rm -f MSG NOPE
run headless >headless.out
echo "teletype: $(wc -l <teletype.out) lines, $(wc -c <teletype.out) bytes"
echo "headless: $(grep -c '^=== ' headless.out) snapshots ($(grep -cE '^=== [0-9]+ (input|key)' headless.out) waits for input or a key), $(wc -c <headless.out) bytes"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure() {  # PID LABEL SECONDS
  local before used
  before=$(ticks "$1")
  sleep "$3"
  used=$(($(ticks "$1") - before))
  echo "$2: $used ticks of $(getconf CLK_TCK)/s in $3 s = $(awk "BEGIN{print $used / $(getconf CLK_TCK) / $3 * 100}") % of a core"
}
mkfifo keys
ZONEDIAL_COUNT_US=0 ZONEDIAL_AUDIO=off "$zonedial" --interface teletype <keys >idle.out 2>&1 &
pid=$!
exec 3>keys
sleep 1
measure "$pid" "teletype at the prefix prompt" 5
printf '99\nH\n' >&3
sleep 1
measure "$pid" "teletype at a wait for a key" 5
exec 3>&-
wait
