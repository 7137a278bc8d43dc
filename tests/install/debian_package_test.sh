#!/usr/bin/env bash
# The Debian package as README says to make it: `cpack -G DEB` in the built tree. Checks its
# name, that it holds the programs, data, docs, desktop entry, icons and copyright file, that
# its dependencies came from dpkg-shlibdeps (the system libraries the programs link), that the
# programs in it are stripped, and that lintian finds no error in it.
#   debian_package_test.sh <build dir> <version>
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "debian_package_test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$work/lumora_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work"; fail "no $(basename "$deb")"; }

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#' >"$work/contents"
for file in /usr/bin/metaball-scene /usr/bin/metaball-mesh /usr/bin/lumora-bmp /usr/bin/lumora-buttons \
            /usr/bin/lumora-demo /usr/share/lumora/lumora-buttons-pictures/roundN.BMP \
            /usr/share/doc/lumora/README.md /usr/share/doc/lumora/CHANGELOG.md /usr/share/doc/lumora/copyright \
            /usr/share/doc/lumora/docs/metaball-scene.png \
            /usr/share/applications/metaball-scene.desktop /usr/share/icons/hicolor/scalable/apps/metaball-scene.svg \
            /usr/share/icons/hicolor/48x48/apps/metaball-scene.png /usr/include/lumora/framework/Lumora.h \
            /usr/lib/pkgconfig/lumora.pc; do
  grep -qx "$file" "$work/contents" || fail "$file is not in the package"
done
grep -q '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/contents" || fail "no AppStream metadata in the package"

dpkg-deb -x "$deb" "$work/root"
grep -q '^License: MIT' "$work/root/usr/share/doc/lumora/copyright" || fail "the copyright file names no licence"
for program in "$work"/root/usr/bin/*; do
  ! readelf -S --wide "$program" | grep -qE '\.symtab|\.debug_' || fail "$(basename "$program") is not stripped"
done

# Dependencies as dpkg-shlibdeps finds them: the C++ runtime and the window system's libraries.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libx11-6 libglx0 libxft2 libfontconfig1 libfreetype6 libpixman-1-0; do
  [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
    fail "Depends lacks $library: $depends"
done

lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors"; }
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
