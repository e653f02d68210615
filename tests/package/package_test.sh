#!/usr/bin/env bash
# Builds the Debian package from the build tree, has lintian look at it, and
# unpacks it into a scratch directory: its files are where the system looks
# for them, and the unpacked programs answer, run a session and hand over to
# the setup program beside them.
# Usage: tests/package/package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$work/out/zonedial_2.0.0_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work/out"; fail "no $deb"; exit 1; }

# lintian leaves a file of its own in the temporary directory: give it ours.
TMPDIR=$work lintian --fail-on error --display-info --pedantic "$deb" > "$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian"; }
grep -E '^E: ' "$work/lintian.log" && fail "lintian reports errors"
hardened=no
grep -q '^ZONEDIAL_HARDENING:BOOL=ON$' "$build/CMakeCache.txt" && hardened=yes
if [ "$hardened" = yes ]; then
  grep -E 'hardening-' "$work/lintian.log" && fail "lintian finds the programs not hardened"
fi

# Dependencies come from the shared libraries, so the ones linked are named.
# The window and sound, with SDL2 and X11, are the recommended zonedial-sdl.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libncursesw6 libvterm0 libstdc++6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ $depends == *libsdl2* || $depends == *libx11* ]] && fail "Depends names SDL2 or X11: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = zonedial-sdl ] || fail "zonedial does not recommend zonedial-sdl"
sdl_deb=$work/out/zonedial-sdl_2.0.0_$(dpkg --print-architecture).deb
[ -f "$sdl_deb" ] || { ls "$work/out"; fail "no $sdl_deb"; exit 1; }
TMPDIR=$work lintian --fail-on error "$sdl_deb" > "$work/lintian-sdl.log" 2>&1 ||
  { cat "$work/lintian-sdl.log"; fail "lintian zonedial-sdl"; }
sdl_depends=$(dpkg-deb -f "$sdl_deb" Depends)
for library in "zonedial (= 2.0.0)" libsdl2 libx11; do
  [[ $sdl_depends == *"$library"* ]] || fail "zonedial-sdl's Depends lacks $library: $sdl_depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$sdl_deb" "$root"
# Under the architecture's directory, where the linker cache (and ldconfig) leave it alone.
[ -s "$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)/zonedial/zonedial-sdl.so" ] ||
  fail "missing the SDL module"
for file in usr/bin/zonedial usr/bin/zonedial-setup \
  usr/share/man/man1/zonedial.1.gz usr/share/man/man1/zonedial-setup.1.gz \
  usr/share/doc/zonedial/README usr/share/doc/zonedial/copyright \
  usr/share/bash-completion/completions/zonedial usr/share/bash-completion/completions/zonedial-setup \
  usr/share/icons/hicolor/scalable/apps/zonedial.svg \
  usr/share/doc/zonedial/changelog.gz usr/share/applications/zonedial.desktop \
  usr/share/icons/hicolor/48x48/apps/zonedial.png usr/share/icons/hicolor/128x128/apps/zonedial.png \
  usr/share/icons/hicolor/256x256/apps/zonedial.png; do
  [ -s "$root/$file" ] || fail "missing $file"
done
for size in 48 128 256; do
  described=$(file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/zonedial.png")
  [[ $described == "PNG image data, $size x $size,"* ]] || fail "icon $size: $described"
done
[[ $(file -b "$root/usr/share/icons/hicolor/scalable/apps/zonedial.svg") == "SVG Scalable Vector Graphics image"* ]] ||
  fail "the scalable icon is no SVG"
desktop-file-validate "$root/usr/share/applications/zonedial.desktop" || fail "desktop entry"
[ -e "$root/usr/share/doc/zonedial/README.md" ] && fail "the developers' README is installed"

# Both programs are hardened: bound at start (full RELRO) and built with the
# stack protector and fortified calls.
if [ "$hardened" = yes ]; then
  for program in zonedial zonedial-setup; do
    readelf -d "$root/usr/bin/$program" | grep -Eq 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' || fail "$program: no BIND_NOW"
    readelf -lW "$root/usr/bin/$program" | grep -q GNU_RELRO || fail "$program: no RELRO"
    symbols=$(nm -D "$root/usr/bin/$program")
    grep -q ' U __stack_chk_fail' <<< "$symbols" || fail "$program: no stack protector"
    grep -Eq ' U __[a-z_]+_chk' <<< "$symbols" || fail "$program: no fortified calls"
  done
fi
for page in zonedial zonedial-setup; do
  report=$(mandoc -Tlint -Wall "$root/usr/share/man/man1/$page.1.gz" 2>&1) || fail "man $page"
  [ -z "$report" ] || fail "man $page: $report"
done

zonedial=$root/usr/bin/zonedial
run() { env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 ZONEDIAL_AUDIO=off "$@"; }
[ "$(run "$zonedial" --version | head -n 1)" = "zonedial 2.0.0" ] || fail "--version"
answer=$(run "$zonedial" --check 241 255 --home SA) && fail "--check 255 should give status 1"
[ "$answer" = "241 is in Santa Ana: local from Santa Ana (SA)
255 is in Brea: not local from Santa Ana (SA)" ] || fail "--check: $answer"

mkdir -p "$work/session"
printf 'C\r\n' > "$work/session/Graphics.zd2"
printf 'SA\r\n' > "$work/session/config.zd2"
session=$(cd "$work/session" && printf '241\n0\n' | run ZONEDIAL_INTERFACE=headless "$zonedial") ||
  fail "headless session"
grep -q '^ 241 is in Santa Ana$' <<< "$session" || fail "the session shows no LOCAL screen"

# Reconfigure: the setup program beside the unpacked zonedial takes over,
# writes the new settings and starts that zonedial again.
handed=$(cd "$work/session" &&
  printf '99\nr\nE\nI\nY\n241\n0\n' | run ZONEDIAL_INTERFACE=headless "$zonedial") ||
  fail "hand-over session"
[ "$(cat "$work/session/Graphics.zd2")" = $'E\r' ] || fail "Graphics.zd2 not written"
[ "$(cat "$work/session/config.zd2")" = $'I\r' ] || fail "config.zd2 not written"
grep -q '241  is in Santa Ana' <<< "$handed" || fail "no graphics LOCAL screen after the hand-over"

# The desktop entry's command makes the program's own directory with the
# default settings before it needs a display (there is none here: status 70,
# said by the window in the module found from the installed program).
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/zonedial.desktop")
read -r -a command <<< "$exec_line"
status=0
run ZONEDIAL_HOME="$work/menu/zonedial" "$root/usr/bin/${command[0]}" "${command[@]:1}" \
  > /dev/null 2>&1 || status=$?
[ "$status" -eq 70 ] || fail "the desktop command without a display gave status $status"
[ "$(cat "$work/menu/zonedial/config.zd2" 2>/dev/null)" = $'SA\r' ] || fail "no default config.zd2"
[ "$(cat "$work/menu/zonedial/Graphics.zd2" 2>/dev/null)" = $'C\r' ] || fail "no default Graphics.zd2"
first=$(printf '0\n' | run ZONEDIAL_HOME="$work/menu/zonedial" ZONEDIAL_INTERFACE=headless \
  "$zonedial" --home-directory) || fail "home-directory session"
grep -q 'What are the first 3 digits?' <<< "$first" || fail "the first start does not reach the prompt"

[ "$failures" -eq 0 ] || exit 1
echo "package $(stat -c %s "$deb") bytes: $(basename "$deb")"
