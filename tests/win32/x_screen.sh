# Shared by the Windows tests that drive a program on the X server DISPLAY names (sourced, not
# run, by a script that has set `here` to this folder): a scratch folder `work`, the program
# under test `pid` (ended at exit), failures counted by `fail`, waits, windows by name, keyboard
# focus, screenshots and their comparison.

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# A machine under load makes every step slow: deadlines are generous, and polled.
deadline=90

picture() { python3 "$here/xwd_picture.py" "$@"; }

# wait_until SECONDS COMMAND...: true once the command succeeds.
wait_until() {
  local limit=$1 start=$SECONDS; shift
  until "$@"; do
    [ $((SECONDS - start)) -ge "$limit" ] && return 1
    sleep 0.2
  done
}
window_named() { xdotool search --name "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(window_named "$1")" ]; }
# focused NAME: true once the window named NAME has the keyboard (a window shows before that,
# and keys sent in between are lost).
focused() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]; }
running() { kill -0 "$pid" 2>/dev/null; }
exited() { ! running; }

shot() { xwd -root -silent >"$1"; }
# stable NAME X Y W H: waits until two screenshots in a row show the area alike, in NAME.xwd.
stable() {
  local name=$1; shift
  shot "$work/$name.xwd"
  local start=$SECONDS
  while :; do
    sleep 0.5
    shot "$work/next.xwd"
    [ "$(picture diff "$work/$name.xwd" "$1" "$2" "$work/next.xwd" "$1" "$2" "$3" "$4")" = 0 ] && return 0
    mv "$work/next.xwd" "$work/$name.xwd"
    [ $((SECONDS - start)) -ge $deadline ] && return 1
  done
}
# changed_from NAME X Y W H: true once the area no longer shows NAME.xwd.
changed_from() {
  shot "$work/now.xwd"
  [ "$(picture diff "$work/$1.xwd" "$2" "$3" "$work/now.xwd" "$2" "$3" "$4" "$5")" != 0 ]
}
# like NAME X Y W H: true once the area shows NAME.xwd again.
like() {
  shot "$work/now.xwd"
  [ "$(picture diff "$work/$1.xwd" "$2" "$3" "$work/now.xwd" "$2" "$3" "$4" "$5")" = 0 ]
}
