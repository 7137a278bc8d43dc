#!/usr/bin/env bash
# metaball-scene.exe end to end under Wine, on the X server DISPLAY names, driven with XTest
# (xdotool) as a person would: the question answered No by keyboard gives the 800x600 window
# "Creazione di metaball", whose picture is the Linux build's picture of the same frame (when a
# Linux build is given); the grid keys 1-8, a held A and drags change it, quality 40 again
# brings the first picture back, Esc ends the program with exit code 0; answered Yes, the
# window covers the screen. Pictures are kept in ARTIFACTS.
#
#   scene_test.sh WINE_RUN... -- metaball-scene.exe ARTIFACTS [linux metaball-scene]
set -uo pipefail

wine_run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do wine_run+=("$1"); shift; done
shift
scene=$1
artifacts=$2
linux_scene=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

[ -n "${DISPLAY:-}" ] || { echo "scene_test: needs an X server (DISPLAY)" >&2; exit 1; }
mkdir -p "$artifacts"
source "$here/x_screen.sh"

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')

# The area (x y w h) that shows a window's client area: Wine draws the frame of its windows
# itself and puts the client area in a child X window; elsewhere it is the window.
client_area() {
  local window=$1 child
  child=$(xwininfo -children -id "$window" | awk '/^ +0x[0-9a-f]+ / {print $1; exit}')
  xwininfo -id "${child:-$window}" |
    awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# whole_stl FILE: FILE is a binary STL of 84 bytes and 50 per triangle its header counts.
whole_stl() {
  [ -f "$1" ] || return 1
  local count
  count=$(od -An -tu4 -j80 -N4 "$1" | tr -d ' ')
  [ -n "$count" ] && [ "$count" -gt 0 ] && [ "$(stat -c %s "$1")" -eq $((84 + 50 * count)) ]
}
has_child() { xwininfo -children -id "$1" | grep -qE '^ +0x[0-9a-f]+ '; }
# drawn X Y W H: true once the area shows the surface (many pixels that are not black).
drawn() {
  shot "$work/now.xwd"
  [ "$(picture lit "$work/now.xwd" "$@")" -gt 50000 ]
}
keep() { picture png "$work/$1.xwd" "${@:2}" "$artifacts/$1.png"; }

# start PROGRAM... answers the question with KEYS ($answer) and returns the main window's id.
start() {
  xdotool mousemove $((screen_w - 5)) $((screen_h - 5))
  # In the scratch folder, where Ctrl+S saves.
  (cd "$work" && exec "$@") >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  wait_until $deadline has_window '^Video!$' || { fail "no question box"; return 1; }
  wait_until $deadline focused 'Video!' || { fail "the question box never got the keyboard"; return 1; }
  # shellcheck disable=SC2086
  xdotool key $answer
  wait_until $deadline has_window '^Creazione di metaball$' || { fail "no window after the answer"; return 1; }
  window=$(window_named '^Creazione di metaball$')
  wait_until $deadline focused 'Creazione di metaball' || fail "the window never got the keyboard"
}
# finish: Esc ends the program with exit code 0.
finish() {
  xdotool key Escape
  wait_until $deadline exited || { fail "Esc did not end the program"; kill "$pid"; }
  wait "$pid"
  local code=$?
  pid=""
  [ $code -eq 0 ] || fail "exit code $code after Esc: $(cat "$work/err.txt")"
}

# The Linux build's picture of the first frame, on the same server with the same renderer.
if [ -n "$linux_scene" ]; then
  answer="Tab Return"
  if start "$linux_scene"; then
    read -r lx ly lw lh < <(client_area "$window")
    wait_until $deadline drawn $lx $ly $lw $lh || fail "the Linux build's surface does not show"
    stable linux $lx $ly $lw $lh || fail "the Linux picture never settled"
    keep linux $lx $ly $lw $lh
    finish
  fi
fi

answer="Tab Return"
if start "${wine_run[@]}" "$scene"; then
  [ "$(xdotool getwindowname "$window")" = "Creazione di metaball" ] || fail "title $(xdotool getwindowname "$window")"
  wait_until $deadline has_child "$window" || fail "Wine made no client window"
  read -r x y w h < <(client_area "$window")
  [ "$w x $h" = "800 x 600" ] || fail "client area $w x $h, not 800 x 600"
  wait_until $deadline drawn $x $y $w $h || fail "the surface does not show"
  stable first $x $y $w $h || fail "the picture never settled"
  keep first $x $y $w $h
  if [ -n "$linux_scene" ]; then
    differing=$(picture diff "$work/linux.xwd" $lx $ly "$work/first.xwd" $x $y 800 600 2)
    echo "pixels differing from the Linux build's picture by more than 2 levels: $differing"
    [ "$differing" -le 60 ] || fail "$differing pixels differ from the Linux build's picture"
  fi

  # Quality 10, then 100, the others, and 40 (the start) again: the first picture again.
  xdotool key 1
  wait_until $deadline changed_from first $x $y $w $h || fail "key 1 changed nothing"
  stable coarse $x $y $w $h && keep coarse $x $y $w $h
  xdotool key 8
  wait_until $deadline changed_from coarse $x $y $w $h || fail "key 8 changed nothing"
  for key in 2 3 5 6 7 4; do xdotool key $key; sleep 0.3; done
  wait_until $deadline like first $x $y $w $h || fail "back at quality 40 the picture is not the first one"

  # Ctrl+S saves the surface on screen as metaball-0001.stl in the working folder, a whole binary
  # STL, says so on standard output, and leaves the picture as it was.
  xdotool key ctrl+s
  wait_until $deadline whole_stl "$work/metaball-0001.stl" || fail "Ctrl+S wrote no whole metaball-0001.stl"
  wait_until $deadline grep -q "^metaball-0001.stl: closed, 1 part, volume " "$work/out.txt" \
    || fail "Ctrl+S printed no line on the file: $(cat "$work/out.txt")"
  stable saved $x $y $w $h && keep saved $x $y $w $h
  wait_until $deadline like first $x $y $w $h || fail "Ctrl+S changed the picture"

  # A held moves the small source left.
  xdotool keydown a
  wait_until $deadline changed_from first $x $y $w $h || fail "holding A changed nothing"
  xdotool keyup a
  stable moved $x $y $w $h && keep moved $x $y $w $h

  # A left drag turns the view, a right drag upwards moves it away.
  for drag in "1 40 20" "3 0 -20"; do
    read -r button dx dy <<<"$drag"
    xdotool mousemove $((x + 400)) $((y + 300)) mousedown $button
    sleep 0.3
    xdotool mousemove $((x + 400 + dx)) $((y + 300 + dy))
    sleep 0.3
    xdotool mouseup $button
    wait_until $deadline changed_from moved $x $y $w $h || fail "a drag with button $button changed nothing"
    stable moved $x $y $w $h
  done
  keep moved $x $y $w $h
  running || fail "the program ended during the input"
  finish
fi

# Yes: the window covers the screen.
answer="Return"
if start "${wine_run[@]}" "$scene"; then
  wait_until $deadline has_child "$window" || fail "Wine made no client window"
  read -r x y w h < <(client_area "$window")
  [ "$x $y $w $h" = "0 0 $screen_w $screen_h" ] || fail "full screen client area ${w}x$h+$x+$y on a ${screen_w}x$screen_h screen"
  stable full 0 0 "$screen_w" "$screen_h" && keep full 0 0 "$screen_w" "$screen_h"
  finish
fi

[ $failures -eq 0 ] && echo "metaball-scene.exe: all checks passed"
exit $((failures > 0))
