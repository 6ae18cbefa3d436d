#!/usr/bin/env python3
"""Generates resources/images/default_avatar.jpg, the built-in DefaultAvatarImage.

The picture is a 40 x 40 cartoon penguin wearing a red scarf, on a light sky
background, drawn here with supersampled shapes. It is written by the small
baseline JPEG encoder below: JFIF 1.01, 96 x 96 dots per inch, three components
(Y, Cb, Cr, none subsampled, so the thin red scarf keeps its colour), the
standard Huffman tables and the usual quality-scaled quantisation tables. Luma
and chroma quality are searched in a fixed order, nearly equal pairs first, for a
file of exactly TARGET_BYTES bytes (the closest size wins if none matches), so
the output is the same bytes on every run.

Needs only the Python 3 standard library.

Usage: python3 tools/resource_images/default_avatar_jpg.py [output-path]
"""

import math
import os
import struct
import sys

SIZE = 40
SUPERSAMPLE = 4
TARGET_BYTES = 1264

# --- Drawing ----------------------------------------------------------------

SKY_TOP = (206, 231, 250)
SKY_BOTTOM = (240, 248, 255)
SNOW = (250, 252, 255)
BODY = (32, 38, 56)
BODY_LIGHT = (70, 82, 110)
WHITE = (255, 255, 255)
BEAK = (255, 158, 24)
FEET = (250, 140, 20)
SCARF = (218, 32, 38)
SCARF_DARK = (160, 16, 24)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ellipse(x, y, cx, cy, rx, ry, angle=0.0):
    """True when (x, y) lies inside the (optionally rotated) ellipse."""
    dx, dy = x - cx, y - cy
    if angle:
        c, s = math.cos(angle), math.sin(angle)
        dx, dy = dx * c + dy * s, -dx * s + dy * c
    return (dx / rx) ** 2 + (dy / ry) ** 2 <= 1.0


def sample(x, y):
    """Colour of the drawing at a point (coordinates in pixels, 0..SIZE)."""
    col = mix(SKY_TOP, SKY_BOTTOM, y / SIZE)
    # Snow bank behind the feet.
    if y > 34.5 + 1.2 * math.sin(x / 6.0):
        col = SNOW

    head = ellipse(x, y, 20, 13.5, 9.6, 9.0)
    body = ellipse(x, y, 20, 25.5, 11.5, 12.5)
    # Feet first so the body overlaps them.
    for fx in (14.5, 25.5):
        if ellipse(x, y, fx, 37.2, 4.0, 1.8):
            col = FEET
    # Flippers.
    if ellipse(x, y, 9.2, 26.0, 3.0, 7.0, 0.45) or ellipse(x, y, 30.8, 26.0, 3.0, 7.0, -0.45):
        col = BODY
    if head or body:
        # A soft sheen on the upper left of the black coat.
        sheen = max(0.0, 1.0 - math.hypot(x - 15.0, y - 8.0) / 7.0)
        col = mix(BODY, BODY_LIGHT, sheen)
    # White belly and face mask.
    if ellipse(x, y, 20, 28.0, 8.2, 9.0):
        col = WHITE
    if ellipse(x, y, 16.6, 13.8, 4.4, 5.0) or ellipse(x, y, 23.4, 13.8, 4.4, 5.0) \
            or ellipse(x, y, 20, 17.0, 6.4, 3.6):
        col = WHITE
    # Eyes with glints.
    for ex in (17.0, 23.0):
        if ellipse(x, y, ex, 13.6, 1.5, 1.9):
            col = BODY
            if ellipse(x, y, ex + 0.5, 12.9, 0.55, 0.55):
                col = WHITE
    # Beak.
    if ellipse(x, y, 20, 18.0, 2.8, 1.6):
        col = BEAK if y < 18.3 else mix(BEAK, (200, 100, 0), 0.5)
    # Cheeks.
    for cx in (14.6, 25.4):
        if ellipse(x, y, cx, 17.2, 1.3, 0.8):
            col = mix(col, (255, 150, 160), 0.6)
    # Scarf: a band around the neck that follows the body's curve.
    band_top = 20.3 + 0.012 * (x - 20) ** 2
    if (head or body) and band_top <= y <= band_top + 3.4:
        col = SCARF
        # Knitted stripes.
        if int((x + 40) // 3) % 2 == 0 and y > band_top + 0.6:
            col = mix(SCARF, SCARF_DARK, 0.35)
    # Hanging end of the scarf, tilted slightly outwards, with a fringe.
    u, v = x - 24.0, y - 22.5
    a = -0.22
    ru, rv = u * math.cos(a) + v * math.sin(a), -u * math.sin(a) + v * math.cos(a)
    if 0 <= ru <= 3.6 and 0 <= rv <= 9.5:
        col = SCARF if rv < 8.2 else SCARF_DARK
        if 3.0 < rv < 4.0:
            col = SCARF_DARK
    return col


def draw():
    n = SUPERSAMPLE
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    c = sample(px + (sx + 0.5) / n, py + (sy + 0.5) / n)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            row.append(tuple(int(round(v / (n * n))) for v in acc))
        rows.append(row)
    return rows


# --- Baseline JPEG encoder ---------------------------------------------------

ZIGZAG = [
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
]

LUMA_Q = [
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99,
]
CHROMA_Q = [
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
] + [99] * 32

# Standard Huffman tables: code counts per length 1..16, then symbols.
DC_LUMA = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHROMA = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUMA = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D], [
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
    0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0,
    0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28,
    0x29, 0x2A, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
    0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
    0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
    0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
    0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5,
    0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2,
    0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8,
    0xF9, 0xFA,
])
AC_CHROMA = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], [
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71,
    0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33, 0x52, 0xF0,
    0x15, 0x62, 0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1, 0x17, 0x18, 0x19, 0x1A, 0x26,
    0x27, 0x28, 0x29, 0x2A, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
    0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
    0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5,
    0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3,
    0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA,
    0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8,
    0xF9, 0xFA,
])


def huffman_codes(table):
    counts, symbols = table
    codes = {}
    code = 0
    k = 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def scaled_table(base, quality):
    scale = 5000 // quality if quality < 50 else 200 - quality * 2
    return [max(1, min(255, (q * scale + 50) // 100)) for q in base]


COS = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]


def fdct(block):
    """Two-dimensional DCT-II of a level-shifted 8 x 8 block (row-major list)."""
    tmp = [[sum(block[y * 8 + x] * COS[u][x] for x in range(8)) for u in range(8)] for y in range(8)]
    out = [0.0] * 64
    for v in range(8):
        cv = math.sqrt(0.5) if v == 0 else 1.0
        for u in range(8):
            cu = math.sqrt(0.5) if u == 0 else 1.0
            out[v * 8 + u] = 0.25 * cu * cv * sum(tmp[y][u] * COS[v][y] for y in range(8))
    return out


def to_planes(rows):
    """RGB rows to Y, Cb and Cr planes, all at full resolution (40 is a multiple of 8)."""
    ys, cbs, crs = [], [], []
    for row in rows:
        line_y, line_b, line_r = [], [], []
        for (r, g, b) in row:
            line_y.append(0.299 * r + 0.587 * g + 0.114 * b)
            line_b.append(-0.168736 * r - 0.331264 * g + 0.5 * b + 128)
            line_r.append(0.5 * r - 0.418688 * g - 0.081312 * b + 128)
        ys.append(line_y)
        cbs.append(line_b)
        crs.append(line_r)
    return ys, cbs, crs


def block_at(plane, bx, by):
    return [plane[by * 8 + y][bx * 8 + x] - 128.0 for y in range(8) for x in range(8)]


def transformed_mcus(rows):
    """DCT coefficients per MCU (one 8 x 8 block each of Y, Cb and Cr), in scan order."""
    planes = to_planes(rows)
    mcus = []
    for my in range(SIZE // 8):
        for mx in range(SIZE // 8):
            mcus.append([(name, fdct(block_at(plane, mx, my)))
                         for name, plane in zip(("Y", "Cb", "Cr"), planes)])
    return mcus


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.bits = 0

    def write(self, value, length):
        for k in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> k) & 1)
            self.bits += 1
            if self.bits == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0x00)
                self.acc = 0
                self.bits = 0

    def flush(self):
        while self.bits:
            self.write(1, 1)
        return bytes(self.out)


def magnitude(v):
    n = abs(v).bit_length()
    bits = v if v >= 0 else v + (1 << n) - 1
    return n, bits


def entropy_code(mcus, luma_table, chroma_table):
    dc_l, dc_c = huffman_codes(DC_LUMA), huffman_codes(DC_CHROMA)
    ac_l, ac_c = huffman_codes(AC_LUMA), huffman_codes(AC_CHROMA)
    w = BitWriter()
    pred = {"Y": 0, "Cb": 0, "Cr": 0}
    for blocks in mcus:
        for comp, coef in blocks:
            table = luma_table if comp == "Y" else chroma_table
            dc_codes, ac_codes = (dc_l, ac_l) if comp == "Y" else (dc_c, ac_c)
            q = [int(round(coef[ZIGZAG[k]] / table[k])) for k in range(64)]
            diff = q[0] - pred[comp]
            pred[comp] = q[0]
            n, bits = magnitude(diff)
            w.write(*dc_codes[n])
            if n:
                w.write(bits, n)
            run = 0
            for k in range(1, 64):
                if q[k] == 0:
                    run += 1
                    continue
                while run > 15:
                    w.write(*ac_codes[0xF0])
                    run -= 16
                n, bits = magnitude(q[k])
                w.write(*ac_codes[(run << 4) | n])
                w.write(bits, n)
                run = 0
            if run:
                w.write(*ac_codes[0x00])
    return w.flush()


def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload


def jpeg_file(mcus, luma_quality, chroma_quality):
    lq = scaled_table(LUMA_Q, luma_quality)
    cq = scaled_table(CHROMA_Q, chroma_quality)
    out = bytearray(b"\xFF\xD8")
    # JFIF 1.01, density unit 1 (dots per inch), 96 x 96, no thumbnail.
    out += segment(0xE0, b"JFIF\x00" + bytes([1, 1, 1]) + struct.pack(">HH", 96, 96) + bytes([0, 0]))
    # Quantisation tables are stored in zigzag order; LUMA_Q/CHROMA_Q are row-major.
    lz = [lq[ZIGZAG[k]] for k in range(64)]
    cz = [cq[ZIGZAG[k]] for k in range(64)]
    out += segment(0xDB, bytes([0x00]) + bytes(lz) + bytes([0x01]) + bytes(cz))
    out += segment(0xC0, bytes([8]) + struct.pack(">HH", SIZE, SIZE) + bytes([3])
                   + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    dht = bytearray()
    for cls_id, table in ((0x00, DC_LUMA), (0x10, AC_LUMA), (0x01, DC_CHROMA), (0x11, AC_CHROMA)):
        dht += bytes([cls_id]) + bytes(table[0]) + bytes(table[1])
    out += segment(0xC4, bytes(dht))
    out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    # The entropy coder works on zigzag-ordered tables.
    out += entropy_code(mcus, lz, cz)
    out += b"\xFF\xD9"
    return bytes(out)


def build():
    """Picks the quality pair closest to equal that gives exactly TARGET_BYTES."""
    mcus = transformed_mcus(draw())
    best = None
    for spread in range(0, 21):
        for luma_quality in range(90, 49, -1):
            for chroma_quality in sorted({luma_quality - spread, luma_quality + spread}):
                if not 1 <= chroma_quality <= 100:
                    continue
                data = jpeg_file(mcus, luma_quality, chroma_quality)
                if len(data) == TARGET_BYTES:
                    return data, luma_quality, chroma_quality
                key = (abs(len(data) - TARGET_BYTES), spread, -luma_quality)
                if best is None or key < best[0]:
                    best = (key, data, luma_quality, chroma_quality)
    return best[1], best[2], best[3]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "resources", "images", "default_avatar.jpg")
    path = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default)
    data, lq, cq = build()
    with open(path, "wb") as f:
        f.write(data)
    print("%s: %d bytes (luma quality %d, chroma quality %d)" % (path, len(data), lq, cq))


if __name__ == "__main__":
    main()
