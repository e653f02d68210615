#!/bin/bash
# Bytes of one whole graphics LOCAL screen as a sixel and as a kitty image
# (goals: under 40 KB and under 20 KB at one device pixel a source pixel),
# and the time from the finished picture to its last byte written to a
# pseudo-terminal (goal: under 20 ms). Usage: pixel_pictures.sh [BUILD_DIR]
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
BUILD=$(bench_build_dir "${1:-$(dirname "$0")/../build}")
bench_programs "$BUILD/zonedial" "$BUILD/zonedial-setup" "$BUILD/tests/pixels/pixel_pictures_bench"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/pictures"
(cd "$WORK" && "$BUILD/zonedial-setup" --display E --home SA >/dev/null &&
  printf '241\n0\n' | ZONEDIAL_AUDIO=off ZONEDIAL_SNAPSHOT_DIR=pictures \
    "$BUILD/zonedial" --interface headless > snapshots)
local_screen=$(sed -n 's/^=== \([0-9]*\) pause=10000 mode=8.*/\1/p' "$WORK/snapshots" | head -1)
[ -n "$local_screen" ] || bench_fail "zonedial showed no graphics LOCAL screen"
"$BUILD/tests/pixels/pixel_pictures_bench" "$WORK/pictures/$local_screen.png"
