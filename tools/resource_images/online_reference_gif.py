#!/usr/bin/env python3
"""Generates resources/images/online_reference.gif, the built-in OnlineReferenceImage.

The picture is a small "online" presence badge: a rounded green pill with a lit
status dot and the word ONLINE in a pixel font, antialiased against a white page,
with palette index 127 as the transparent surround.

The file layout is fixed to the byte: a 1243-byte GIF89a with a 74 x 22 logical
screen, a 128-entry global colour table (packed byte 0xE6), background index 127,
one graphic control extension (transparent index 127), one full-size image with
LZW minimum code size 7 and exactly 821 bytes of LZW data in sub-blocks of
255, 255, 255 and 56 bytes. A greedy LZW parse of the drawing is shorter than
that, so the encoder searches deterministically for a less greedy parse (matches
capped to a maximum length over a leading run of pixels) whose code stream packs
into exactly 821 bytes. The result is decoded again by an independent decoder and
compared with the drawing before anything is written.

Needs only the Python 3 standard library. Output is the same bytes on every run.

Usage: python3 tools/resource_images/online_reference_gif.py [output-path]
"""

import math
import os
import struct
import sys

WIDTH, HEIGHT = 74, 22
PALETTE_SIZE = 128
TRANSPARENT = 127
MIN_CODE_SIZE = 7
LZW_DATA_BYTES = 821
FILE_BYTES = 1243
SUPERSAMPLE = 4

PAGE = (255, 255, 255)

# 5 x 7 pixel font, one string per row, '#' lit.
FONT = {
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
}


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def pill_distance(x, y, x0, y0, x1, y1):
    """Signed distance to a horizontal capsule filling the box (x0,y0)-(x1,y1)."""
    r = (y1 - y0) / 2.0
    cy = (y0 + y1) / 2.0
    cx = clamp(x, x0 + r, x1 - r)
    return math.hypot(x - cx, y - cy) - r


def text_mask():
    """Pixel-exact mask of the word, as a set of (x, y) lit pixels, and its origin."""
    word = "ONLINE"
    widths = [len(FONT[c][0]) for c in word]
    total = sum(widths) + (len(word) - 1)
    x = 45 - total // 2
    y = 8
    lit = set()
    for ch, w in zip(word, widths):
        for row, line in enumerate(FONT[ch]):
            for col, cell in enumerate(line):
                if cell == "#":
                    lit.add((x + col, y + row))
        x += w + 1
    return lit


def render():
    """Renders the badge as a list of rows of (r, g, b, alpha) floats (colour 0..255)."""
    text = text_mask()
    shadow = {(x + 1, y + 1) for (x, y) in text} - text
    dot_cx, dot_cy, dot_r = 11.0, 11.0, 5.2

    rows = []
    n = SUPERSAMPLE
    for py in range(HEIGHT):
        row = []
        for px in range(WIDTH):
            acc = [0.0, 0.0, 0.0]
            cover = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = px + (sx + 0.5) / n
                    y = py + (sy + 0.5) / n
                    d = pill_distance(x, y, 0.5, 0.5, WIDTH - 0.5, HEIGHT - 0.5)
                    if d > 0:
                        continue
                    t = (y - 0.5) / (HEIGHT - 1.0)
                    # Body: vertical gradient, light at the top.
                    col = mix((120, 214, 96), (34, 139, 40), t)
                    # Glossy band over the upper half.
                    if y < HEIGHT * 0.48:
                        g = clamp((HEIGHT * 0.48 - y) / (HEIGHT * 0.4))
                        col = mix(col, (255, 255, 255), 0.30 * g)
                    # Rim, darker green, about one pixel wide.
                    if d > -1.1:
                        col = mix(col, (24, 100, 30), 0.85)
                    # Status dot: pale ring, bright lime core, a white highlight.
                    dd = math.hypot(x - dot_cx, y - dot_cy)
                    if dd < dot_r + 0.9:
                        if dd > dot_r:
                            col = mix(col, (20, 90, 25), 0.55)
                        elif dd > dot_r - 1.1:
                            col = (232, 255, 220)
                        else:
                            k = dd / dot_r
                            col = mix((210, 255, 120), (70, 200, 20), k)
                            hs = math.hypot(x - (dot_cx - 1.6), y - (dot_cy - 1.6))
                            if hs < 1.5:
                                col = mix(col, (255, 255, 255), clamp(1.5 - hs))
                    acc[0] += col[0]
                    acc[1] += col[1]
                    acc[2] += col[2]
                    cover += 1.0
            if cover:
                c = tuple(v / cover for v in acc)
                if (px, py) in shadow:
                    c = mix(c, (18, 80, 22), 0.75)
                if (px, py) in text:
                    c = (255, 255, 255)
                row.append((c[0], c[1], c[2], cover / (n * n)))
            else:
                row.append((0.0, 0.0, 0.0, 0.0))
        rows.append(row)
    return rows


def flatten(rows):
    """Composites partial pixels on the page colour; faint fringes become transparent."""
    out = []
    for row in rows:
        line = []
        for (r, g, b, a) in row:
            if a < 0.2:
                line.append(None)
            else:
                c = mix(PAGE, (r, g, b), a)
                line.append(tuple(int(round(v)) for v in c))
        out.append(line)
    return out


def median_cut(colours, count):
    """Deterministic median cut: returns up to `count` representative colours."""
    boxes = [sorted(colours)]
    while len(boxes) < count:
        best = None
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            spans = [max(c[k] for c in box) - min(c[k] for c in box) for k in range(3)]
            key = (max(spans), len(box), -i)
            if best is None or key > best[0]:
                best = (key, i, spans.index(max(spans)))
        if best is None:
            break
        _, i, axis = best
        box = sorted(boxes[i], key=lambda c: (c[axis], c))
        mid = len(box) // 2
        boxes[i:i + 1] = [box[:mid], box[mid:]]
    reps = []
    for box in boxes:
        reps.append(tuple(int(round(sum(c[k] for c in box) / len(box))) for k in range(3)))
    return sorted(set(reps))


def quantise(image):
    colours = sorted({c for line in image for c in line if c is not None})
    palette = median_cut(colours, TRANSPARENT) if len(colours) > TRANSPARENT else colours
    lookup = {}
    for c in colours:
        lookup[c] = min(range(len(palette)),
                        key=lambda i: (sum((palette[i][k] - c[k]) ** 2 for k in range(3)), i))
    pixels = []
    for line in image:
        for c in line:
            pixels.append(TRANSPARENT if c is None else lookup[c])
    # Unused entries repeat the page colour; the transparent entry is the page colour too.
    palette = list(palette) + [PAGE] * (PALETTE_SIZE - len(palette))
    return palette, pixels


# --- LZW -------------------------------------------------------------------


def lzw_codes(pixels, cap_length, cap_until):
    """LZW parse of `pixels` with GIF code-width rules.

    Matches that start before pixel index `cap_until` are limited to `cap_length`
    pixels; the rest are greedy. Returns a list of (code, width) pairs that begins
    with a clear code and ends with the end-of-information code.
    """
    clear = 1 << MIN_CODE_SIZE
    eoi = clear + 1
    table = {(i,): i for i in range(clear)}
    next_code = eoi + 1
    width = MIN_CODE_SIZE + 1
    out = [(clear, width)]
    i = 0
    n = len(pixels)
    while i < n:
        limit = cap_length if i < cap_until else n
        s = (pixels[i],)
        j = i + 1
        while j < n and len(s) < limit and s + (pixels[j],) in table:
            s = s + (pixels[j],)
            j += 1
        out.append((table[s], width))
        if j < n:
            if next_code < 4096:
                table[s + (pixels[j],)] = next_code
                if next_code == (1 << width) and width < 12:
                    width += 1
                next_code += 1
        i = j
    out.append((eoi, width))
    return out


def pack_codes(codes):
    data = bytearray()
    acc = 0
    bits = 0
    for code, width in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc & 0xFF)
    return bytes(data)


def lzw_decode(data, min_code_size, pixel_count):
    """Plain GIF LZW decoder, written independently of the encoder above."""
    clear = 1 << min_code_size
    eoi = clear + 1
    pos = 0
    total_bits = len(data) * 8

    def read(width):
        nonlocal pos
        if pos + width > total_bits:
            raise ValueError("LZW data ends inside a code")
        v = 0
        for k in range(width):
            bit = (data[(pos + k) >> 3] >> ((pos + k) & 7)) & 1
            v |= bit << k
        pos += width
        return v

    dictionary = []
    width = 0
    prev = None
    out = []

    def reset():
        nonlocal dictionary, width, prev
        dictionary = [[i] for i in range(clear)] + [None, None]
        width = min_code_size + 1
        prev = None

    reset()
    while True:
        code = read(width)
        if code == clear:
            reset()
            continue
        if code == eoi:
            break
        if prev is None:
            entry = list(dictionary[code])
        elif code < len(dictionary):
            entry = list(dictionary[code])
            dictionary.append(dictionary[prev] + [entry[0]])
        elif code == len(dictionary):
            entry = dictionary[prev] + [dictionary[prev][0]]
            dictionary.append(entry)
        else:
            raise ValueError("LZW code out of range")
        out.extend(entry)
        prev = code
        if len(dictionary) == (1 << width) and width < 12:
            width += 1
    if total_bits - pos >= 8:
        raise ValueError("trailing bytes after the end-of-information code")
    if len(out) != pixel_count:
        raise ValueError("decoded %d pixels, expected %d" % (len(out), pixel_count))
    return out


def find_exact_stream(pixels):
    greedy = pack_codes(lzw_codes(pixels, len(pixels), 0))
    if len(greedy) > LZW_DATA_BYTES:
        raise SystemExit("drawing too detailed: greedy LZW gives %d bytes" % len(greedy))
    if len(greedy) == LZW_DATA_BYTES:
        return greedy, (len(pixels), 0)
    for cap_length in range(8, 1, -1):
        for cap_until in range(0, len(pixels) + 1):
            data = pack_codes(lzw_codes(pixels, cap_length, cap_until))
            if len(data) == LZW_DATA_BYTES:
                return data, (cap_length, cap_until)
    raise SystemExit("no parse packs into exactly %d bytes" % LZW_DATA_BYTES)


# --- File -------------------------------------------------------------------


def sub_blocks(data):
    out = bytearray()
    for k in range(0, len(data), 255):
        chunk = data[k:k + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def build():
    image = flatten(render())
    palette, pixels = quantise(image)
    data, params = find_exact_stream(pixels)
    if lzw_decode(data, MIN_CODE_SIZE, WIDTH * HEIGHT) != pixels:
        raise SystemExit("LZW round trip failed")

    gif = bytearray(b"GIF89a")
    gif += struct.pack("<HHBBB", WIDTH, HEIGHT, 0xE6, TRANSPARENT, 0)
    for colour in palette:
        gif += bytes(colour)
    # Graphic control extension: disposal 0, no user input, transparent colour set.
    gif += bytes([0x21, 0xF9, 0x04, 0x01]) + struct.pack("<H", 0) + bytes([TRANSPARENT, 0x00])
    # Image descriptor: whole screen, no local table, not interlaced.
    gif += bytes([0x2C]) + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0x00)
    gif += bytes([MIN_CODE_SIZE])
    gif += sub_blocks(data)
    gif += b";"
    if len(gif) != FILE_BYTES:
        raise SystemExit("file is %d bytes, expected %d" % (len(gif), FILE_BYTES))
    return bytes(gif), params


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "resources", "images", "online_reference.gif")
    path = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default)
    gif, params = build()
    with open(path, "wb") as f:
        f.write(gif)
    print("%s: %d bytes (match cap %d over the first %d pixels)" % (path, len(gif), *params))


if __name__ == "__main__":
    main()
