#!/usr/bin/env python3
"""Pictures from `xwd` screenshots of an X server, for the Windows build's tests.

  xwd_picture.py diff A.xwd AX AY B.xwd BX BY W H [TOLERANCE]
      prints how many pixels of the W x H areas at (AX, AY) of A and (BX, BY) of B differ by
      more than TOLERANCE (default 0) in some channel
  xwd_picture.py png A.xwd X Y W H OUT.png
      saves the area as a PNG file
  xwd_picture.py lit A.xwd X Y W H
      prints how many pixels of the area are not black
"""
import struct
import sys
import zlib


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 100:
        raise SystemExit(f"{path}: not an xwd file")
    fields = struct.unpack(">25I", data[:100])
    header_size, version = fields[0], fields[1]
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if version != 7 or bits_per_pixel not in (24, 32):
        raise SystemExit(f"{path}: only 24- and 32-bit xwd files are read (version {version}, {bits_per_pixel} bpp)")
    start = header_size + 12 * ncolors
    if len(data) < start + bytes_per_line * height:
        raise SystemExit(f"{path}: truncated")
    # TrueColor pixels of 3 or 4 bytes: least significant byte first is blue, green, red.
    return {"width": width, "height": height, "pitch": bytes_per_line, "lsb": byte_order == 0,
            "size": bits_per_pixel // 8, "pixels": memoryview(data)[start:]}


def rgb_rows(picture, x, y, w, h):
    if x < 0 or y < 0 or x + w > picture["width"] or y + h > picture["height"]:
        raise SystemExit(f"area {w}x{h}+{x}+{y} lies outside the {picture['width']}x{picture['height']} picture")
    pitch, pixels, size = picture["pitch"], picture["pixels"], picture["size"]
    for row in range(y, y + h):
        line = bytes(pixels[row * pitch + size * x: row * pitch + size * (x + w)])
        if picture["lsb"]:
            yield bytes(b for i in range(0, len(line), size) for b in (line[i + 2], line[i + 1], line[i]))
        else:
            yield bytes(b for i in range(0, len(line), size) for b in line[i + size - 3: i + size])


def diff(a, ax, ay, b, bx, by, w, h, tolerance):
    count = 0
    for row_a, row_b in zip(rgb_rows(a, ax, ay, w, h), rgb_rows(b, bx, by, w, h)):
        if row_a == row_b:
            continue
        for i in range(0, len(row_a), 3):
            if any(abs(row_a[i + c] - row_b[i + c]) > tolerance for c in range(3)):
                count += 1
    return count


def save_png(picture, x, y, w, h, out):
    raw = b"".join(b"\0" + row for row in rgb_rows(picture, x, y, w, h))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) >= 10 and argv[1] == "diff":
        a, b = read_xwd(argv[2]), read_xwd(argv[5])
        ax, ay, bx, by, w, h = (int(v) for v in (argv[3], argv[4], argv[6], argv[7], argv[8], argv[9]))
        print(diff(a, ax, ay, b, bx, by, w, h, int(argv[10]) if len(argv) > 10 else 0))
    elif len(argv) == 8 and argv[1] == "png":
        save_png(read_xwd(argv[2]), *(int(v) for v in argv[3:7]), argv[7])
    elif len(argv) == 7 and argv[1] == "lit":
        rows = rgb_rows(read_xwd(argv[2]), *(int(v) for v in argv[3:7]))
        print(sum(1 for row in rows for i in range(0, len(row), 3) if row[i:i + 3] != b"\0\0\0"))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
