#!/usr/bin/env bash
# Rewrites the golden screens and pictures from the built program, then shows
# what changed. Review every change by eye (PNGs with an image viewer) before
# committing it.  Usage: tests/e2e/update_golden.sh [build directory]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
ZONEDIAL_UPDATE_GOLDEN=1 "$build/tests/e2e/zd_e2e_tests"
git -C "$here" status --short -- golden
git -C "$here" diff --stat -- golden
