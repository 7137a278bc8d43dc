#!/usr/bin/env bash
# An image button's shape on Windows is the Linux build's region of the same picture and key
# colour (magenta, tolerance 1), rectangle for rectangle: the window's region as the system
# holds it (button-region-probe.exe) against the Linux lumora-bmp's region of the normal picture.
# The pictures: the shipped buttons and a few made here (a ring, stripes, a lone pixel,
# nothing but key colour, key colour within the tolerance).
#
#   button_region_test.sh WINE_RUN... -- button-region-probe.exe PICTURE_FOLDER linux-lumora-bmp
set -uo pipefail

wine_run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do wine_run+=("$1"); shift; done
shift
probe=$1
pictures=$2
linux_tool=${3:-}
[ -n "$linux_tool" ] || { echo "button_region_test: needs the Linux build's lumora-bmp (LUMORA_LINUX_BUILD)"; exit 0; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
cp "$pictures"/*.BMP "$dir"/
cd "$dir" || exit 1

# made NAME W H PIXEL-EXPRESSION: a 24-bit picture NAME{N,H,P}.BMP whose pixel (x, y) is the
# Python expression's 0xRRGGBB value.
made() {
  python3 - "$@" <<'PY'
import struct, sys
name, w, h, expr = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
stride = (w * 3 + 3) & ~3
rows = b""
for y in reversed(range(h)):
    row = b""
    for x in range(w):
        c = eval(expr)
        row += bytes([c & 255, (c >> 8) & 255, (c >> 16) & 255])
    rows += row + b"\0" * (stride - len(row))
header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 0, 0, 0, 0)
data = b"BM" + struct.pack("<IHHI", 14 + 40 + len(rows), 0, 0, 54) + header + rows
for state in "NHP":
    open(name + state + ".BMP", "wb").write(data)
PY
}
M=0xFF00FF
made ring 31 27 "0x2040C0 if 60 <= (x-15)**2 + (y-13)**2 <= 160 else $M"
made stripes 40 9 "0x00FF00 if (x // 3 + y) % 2 else $M"
made pixel 7 5 "0x000001 if (x, y) == (6, 0) else $M"
made empty 8 8 "$M"
made tolerance 6 4 "0xFF01FF if x < 2 else (0xFF02FF if x < 4 else $M)"

for picture in round star ring stripes pixel tolerance; do
  "${wine_run[@]}" "$probe" "$picture" >"$picture.win" 2>"$picture.err"
  code=$?
  sed -i 's/\r$//' "$picture.win"
  "$linux_tool" "${picture}N.BMP" --key 255,0,255 --tolerance 1 --rectangles | tail -n +2 >"$picture.linux"
  [ $code -eq 0 ] || { fail "$picture: the probe failed ($code): $(cat "$picture.err")"; continue; }
  cmp -s "$picture.win" "$picture.linux" ||
    fail "$picture: the button's region differs from the Linux build's: $(diff "$picture.linux" "$picture.win" | head -6)"
done
# A picture of nothing but key colour: an empty region on Linux; on Windows the button gets it
# as its (empty) shape.
"${wine_run[@]}" "$probe" empty >empty.win 2>empty.err
sed -i 's/\r$//' empty.win
"$linux_tool" emptyN.BMP --key 255,0,255 --tolerance 1 --rectangles | tail -n +2 >empty.linux
cmp -s empty.win empty.linux || fail "empty: $(diff empty.linux empty.win | head -4) $(cat empty.err)"

[ $failures -eq 0 ] && echo "image button shapes: all equal to the Linux build's regions"
exit $((failures > 0))
