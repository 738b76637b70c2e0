#!/usr/bin/env python3
"""Compares two PNG pictures as the picture tests do: red, green and blue of
every pixel within a tolerance (alpha is not compared).

usage: picture_diff.py EXPECTED.png ACTUAL.png TOLERANCE
Exits 0 when they match; otherwise says how many pixels differ and by how much.
Reads the 8-bit, non-interlaced RGB and RGBA files the players write.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG file")
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(path + ": only 8-bit RGB or RGBA without interlacing is read")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(row)
        previous = row
    pixels = [tuple(row[x * channels:x * channels + 3]) for row in rows for x in range(width)]
    return width, height, pixels


def main():
    expected_path, actual_path, tolerance = sys.argv[1], sys.argv[2], int(sys.argv[3])
    ew, eh, expected = read_png(expected_path)
    aw, ah, actual = read_png(actual_path)
    if (ew, eh) != (aw, ah):
        print("%s is %dx%d, %s is %dx%d" % (actual_path, aw, ah, expected_path, ew, eh))
        return 1
    worst, differing = 0, 0
    for e, a in zip(expected, actual):
        d = max(abs(e[0] - a[0]), abs(e[1] - a[1]), abs(e[2] - a[2]))
        worst = max(worst, d)
        differing += d > tolerance
    if differing:
        print("%s: %d of %d pixels differ from %s by more than %d (at most %d)" %
              (actual_path, differing, len(expected), expected_path, tolerance, worst))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
