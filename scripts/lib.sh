# Shared by the scripts: package check, configure and build, the --help text.
# Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# LUMORA_JOBS caps the parallel build and test jobs (default: one per processor).
jobs=${LUMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Debian packages the program needs to build and run.
run_packages=(cmake g++ make pkg-config
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0
  libx11-dev libxext-dev libxcursor-dev libxrandr-dev libxtst-dev libxdamage-dev libxres-dev
  libfreetype-dev libfontconfig-dev libpixman-1-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
  xvfb xauth x11-utils x11-xkb-utils x11-xserver-utils openbox
  libwayland-dev wayland-protocols libxkbcommon-dev libegl-dev libwayland-egl1 libegl-mesa0 adwaita-icon-theme)
# And what the test suite needs on top: clang with its libFuzzer runtime, and clang-format
# for the formatting check.
test_packages=("${run_packages[@]}" clang libclang-rt-14-dev clang-format)
# The install tests: the desktop entry's and AppStream checkers, and the Debian package's tools.
test_packages+=(desktop-file-utils appstream lintian dpkg-dev)
# The Wayland stage: a headless compositor with the input protocols its tests drive, grim for
# screenshots, what the test support parses swaymsg's answers with, and weston, whose headless
# backend is a compositor without a seat.
wayland_test_packages=(sway weston grim wayland-utils libjsoncpp-dev libxkbcommon-dev libwayland-dev wayland-protocols)
# The compositor stages (scripts/with-compositor): the desktops' compositors nested in Xvfb, each
# with a private D-Bus session, KDE's own title bars, and XTest input on the nesting server.
compositor_test_packages=(weston mutter kwin-wayland breeze cage dbus xvfb)
# The Windows build (mingw-w64) and what runs and drives it here: Wine, input and screenshots
# on Xvfb. Installed with their Recommends: Wine's X and OpenGL libraries come that way.
windows_packages=(cmake make mingw-w64 g++-mingw-w64-x86-64-posix libgtest-dev)
windows_test_packages=("${windows_packages[@]}" wine wine64 fonts-liberation
  xvfb xauth xdotool x11-utils x11-apps python3 openbox)

# start_xvfb SCREEN DIR starts a private Xvfb of that size (WxHxD), on a display number it picks
# itself, its log in DIR; sets xvfb_pid and exports DISPLAY. Returns non-zero, with the log on
# stderr, when the server did not start.
start_xvfb() {
  local screen=$1 dir=$2
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset +extension GLX 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$dir/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(tr -d '[:space:]' <"$dir/display")"
}

# script_help SCRIPT prints what --help shows: the comment at the top of SCRIPT, after its #! line.
script_help() {
  sed -n '2,/^[^#]/{/^[^#]/d;s/^# \{0,1\}//;p}' "$1"
}

# ensure_packages [--with-recommends] pkg... installs whichever of the packages is missing,
# saying which.
ensure_packages() {
  local recommends=--no-install-recommends
  if [ "${1:-}" = --with-recommends ]; then
    recommends=""
    shift
  fi
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local cmd="apt-get install -y $recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them as root with:" >&2
    echo "  apt-get update && $cmd" >&2
    exit 1
  fi
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || { echo "apt-get update failed" >&2; exit 1; }
  $cmd || { echo "apt-get install failed" >&2; exit 1; }
}

# The options of the normal tree (build/). scripts/run and scripts/test configure it alike, so
# what one of them built the other does not build again.
main_tree_options=(-DLUMORA_WERROR=ON)

# configure_tree DIR [cmake options...] configures one build tree (again only what changed).
configure_tree() {
  local dir=$1; shift
  mkdir -p "$dir"
  cmake -S "$root" -B "$dir" "$@" >"$dir/configure.log" 2>&1 \
    || { cat "$dir/configure.log" >&2; echo "configure of $dir failed" >&2; return 1; }
}

# build_tree DIR [cmake options...] configures (once) and builds one build tree.
build_tree() {
  local dir=$1; shift
  configure_tree "$dir" "$@" || return 1
  cmake --build "$dir" -j "$jobs"
}
