#!/usr/bin/env bash
# metaball-scene.exe run as the README shows it for a person, on a desktop with a window manager
# (openbox on a private X server): cmake/wine-run with a prefix relative to the current folder
# gives windows that the window manager manages and focuses; the question box takes the keyboard,
# and after a click into the scene's window (no tool forcing the focus) the keys reach the
# scene: 1 changes the picture, Esc ends the program with exit code 0. The prefix is this test's
# own (the tests' prefix keeps its unmanaged windows), kept in BUILD_DIR for the next run.
#
#   desktop_run_test.sh SOURCE_DIR BUILD_DIR metaball-scene.exe
set -uo pipefail

source_dir=$1
build=$2
scene=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ "${DESKTOP_RUN_INSIDE:-}" != 1 ]; then
  DESKTOP_RUN_INSIDE=1 exec "$source_dir/scripts/with-xvfb" --wm --screen 1024x768x24 -- \
    "$source_dir/cmake/wine-session" --prefix "$build/wine-prefix-desktop" -- bash "$0" "$@"
fi

source "$here/x_screen.sh"
# The window manager frames the windows it manages, and says how wide the frame is.
managed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
xdotool mousemove $((screen_w - 5)) $((screen_h - 5))
# As the README has it: the prefix named relative to the folder the command runs in.
(cd "$build" && exec "$source_dir/cmake/wine-run" --prefix wine-prefix-desktop "$scene") \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!

wait_until $deadline has_window '^Video!$' || { fail "no question box: $(cat "$work/err.txt")"; exit 1; }
box=$(window_named '^Video!$')
wait_until $deadline managed "$box" || fail "the window manager does not manage the question box"
wait_until $deadline focused 'Video!' || { fail "the window manager did not focus the question box"; exit 1; }
xdotool key Tab Return
wait_until $deadline has_window '^Creazione di metaball$' || { fail "no window after the answer"; exit 1; }
window=$(window_named '^Creazione di metaball$')
wait_until $deadline managed "$window" || fail "the window manager does not manage the scene's window"
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r x y w h <<<"$X $Y $WIDTH $HEIGHT"
stable first "$x" "$y" "$w" "$h" || fail "the picture never settled"

# A person's click into the window, then keys.
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
wait_until $deadline focused 'Creazione di metaball' || fail "a click did not give the scene the keyboard"
xdotool key 1
wait_until $deadline changed_from first "$x" "$y" "$w" "$h" || fail "key 1 did not reach the scene"
xdotool key Escape
wait_until $deadline exited || fail "Esc did not reach the scene"
if exited; then
  wait "$pid"
  code=$?
  pid=""
  [ $code -eq 0 ] || fail "exit code $code after Esc: $(cat "$work/err.txt")"
fi

[ $failures -eq 0 ] && echo "metaball-scene.exe on a desktop: all checks passed"
exit $((failures > 0))
