#!/usr/bin/env python3
"""Writes a reference picture of another mood than the test scene, drawn from
formulas: a dusk sky from deep violet to amber, a low sun with its glow,
two ranges of hills in silhouette and a dark lake that mirrors the sky.

  dusk_scene.py OUT.png [WIDTH HEIGHT]"""
import math
import sys

from test_scene import mix, write_scene

SKY_TOP, SKY_HORIZON = (0.16, 0.08, 0.30), (0.98, 0.62, 0.26)
SUN = (1.0, 0.93, 0.70)
HILLS_FAR, HILLS_NEAR = (0.30, 0.14, 0.30), (0.10, 0.05, 0.12)


def sky(u, v, horizon):
    c = mix(SKY_TOP, SKY_HORIZON, (v / horizon) ** 0.8)
    # The sun sits on the far hills; its glow fades with distance.
    d = math.hypot((u - 0.3) * 1.6, v - horizon * 0.82)
    glow = math.exp(-d * 7.0)
    c = mix(c, SUN, min(1.0, glow * 1.2))
    return SUN if d < 0.05 else c


def pixel(x, y, w, h):
    """Colour (0..1 each) at pixel centre (x, y)."""
    u, v = (x + 0.5) / w, (y + 0.5) / h
    horizon = 0.62
    far = horizon - 0.10 - 0.05 * math.sin(2 * math.pi * (0.8 * u + 0.3)) - 0.02 * math.sin(2 * math.pi * 4.1 * u)
    near = horizon - 0.03 - 0.06 * math.sin(2 * math.pi * (1.7 * u + 0.65)) ** 2
    if v < min(far, near):
        return sky(u, v, horizon)
    if v < near:
        return mix(HILLS_FAR, SKY_HORIZON, 0.15 * (near - v) / 0.1)
    if v < horizon:
        return HILLS_NEAR
    # The lake: the sky upside down, darker and rippled.
    m = 2 * horizon - v + 0.004 * math.sin(2 * math.pi * 60 * v)
    return tuple(0.55 * c for c in sky(u, max(0.0, m), horizon))


def main(argv):
    return write_scene(argv, pixel, __doc__, "dusk_scene")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
