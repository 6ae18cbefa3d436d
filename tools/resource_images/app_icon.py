#!/usr/bin/env python3
"""Generates the application icon: resources/images/app_icon.ico (AppIcon) and the
same images as resources/images/icons/app-icon-<N>.png for the desktop icon theme.

The drawing is a round blue badge with a small white speech bubble and a white
magnifying glass over it. Every size is drawn directly at its own resolution from
signed distance functions (coverage from the distance, so edges are antialiased),
with line widths that never fall below about one pixel, which keeps 16 px clean;
the dots inside the bubble are only drawn from 32 px up.

The icon file holds eight images (16, 24, 32, 48, 64, 72, 96 and 128 px), each a
32-bit BMP: BITMAPINFOHEADER with doubled height, BGRA rows bottom-up with straight
alpha, then a 1-bit AND mask (1 where alpha < 128) with rows padded to 4 bytes.
The PNG files are 8-bit RGBA, compressed with zlib level 9.

Needs only the Python 3 standard library. Output is the same bytes on every run.

Usage: python3 tools/resource_images/app_icon.py [images-directory]
"""

import math
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 72, 96, 128)

BADGE_TOP = (74, 163, 255)
BADGE_BOTTOM = (22, 96, 214)
BADGE_RIM = (14, 66, 160)
BUBBLE = (236, 244, 255)
DOTS = (40, 120, 230)
OUTLINE = (10, 52, 130)
GLASS = (170, 225, 255)
WHITE = (255, 255, 255)
HANDLE = (226, 234, 248)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# --- Signed distances (unit square coordinates, negative inside) -------------


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def ring(x, y, cx, cy, r_out, r_in):
    d = math.hypot(x - cx, y - cy)
    return max(d - r_out, r_in - d)


def capsule(x, y, ax, ay, bx, by, r):
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = clamp((px * dx + py * dy) / (dx * dx + dy * dy))
    return math.hypot(px - dx * t, py - dy * t) - r


def round_rect(x, y, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def triangle(x, y, pts):
    """Signed distance to a triangle given counter-clockwise or clockwise."""
    d = float("inf")
    sign_pos = sign_neg = False
    for i in range(3):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % 3]
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
        d = min(d, math.hypot(wx - ex * t, wy - ey * t))
        cross = ex * wy - ey * wx
        sign_pos |= cross > 0
        sign_neg |= cross < 0
    inside = not (sign_pos and sign_neg)
    return -d if inside else d


# --- Drawing -----------------------------------------------------------------


def render(size):
    """Returns rows of (r, g, b, a) bytes, straight alpha, top row first."""
    px = 1.0 / size                       # one pixel in unit coordinates
    rim = max(px, 0.03)
    outline = max(px * 0.9, 0.028)

    def snap_centre(v):
        # The centre of the pixel that holds v, so that small rings are symmetric.
        return (math.floor(v * size) + 0.5) * px

    def snap_edge(v):
        return round(v * size) * px

    # Small sizes pull the glass towards the middle so the handle stays on the badge.
    lens_c = (snap_centre(0.60), snap_centre(0.57)) if size > 24 else (snap_centre(0.56), snap_centre(0.56))
    lens_out = max(0.19, 3.5 * px)
    lens_in = lens_out - max(1.5 * px, 0.065)
    diag = math.sqrt(0.5)
    handle_r = max(0.9 * px, 0.05)
    start = lens_out + 0.5 * px
    length = max(0.12, 2.2 * px)
    handle_a = (lens_c[0] + diag * start, lens_c[1] + diag * start)
    handle_b = (handle_a[0] + diag * length, handle_a[1] + diag * length)
    bubble = (snap_edge(0.15), snap_edge(0.20), snap_edge(0.63), snap_edge(0.52))
    badge_r = 0.5 - 0.5 * px
    with_dots = size >= 32
    tail = ((0.23, 0.48), (0.37, 0.48), (0.19, 0.66))

    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            x = (i + 0.5) * px
            y = (j + 0.5) * px
            # Premultiplied accumulation, painted back to front.
            acc = [0.0, 0.0, 0.0]
            alpha = 0.0

            def paint(colour, cover):
                nonlocal alpha
                if cover <= 0.0:
                    return
                for k in range(3):
                    acc[k] = colour[k] * cover + acc[k] * (1.0 - cover)
                alpha = cover + alpha * (1.0 - cover)

            def cov(d):
                return clamp(0.5 - d / px)

            d_badge = circle(x, y, 0.5, 0.5, badge_r)
            badge = cov(d_badge)
            if badge > 0.0:
                t = clamp((y - 0.05) / 0.9)
                paint(mix(BADGE_TOP, BADGE_BOTTOM, t), badge)
                # Rim, then a soft gloss on the upper half.
                paint(BADGE_RIM, min(badge, cov(-(d_badge + rim))))
                gloss = cov(circle(x, y, 0.5, 0.08, 0.62)) * cov(d_badge + rim)
                paint(WHITE, 0.16 * gloss * clamp((0.55 - y) / 0.3))

            # Speech bubble with its tail.
            d_bubble = min(round_rect(x, y, *bubble, 0.11), triangle(x, y, tail))
            paint(BUBBLE, cov(d_bubble))
            if with_dots:
                for dx in (0.27, 0.37, 0.47):
                    paint(DOTS, cov(circle(x, y, dx, 0.36, 0.038)))

            # Magnifying glass: dark outline, tinted glass, white ring and handle.
            d_ring = ring(x, y, lens_c[0], lens_c[1], lens_out, lens_in)
            d_handle = capsule(x, y, handle_a[0], handle_a[1], handle_b[0], handle_b[1], handle_r)
            d_glass = circle(x, y, lens_c[0], lens_c[1], lens_in)
            d_tool = min(d_ring, d_handle, d_glass)
            paint(OUTLINE, cov(d_tool - outline))
            paint(GLASS, 0.55 * cov(d_glass))
            if size >= 32:
                paint(WHITE, 0.5 * cov(circle(x, y, lens_c[0] - 0.05, lens_c[1] - 0.05, 0.045)))
            paint(HANDLE, cov(d_handle))
            paint(WHITE, cov(d_ring))

            a = int(round(alpha * 255))
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(clamp(acc[k] / alpha, 0, 255))) for k in range(3)) + (a,))
        rows.append(row)
    return rows


# --- PNG ---------------------------------------------------------------------


def png_chunk(kind, payload):
    return (struct.pack(">I", len(payload)) + kind + payload
            + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(raw_rows, bpp):
    """Per-row adaptive filtering (smallest sum of absolute values)."""
    out = bytearray()
    prev = bytes(len(raw_rows[0]))
    for line in raw_rows:
        candidates = []
        for ftype in range(5):
            f = bytearray()
            for k, v in enumerate(line):
                left = line[k - bpp] if k >= bpp else 0
                up = prev[k]
                ul = prev[k - bpp] if k >= bpp else 0
                pred = (0, left, up, (left + up) // 2, paeth(left, up, ul))[ftype]
                f.append((v - pred) & 0xFF)
            score = sum(b if b < 128 else 256 - b for b in f)
            candidates.append((score, ftype, f))
        _, ftype, f = min(candidates, key=lambda c: (c[0], c[1]))
        out.append(ftype)
        out += f
        prev = line
    return bytes(out)


def png_bytes(rows):
    size = len(rows)
    raw = [bytes(v for px in row for v in px) for row in rows]
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    idat = zlib.compress(filter_rows(raw, 4), 9)
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"IDAT", idat) + png_chunk(b"IEND", b"")


# --- ICO ---------------------------------------------------------------------


def bmp_entry(rows):
    size = len(rows)
    pixels = bytearray()
    for row in reversed(rows):
        for (r, g, b, a) in row:
            pixels += bytes((b, g, r, a))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for i, px in enumerate(row):
            if px[3] < 128:
                line[i >> 3] |= 0x80 >> (i & 7)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask)


def ico_bytes(images):
    count = len(images)
    out = bytearray(struct.pack("<HHH", 0, 1, count))
    offset = 6 + 16 * count
    blobs = []
    for size, rows in images:
        blob = bmp_entry(rows)
        dim = size if size < 256 else 0
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    for blob in blobs:
        out += blob
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "resources", "images")
    images_dir = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default)
    icons_dir = os.path.join(images_dir, "icons")
    os.makedirs(icons_dir, exist_ok=True)

    images = [(size, render(size)) for size in SIZES]
    for size, rows in images:
        path = os.path.join(icons_dir, "app-icon-%d.png" % size)
        data = png_bytes(rows)
        with open(path, "wb") as f:
            f.write(data)
        print("%s: %d bytes" % (path, len(data)))
    ico = ico_bytes(images)
    path = os.path.join(images_dir, "app_icon.ico")
    with open(path, "wb") as f:
        f.write(ico)
    print("%s: %d bytes" % (path, len(ico)))


if __name__ == "__main__":
    main()
