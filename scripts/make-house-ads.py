#!/usr/bin/env python3
"""Draws the house promotions' small images (data/ads/*.pam): an icon and a cover per
promotion and the ad-choices mark. Netpbm PAM, RGB_ALPHA, so the game reads them with no
image library. Run it again after changing a design; the files are committed."""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ads")

# name, main colour, accent colour, motif
PROMOTIONS = [
    ("harbour", (30, 110, 200), (250, 200, 40), "waves"),
    ("canyon", (200, 90, 40), (250, 230, 180), "peaks"),
    ("rally", (40, 160, 80), (240, 240, 240), "stripes"),
    ("nitro", (130, 40, 190), (60, 230, 250), "rings"),
    ("tycoon", (210, 40, 60), (250, 220, 90), "grid"),
]


def write_pam(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            rows.extend(pixel(x, y))
    header = f"P7\nWIDTH {width}\nHEIGHT {height}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
    with open(path, "wb") as out:
        out.write(header.encode("ascii"))
        out.write(rows)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def motif(kind, u, v):
    """How much of the accent colour shows at (u, v), both 0..1."""
    if kind == "waves":
        return 1.0 if abs(v - 0.5 - 0.15 * math.sin(u * 12.0)) < 0.06 else 0.0
    if kind == "peaks":
        return 1.0 if v > 0.35 + 0.3 * abs(((u * 3.0) % 1.0) - 0.5) * 2 else 0.0
    if kind == "stripes":
        return 1.0 if int((u + v) * 8) % 2 == 0 else 0.0
    if kind == "rings":
        return 1.0 if int(math.hypot(u - 0.5, v - 0.5) * 14) % 2 == 0 else 0.0
    return 1.0 if (int(u * 8) + int(v * 8)) % 2 == 0 else 0.0


def draw(name, main, accent, kind):
    def cover(x, y):
        u, v = x / 159.0, y / 79.0
        base = mix(main, (10, 12, 20), v * 0.6)
        return (*mix(base, accent, 0.8 * motif(kind, u, v)), 255)

    def icon(x, y):
        u, v = x / 47.0, y / 47.0
        inside = math.hypot(u - 0.5, v - 0.5) < 0.48
        if not inside:
            return (0, 0, 0, 0)
        return (*mix(main, accent, motif(kind, u, v)), 255)

    write_pam(os.path.join(OUT, f"{name}_cover.pam"), 160, 80, cover)
    write_pam(os.path.join(OUT, f"{name}_icon.pam"), 48, 48, icon)


def main():
    os.makedirs(OUT, exist_ok=True)
    for promotion in PROMOTIONS:
        draw(*promotion)
    # The ad-choices mark: a small blue triangle in a white square.
    write_pam(os.path.join(OUT, "adchoices.pam"), 16, 16,
              lambda x, y: (40, 120, 220, 255) if x > 3 and y > 3 and x - 3 < (y - 3) else (255, 255, 255, 255))
    return 0


if __name__ == "__main__":
    sys.exit(main())
