#!/usr/bin/env bash
# The Debian packages as README says to make them: `cpack -G DEB` in the built tree. Checks
# their names, that lumora holds the programs, data, docs, desktop entry, icons and AppStream
# metadata and lumora-dev the libraries, headers, CMake package and lumora.pc, each with its
# copyright file; that lumora's dependencies came from dpkg-shlibdeps (the system libraries the
# programs link) and lumora-dev's name the -dev packages it builds against; that the programs
# are stripped; and that lintian finds no error in either.
#   debian_package_test.sh <build dir> <version>
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "debian_package_test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)

# contents PACKAGE: the package's files, one a line, from /.
contents() {
  local deb=$work/${1}_${version}_$arch.deb
  [ -f "$deb" ] || { ls "$work" >&2; fail "no $(basename "$deb")"; }
  dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#'
}
# holds PACKAGE FILE...: each file is in the package and not in the other one.
holds() {
  local package=$1 other=lumora-dev file; shift
  [ "$package" = lumora ] || other=lumora
  for file in "$@"; do
    grep -qx "$file" "$work/$package.contents" || fail "$file is not in $package"
    ! grep -qx "$file" "$work/$other.contents" || fail "$file is in $other too"
  done
}
for package in lumora lumora-dev; do
  contents "$package" >"$work/$package.contents"
done
holds lumora /usr/bin/metaball-scene /usr/bin/metaball-mesh /usr/bin/lumora-bmp /usr/bin/lumora-buttons \
  /usr/bin/lumora-demo /usr/share/lumora/lumora-buttons-pictures/roundN.BMP \
  /usr/share/doc/lumora/README.md /usr/share/doc/lumora/CHANGELOG.md /usr/share/doc/lumora/copyright \
  /usr/share/doc/lumora/docs/metaball-scene.png /usr/share/doc/lumora/examples/spinning-shape/main.cpp \
  /usr/share/applications/metaball-scene.desktop /usr/share/icons/hicolor/scalable/apps/metaball-scene.svg \
  /usr/share/icons/hicolor/48x48/apps/metaball-scene.png
grep -q '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/lumora.contents" || fail "no AppStream metadata in lumora"
holds lumora-dev /usr/include/lumora/framework/Lumora.h /usr/include/lumora/metaballs/LUMO_MetaBalls.h \
  /usr/lib/liblumora-framework.a /usr/lib/cmake/Lumora/LumoraConfig.cmake /usr/lib/pkgconfig/lumora.pc \
  /usr/share/doc/lumora-dev/copyright

for package in lumora lumora-dev; do
  dpkg-deb -x "$work/${package}_${version}_$arch.deb" "$work/root"
  grep -q '^License: MIT' "$work/root/usr/share/doc/$package/copyright" || fail "$package's copyright file names no licence"
done
for program in "$work"/root/usr/bin/*; do
  ! readelf -S --wide "$program" | grep -qE '\.symtab|\.debug_' || fail "$(basename "$program") is not stripped"
done

# has_dependency PACKAGE DEPENDENCY...: the package's Depends names each.
has_dependency() {
  local depends dependency
  depends=$(dpkg-deb -f "$work/${1}_${version}_$arch.deb" Depends); shift
  for dependency in "$@"; do
    [[ ", $depends," == *", $dependency "* || ", $depends," == *", $dependency,"* ]] ||
      fail "Depends lacks $dependency: $depends"
  done
}
has_dependency lumora libc6 libstdc++6 libx11-6 libglx0 libfontconfig1 libfreetype6 libpixman-1-0
has_dependency lumora-dev libgl-dev libglu1-mesa-dev libx11-dev libfreetype-dev

for package in lumora lumora-dev; do
  deb=$work/${package}_${version}_$arch.deb
  lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian reports errors in $package"; }
  echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
done
