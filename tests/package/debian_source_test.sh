#!/usr/bin/env bash
# debian/ builds the same packages as cpack: from a copy of the source tree,
# dpkg-buildpackage gives zonedial and zonedial-sdl with the same files and
# the same dependencies as the build tree's cpack, and lintian finds nothing
# to warn of.
# Usage: tests/package/debian_source_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Only what the repository holds: no build directory comes along.
mkdir "$work/src"
if git -C "$source_dir" rev-parse --git-dir > /dev/null 2>&1; then
  git -C "$source_dir" ls-files -co --exclude-standard -z |
    tar -C "$source_dir" --null -T - -cf - | tar -C "$work/src" -xf -
else
  tar -C "$source_dir" --exclude='./build*' -cf - . | tar -C "$work/src" -xf -
fi
(cd "$work/src" &&
  DEB_BUILD_OPTIONS="parallel=$(nproc) noautodbgsym" dpkg-buildpackage -us -uc -b) \
  > "$work/dpkg-buildpackage.log" 2>&1 || { tail -40 "$work/dpkg-buildpackage.log"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }

TMPDIR=$work lintian --fail-on error,warning --pedantic "$work"/*.changes > "$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian"; }

arch=$(dpkg --print-architecture)
files() { dpkg-deb -c "$1" | awk '$6 != "./" { print $1, $6 }' | sort; }
for package in zonedial zonedial-sdl; do
  ours=$work/${package}_2.0.0_$arch.deb
  theirs=$work/cpack/${package}_2.0.0_$arch.deb
  [ -f "$ours" ] || { fail "dpkg-buildpackage gave no $package"; continue; }
  diff <(files "$theirs") <(files "$ours") || fail "$package: the files differ from cpack's"
  for field in Depends Recommends; do
    [ "$(dpkg-deb -f "$ours" $field)" = "$(dpkg-deb -f "$theirs" $field)" ] ||
      fail "$package: $field '$(dpkg-deb -f "$ours" $field)' is not cpack's '$(dpkg-deb -f "$theirs" $field)'"
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "dpkg-buildpackage: $(cd "$work" && ls ./*.deb | tr '\n' ' ')"
