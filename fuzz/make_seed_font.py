#!/usr/bin/env python3
"""Writes fuzz/corpus/font_loader/seed.ttf: a TrueType font of a few hundred bytes with a
square glyph for '?', 'A' and 'V' (one of them a composite), a format 4 character map and a
kern pair. The font loader fuzzer starts from it: a real font is hundreds of KiB, which
makes every fuzz input slow."""
import struct
import sys


def glyph_square(size):
    # One contour of four on-curve points, coordinates as 16-bit deltas.
    flags = bytes([1] * 4)
    xs = struct.pack(">hhhh", 0, size, 0, -size)
    ys = struct.pack(">hhhh", 0, 0, size, 0)
    return struct.pack(">hhhhh", 1, 0, 0, size, size) + struct.pack(">H", 3) + struct.pack(">H", 0) + flags + xs + ys


def glyph_composite(part):
    # ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES, one component shifted by (50, 0).
    return struct.pack(">hhhhh", -1, 0, 0, 1000, 1000) + struct.pack(">HHhh", 0x0003, part, 50, 0)


def pad(b):
    return b + b"\0" * (-len(b) % 4)


def main(out):
    glyphs = [b"", glyph_square(700), glyph_square(600), glyph_composite(2)]  # .notdef, ?, A, V
    glyf = b""
    loca = []
    for g in glyphs:
        loca.append(len(glyf))
        glyf += pad(g)
    loca.append(len(glyf))
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, 1000, 0, 0, 0, 0, 1000, 1000,
                             0, 8, 2, 1, 0),
        b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x10000, 800, -200, 0, 1000, 0, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0,
                             len(glyphs)),
        b"maxp": struct.pack(">IH", 0x5000, len(glyphs)),
        b"hmtx": b"".join(struct.pack(">Hh", 800, 0) for _ in glyphs),
        b"loca": b"".join(struct.pack(">I", o) for o in loca),
        b"glyf": glyf,
    }
    # Format 4: segments '?', 'A', 'V' and the closing 0xFFFF, deltas to glyphs 1, 2, 3.
    ends = [0x3F, 0x41, 0x56, 0xFFFF]
    starts = [0x3F, 0x41, 0x56, 0xFFFF]
    deltas = [1 - 0x3F, 2 - 0x41, 3 - 0x56, 1]
    seg = len(ends)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * seg, 0, 2 * seg, 8, 2, 0)  # searchRange, entrySelector for 4 segments
    sub += b"".join(struct.pack(">H", e) for e in ends) + b"\0\0"
    sub += b"".join(struct.pack(">H", s) for s in starts)
    sub += b"".join(struct.pack(">h", d) for d in deltas)
    sub += b"\0\0" * seg
    tables[b"cmap"] = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    # Version 0, one horizontal format 0 subtable with the pair A V.
    tables[b"kern"] = (struct.pack(">HH", 0, 1) + struct.pack(">HHH", 0, 20, 1) + struct.pack(">HHHH", 1, 6, 0, 0)
                       + struct.pack(">HHh", 2, 3, -80))
    tags = sorted(tables)
    offset = 12 + 16 * len(tags)
    directory = struct.pack(">IHHHH", 0x10000, len(tags), 64, 2, len(tags) * 16 - 64)
    body = b""
    for tag in tags:
        data = tables[tag]
        directory += tag + struct.pack(">III", 0, offset + len(body), len(data))
        body += pad(data)
    with open(out, "wb") as f:
        f.write(directory + body)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus/font_loader/seed.ttf")
