#!/usr/bin/env python3
"""Writes the gallery's test picture, drawn from formulas: a sky from deep to
pale blue, green hills, a shaded skin-toned ball lit from the upper left, and
a grey ramp from black to white along the bottom.

  test_scene.py OUT.png [WIDTH HEIGHT]"""
import math
import struct
import sys
import zlib

SKY_TOP, SKY_HORIZON = (0.22, 0.42, 0.78), (0.78, 0.87, 0.96)
GRASS_NEAR, GRASS_FAR = (0.10, 0.26, 0.07), (0.36, 0.55, 0.24)
SKIN = (0.93, 0.72, 0.60)
LIGHT = (-0.5, -0.6, 0.62)  # towards the upper left and the viewer


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def pixel(x, y, w, h):
    """Colour (0..1 each) at pixel centre (x, y)."""
    ramp_top = h - max(8, h // 10)
    if y >= ramp_top:
        g = x / (w - 1)
        return (g, g, g)
    u, v = (x + 0.5) / w, (y + 0.5) / ramp_top
    # The ball: Lambert shading over a dim ambient light.
    cx, cy, r = 0.68 * w, 0.45 * ramp_top, 0.3 * ramp_top
    dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
    if dx * dx + dy * dy < 1:
        dz = math.sqrt(1 - dx * dx - dy * dy)
        n = math.sqrt(sum(c * c for c in LIGHT))
        lit = max(0.0, (dx * LIGHT[0] + dy * LIGHT[1] + dz * LIGHT[2]) / n)
        return tuple(c * (0.25 + 0.8 * lit) for c in SKIN)
    horizon = 0.6 + 0.06 * math.sin(2 * math.pi * (1.3 * u + 0.1)) + 0.03 * math.sin(2 * math.pi * 3.7 * u)
    if v < horizon:
        return mix(SKY_TOP, SKY_HORIZON, (v / horizon) ** 1.5)
    return mix(GRASS_FAR, GRASS_NEAR, (v - horizon) / (1 - horizon))


def png(w, h, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_scene(argv, pixel_at, usage, name):
    """The command line of a scene script: OUT.png [WIDTH HEIGHT], each pixel
    from pixel_at(x, y, w, h), rounded to the nearest level."""
    if len(argv) not in (1, 3):
        print(usage, file=sys.stderr)
        return 2
    w, h = (int(argv[1]), int(argv[2])) if len(argv) == 3 else (256, 160)
    if not (16 <= w <= 4096 and 16 <= h <= 4096):
        print(name + ": width and height from 16 to 4096", file=sys.stderr)
        return 2
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            row.extend(min(255, max(0, math.floor(c * 255 + 0.5))) for c in pixel_at(x, y, w, h))
        rows.append(row)
    with open(argv[0], "wb") as f:
        f.write(png(w, h, rows))
    return 0


def main(argv):
    return write_scene(argv, pixel, __doc__, "test_scene")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
