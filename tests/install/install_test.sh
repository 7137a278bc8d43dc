#!/usr/bin/env bash
# Installs the build tree into a scratch prefix as README says (stripped) and uses it as a
# developer and a user would: checks what went where, that the programs are stripped and
# that the desktop entry and AppStream metadata validate, moves the whole tree elsewhere (the
# programs find their data from their own location), builds the consumer project, every
# installed header on its own and every example against the moved package with
# find_package(Lumora), the program of README's "Writing your own program" and an example with
# pkg-config, and runs them (for a few frames on the X server in DISPLAY).
#   install_test.sh <build dir> <source dir> <lumora-buttons GUI test> <version>
set -euo pipefail
build=$1
source=$2
buttons_test=$3
version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }
# run_logged LOG COMMAND...: runs the command, showing its output only when it fails.
run_logged() {
  local log=$1; shift
  "$@" >"$log" 2>&1 || { cat "$log"; fail "failed: $*"; }
}

run_logged "$work/install.log" cmake --install "$build" --prefix "$work/prefix" --strip
for file in bin/metaball-scene bin/metaball-mesh bin/lumora-bmp bin/lumora-buttons bin/lumora-demo \
            share/lumora/lumora-buttons-pictures/roundN.BMP share/lumora/lumora-buttons-pictures/starP.BMP \
            share/doc/lumora/README.md share/doc/lumora/CONTRIBUTING.md share/doc/lumora/docs/metaball-scene.png \
            share/doc/lumora/examples/spinning-shape/main.cpp \
            lib/cmake/Lumora/LumoraConfig.cmake lib/cmake/Lumora/LumoraConfigVersion.cmake \
            include/lumora/framework/Lumora.h include/lumora/metaballs/LUMO_MetaBalls.h \
            include/lumora/platform/window.h lib/pkgconfig/lumora.pc share/doc/lumora/CHANGELOG.md \
            share/applications/metaball-scene.desktop share/icons/hicolor/scalable/apps/metaball-scene.svg; do
  [ -f "$work/prefix/$file" ] || fail "$file is not installed"
done
[ ! -e "$work/prefix/bin/lumora-buttons-pictures" ] || fail "data is installed into bin/"
for folder in framework metaballs platform; do
  [ ! -e "$work/prefix/include/$folder" ] || fail "include/$folder is installed outside include/lumora/"
done
for program in "$work"/prefix/bin/*; do
  ! readelf -S --wide "$program" | grep -qE '\.symtab|\.debug_' || fail "$(basename "$program") is not stripped"
done
for archive in "$work"/prefix/lib/*.a; do
  ! readelf -S --wide "$archive" | grep -q '\.debug_' || fail "$(basename "$archive") keeps its debugging sections"
done

# How desktops find the scene: its entry, named as the program (its Wayland app id and X11
# WM_CLASS), its icon at each size, and its AppStream metadata naming the entry and this release.
desktop=$work/prefix/share/applications/metaball-scene.desktop
run_logged "$work/desktop.log" desktop-file-validate "$desktop"
for line in Exec=metaball-scene Icon=metaball-scene StartupWMClass=metaball-scene; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
grep -q '^Name\[it\]=' "$desktop" || fail "the desktop entry has no Italian name"
for size in 48 128 256; do
  icon=$work/prefix/share/icons/hicolor/${size}x${size}/apps/metaball-scene.png
  [ -f "$icon" ] || fail "no $size px icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  [ "$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3 * 256 + $4, $7 * 256 + $8}')" = "$size $size" ] ||
    fail "the ${size}x${size} icon is not $size px"
done
metainfo=$(find "$work/prefix/share/metainfo" -name '*.metainfo.xml')
[ -n "$metainfo" ] || fail "no AppStream metadata installed"
run_logged "$work/metainfo.log" appstreamcli validate --no-net "$metainfo"
grep -q '<launchable type="desktop-id">metaball-scene.desktop</launchable>' "$metainfo" ||
  fail "the AppStream metadata does not name the desktop entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream metadata lacks release $version"

mv "$work/prefix" "$work/moved"
prefix=$work/moved
[ "$("$prefix/bin/metaball-mesh" --count --as-drawn)" = 3704 ] || fail "the installed metaball-mesh counts another surface"

run_logged "$work/consumer-configure.log" cmake -S "$source/tests/install/consumer" -B "$work/consumer" \
  -DCMAKE_PREFIX_PATH="$prefix"
run_logged "$work/consumer-build.log" cmake --build "$work/consumer"
"$work/consumer/consumer"

run_logged "$work/headers-configure.log" cmake -S "$source/tests/install/headers" -B "$work/headers" \
  -DCMAKE_PREFIX_PATH="$prefix"
run_logged "$work/headers-build.log" cmake --build "$work/headers" -j 4

# The examples as a developer copies them: their own folder, warnings as errors.
for example in "$source"/examples/*/; do
  name=$(basename "$example")
  cp -r "$example" "$work/$name-source"
  run_logged "$work/$name-configure.log" cmake -S "$work/$name-source" -B "$work/$name" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror"
  run_logged "$work/$name-build.log" cmake --build "$work/$name"
  program=$(find "$work/$name" -maxdepth 1 -type f -perm -u+x | head -1)
  [ -n "$program" ] || fail "$name built no program"
  "$program" 30 || fail "$name exited $?"
done

# With pkg-config, the moved tree's lumora.pc: the program README's "Writing your own program"
# holds (its one C++ block, so the text cannot drift from the code), and an example.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
[ "$(pkg-config --modversion lumora)" = "$version" ] || fail "lumora.pc gives another version"
awk '/^## Writing your own program/ {inside = 1; next}
     inside && /^## / {exit}
     inside && /^```cpp$/ {code = 1; next}
     code && /^```$/ {exit}
     code {print}' "$source/README.md" >"$work/readme-program.cpp"
[ -s "$work/readme-program.cpp" ] || fail "README's \"Writing your own program\" holds no C++ block"
for program in readme-program spinning-shape; do
  sourcefile=$work/$program.cpp
  [ "$program" = readme-program ] || sourcefile=$source/examples/$program/main.cpp
  # shellcheck disable=SC2046 # pkg-config's flags are words
  run_logged "$work/$program-pkg-config.log" c++ -std=c++17 -Wall -Wextra -Werror "$sourcefile" \
    $(pkg-config --cflags --libs lumora) -o "$work/$program-pkg-config"
  "$work/$program-pkg-config" 30 || fail "$program built with pkg-config exited $?"
done

# The installed lumora-buttons, moved with its tree, still shows and clicks its pictures.
LUMORA_BUTTONS_PROGRAM="$prefix/bin/lumora-buttons" "$buttons_test"
