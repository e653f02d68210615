#!/bin/bash
# How fast a shell child's output lands on the screen: the time the child
# needs to write plain lines and lines of symbols (box drawing, quotes, the
# DEC set) while zonedial reads, interprets and lands them. A child writing
# to the pseudo-terminal is held up whenever we read too slowly, so its own
# elapsed time is our throughput; zonedial's own processor time follows.
# Usage: child_output.sh [BUILD_DIR]
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
BUILD=$(bench_build_dir "${1:-$(dirname "$0")/../build}")
program=$(bench_program "$BUILD/zonedial")
bench_need /usr/bin/time
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
printf 'C\r\n' > "$WORK/Graphics.zd2"
printf 'SA\r\n' > "$WORK/config.zd2"
cat > "$WORK/symbols.sh" <<'SCRIPT'
i=0
while [ $i -lt 20000 ]; do
  printf '\342\224\214\342\224\200\342\224\220 \342\200\234quoted\342\200\235 \342\200\224 \342\227\206 \033(0lqqqk x\033(B %s\n' $i
  i=$((i + 1))
done
SCRIPT
cat > "$WORK/styled.sh" <<'SCRIPT'
yes "$(printf '\033[7mreverse\033[m \033[44mblue\033[m \033[1;31mred\033[m')" | head -n 50000
SCRIPT
timed() {  # NAME COMMAND: the child runs COMMAND under time(1), noting the seconds
  printf "/usr/bin/time -a -o times.txt -f '%s: %%e s' %s\n" "$1" "$2"
}
keys="99"$'\n'"S"$'\n'"Y"$'\n'
keys+=$(timed "200000 plain lines" "seq 200000")$'\n'
keys+=$(timed "20000 lines of symbols" "sh symbols.sh")$'\n'
keys+=$(timed "50000 styled lines" "sh styled.sh")$'\n'
keys+="exit"$'\n'"Q"$'\n'
(cd "$WORK" && printf '%s' "$keys" |
  env -i PATH=/usr/bin:/bin HOME="$WORK" LANG=C.UTF-8 ZONEDIAL_AUDIO=off COMSPEC=/bin/sh PS1='$ ' \
    /usr/bin/time -o "$WORK/ours.txt" -f 'zonedial itself: %U s user, %S s system' \
    "$program" --interface headless >/dev/null)
cat "$WORK/times.txt" "$WORK/ours.txt"
