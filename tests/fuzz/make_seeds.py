#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/ (run from anywhere).

The seeds are small, valid or nearly valid inputs that reach each reader's main paths; the
fuzzer mutates them from there. The targets that take their arguments through libFuzzer's
FuzzedDataProvider get inputs encoded the way it decodes them (integers from the end of the
data), so each seed stands for a chosen grid, position, flags and text.
"""
import gzip
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


class Provider:
    """Builds an input for FuzzedDataProvider: values are taken from the back of the data."""

    def __init__(self):
        self.consumed = []

    def integral(self, value, low, high):
        span = high - low
        offset = value - low
        assert 0 <= offset <= span
        size = 0
        while size < 8 and span >> (8 * size) > 0:
            size += 1
        self.consumed += list(offset.to_bytes(size, "big")) if size else []
        return self

    def byte(self, value):
        return self.integral(value, 0, 255)

    def coordinate(self, value, low, high):  # FuzzCoordinate: kind byte below 240, then value
        return self.byte(0).integral(value, low, high)

    def extreme(self, step, high):  # FuzzCoordinate at INT_MAX - step or INT_MIN + step
        return self.byte(241 if high else 240).integral(step, 0, 3)

    def text(self, characters):  # FuzzText: a selector byte, then one byte or two
        for c in characters:
            if c < 256:
                self.byte(1).byte(c)
            else:
                self.byte(0).integral(c, 0, 0xFFFF)
        return self

    def data(self):
        return bytes(reversed(self.consumed))


def codes(text):
    return [ord(c) for c in text]


BREAK = 255

# Configuration files and lines.
put("config", "shipped.cfg", open(os.path.join(HERE, "../../data/graphics.txt"), "rb").read())
put("config", "settings.cfg",
    b"width $60\r\nHEIGHT %101\nscale +2 // two\ntitle \"A, \"\"quoted\"\" title\"\n"
    b"tileset data\\image\\x.png\npallet\tp.png\n")
put("config", "unclosed-quote.cfg", b"title \"never closed\n")
put("config", "unclosed-quote-image-paths.cfg", b"tileset \"\npallet \"\n")
put("config", "too-many-arguments.cfg", b"width 1,2,3,4,5,6,7,8,9,10,11\n")
put("config", "comment-line-keeps-tokens.cfg", b"title a, b\n   // indented comment\n")
put("config", "below-one.cfg", b"scale 0\n")
put("config", "unknown.cfg", b"colour 5\n")
put("config", "empty.cfg", b"")

# Cell-map files: the design's two examples, a grid without cells, and a longer run-length one.


def checksum(cells):
    a, b = 0, 1048576
    for t in cells:
        a = (a + t) % 65535 * 2
        d = (b - t) & 0xFFFFFFFF
        d = d - (1 << 32) if d >= 1 << 31 else d
        b = (-abs(d)) & 0xFFFFFFFF
    r = (a - b) & 0xFFFFFFFF
    return r - (1 << 32) if r >= 1 << 31 else r


def runs(cells):
    out, i = bytearray(), 0
    while i < len(cells):
        n = 1
        while i + n < len(cells) and cells[i + n] == cells[i] and n < 256:
            n += 1
        out += bytes([n - 1, cells[i]])
        i += n
    return bytes(out)


def cellmap(magic, w, h, cells, body=None):
    return magic + struct.pack("<iii", w, h, checksum(cells)) + (body or b"") + b"EOF"


two = [65, 65, 14, 14, 0, 0]
put("tilemap_read", "runlength-2x1.map", cellmap(b"VXTR", 2, 1, two, runs(two)))
put("tilemap_read", "plain-1x1.map", cellmap(b"VXTM", 1, 1, [65, 14, 0], bytes([65, 14, 0])))
put("tilemap_read", "no-cells.map", cellmap(b"VXTR", 0, 3, []))
grid = [(x * 7 // 5) % 4 * 60 for x in range(3 * 12 * 5)] + [0] * 0
put("tilemap_read", "runlength-12x5.map", cellmap(b"VXTR", 12, 5, grid, runs(grid)))
last_run_long = [9] * 6
put("tilemap_read", "last-run-past-the-end.map",
    cellmap(b"VXTR", 2, 1, last_run_long, bytes([255, 9])))

# PNG pictures: every colour type the loader handles, with 16 bits, a palette with
# transparency and interlacing among them.


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(w, h, depth, colour, rows, interlace=0, extra=b""):
    ihdr = struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


put("png", "grey-3x2.png", png(3, 2, 8, 0, [b"\x00\x80\xff", b"\x10\x20\x30"]))
put("png", "rgb-2x2.png", png(2, 2, 8, 2, [bytes(range(6)), bytes(range(6, 12))]))
put("png", "rgba-2x1.png", png(2, 1, 8, 6, [bytes([255, 0, 0, 128, 0, 255, 0, 255])]))
put("png", "grey-alpha-2x1.png", png(2, 1, 8, 4, [bytes([7, 200, 9, 100])]))
put("png", "rgb16-1x1.png", png(1, 1, 16, 2, [bytes([1, 2, 3, 4, 5, 6])]))
put("png", "palette-tRNS-4x1.png",
    png(4, 1, 2, 3, [bytes([0b00011011])],
        extra=chunk(b"PLTE", bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])) +
        chunk(b"tRNS", bytes([0, 128]))))
put("png", "grey1-interlaced-9x9.png",
    png(9, 9, 1, 0, [bytes([0b10101010, 0b10000000])] * 9, interlace=1))

# Progress files: the catalogue as built, a game with some finds, and a file one byte short.


def mask(k):
    counter = 40 + k
    return counter % 59 + counter % 4


def progress(unlocked):
    return bytes((unlocked(k) + mask(k)) & 0xFF for k in range(1, 129))


put("progress", "new-game.dat", progress(lambda k: 1 if k <= 4 else 0))
put("progress", "some-found.dat", progress(lambda k: 1 if k % 3 == 0 or k <= 4 else 0))
put("progress", "one-byte-short.dat", progress(lambda k: 0)[:127])
put("progress", "trailing-bytes.dat", progress(lambda k: k % 2) + b"\x00\x07")

# InsertString: grid, start, colours, flags, fill, then the text (see insertstring_fuzz.cpp).


def insert(w, h, x, y, flags, text):
    p = Provider().integral(w, 1, 100).integral(h, 1, 6)
    p.coordinate(x, -3, w + 2).coordinate(y, -2, h + 1).byte(6).byte(255)
    for f in flags:
        p.integral(f, -1, 2)
    return p.byte(46).text(text).data()


long_run = codes("the quick brown fox jumps over the lazy dog " * 2)
put("insertstring", "long-run.bin", insert(90, 3, 2, 1, (0, 0, 0), long_run))
put("insertstring", "codes-and-breaks.bin",
    insert(40, 4, 0, 0, (1, 0, 1), codes("ab@12@cdefghijklmnopqrstuvw@@xyz") + [BREAK] +
           codes("@3@@4@next row") + [0x1FF, 0x140] + long_run))
put("insertstring", "right-edge.bin", insert(20, 2, 15, 1, (1, 1, 1), long_run))

# Label word wrap: grid, position, size, offset, colours, fill, then the title.


def label(gw, gh, x, y, w, h, title):
    p = Provider().integral(gw, 1, 64).integral(gh, 1, 24).coordinate(x, -8, gw + 4)
    if y == "last":  # the row before INT_MAX
        p.extreme(1, True)
    else:
        p.coordinate(y, -4, gh + 2)
    p.integral(w, -2, 80).integral(h, -2, 30)
    p.integral(0, -3, 3).integral(0, -3, 3).byte(7).byte(5).byte(46)
    return p.text(title).data()


put("label_wrap", "game-message.bin",
    label(40, 7, 1, 1, 36, 5, codes("Combination resulted in Water. Your game has been autosaved.")))
put("label_wrap", "split-words.bin", label(12, 8, 1, 1, 8, 6, codes("split a verylongword and more")))
put("label_wrap", "breaks.bin",
    label(20, 6, 0, 0, 6, 5, codes("one two") + [BREAK] + codes("three") + [BREAK, BREAK] +
          codes("abcdefghijkl")))

# Found by fuzzing: rows counted past INT_MAX overflowed the row position.
put("label_wrap", "regress-rows-past-int-max.bin",
    label(8, 2, 0, "last", 4, 6, codes("aa bb cc dd ee")))

# FloodFill: grid, kinds, destination, seed, value, neighbourhood, paintall, force, then the
# runs of kinds that lay out the cells.


def fill(w, h, kinds, into_itself, seed, diagonal, paintall, cells):
    p = Provider().integral(w, 1, 150).integral(h, 1, 24).integral(len(kinds), 1, 4)
    for k in kinds:
        p.byte(k[0]).byte(k[1]).byte(k[2])
    p.byte(1 if into_itself else 0).integral(9, 1, 150).integral(5, 1, 24)
    p.coordinate(seed[0], -2, w + 1).coordinate(seed[1], -2, h + 1)
    p.byte(0).byte(35).byte(3).byte(4)  # a value of its own: "#" in 3 on 4
    p.integral(diagonal, -2, 3).integral(paintall, 0, 1).integral(0, -1, 2)
    for kind, run in cells:
        p.integral(kind, 0, len(kinds) - 1).integral(run, 1, 64)
    return p.data()


maze = [(0, 7), (1, 3), (0, 20), (1, 1), (0, 40), (1, 9), (0, 64), (1, 2), (0, 33)]
put("floodfill", "maze-4.bin", fill(30, 6, [(46, 1, 1), (35, 2, 2)], True, (0, 0), 0, 0, maze))
put("floodfill", "maze-8-paintall.bin",
    fill(30, 6, [(46, 1, 1), (35, 2, 2)], True, (5, 2), 1, 1, maze))
put("floodfill", "wide-other-grid.bin",
    fill(140, 3, [(1, 1, 1), (2, 1, 255), (1, 1, 1)], False, (70, 1), 0, 0,
         [(0, 64), (1, 1), (2, 64), (0, 64), (1, 3), (0, 64), (2, 64), (0, 64)]))

# CopyRect: grids, rectangle, positions, force, holes, then the source cells.


def copy(w, h, one_grid, rw, rh, s, d, force, holes):
    p = Provider().integral(w, 1, 40).integral(h, 1, 24).byte(1 if one_grid else 0)
    p.integral(9, 1, 40).integral(7, 1, 24).integral(rw, -2, 300).integral(rh, -2, 300)
    p.coordinate(s[0], -rw - 3, w + 3).coordinate(s[1], -rh - 3, h + 3)
    p.coordinate(d[0], -rw - 3, 9 + 3).coordinate(d[1], -rh - 3, 7 + 3)
    p.integral(force, -1, 2).byte(holes)
    for i in range(3 * w * h):
        p.byte(i * 37 % 256)
    return p.data()


put("copyrect", "overlapping.bin", copy(8, 6, True, 4, 3, (1, 1), (2, 2), 0, 7))
put("copyrect", "apart.bin", copy(8, 6, True, 3, 2, (0, 0), (4, 3), 0, 5))
put("copyrect", "other-grid-clipped.bin", copy(8, 6, False, 6, 5, (-2, 1), (5, 4), 1, 0))

# REXPaint .xp files: the first byte 0 for a file as it is, 1 for the stream's contents, which
# the target compresses itself (see xp_fuzz.cpp).


def xp_layer(w, h, cells):
    out = struct.pack("<ii", w, h)
    for glyph, fg, bg in cells:
        out += struct.pack("<i", glyph) + bytes(fg) + bytes(bg)
    return out


def xp(*layers):
    return struct.pack("<ii", -1, len(layers)) + b"".join(layers)


CLEAR = (255, 0, 255)
base = xp_layer(3, 2, [(ord(c), (200, 180, 20), CLEAR if c == "f" else (10, 20, 30))
                       for c in "adbecf"])
top = xp_layer(3, 2, [(35 if i == 2 else 88, (1, 2, 3), (90, 0, 40) if i == 2 else CLEAR)
                      for i in range(6)])
put("xp", "two-layers.bin", b"\x01" + xp(base, top))
put("xp", "one-layer.bin",
    b"\x00" + gzip.compress(xp(xp_layer(4, 2, [(i * 40, (i, 2 * i, 3 * i), (255 - i, 0, 255))
                                               for i in range(8)])), mtime=0))
put("xp", "different-sizes.bin", b"\x01" + xp(base, xp_layer(2, 3, [(1, (0, 0, 0), CLEAR)] * 6)))
put("xp", "glyph-past-255.bin", b"\x01" + xp(xp_layer(1, 1, [(256, (0, 0, 0), (0, 0, 0))])))

# A terminal's input: keys, Alt and Ctrl forms, mouse reports, a paste, focus, UTF-8 text and
# a lone ESC; bytes as the terminal sends them.
put("terminal_input", "keys.bin",
    b"aZ7!\r\t\x7f\x01\x1b[A\x1b[1;5C\x1bOP\x1b[15~\x1b[24;2~\x1b[3~\x1b[Z\x1bx\x1b\x1b[B")
put("terminal_input", "mouse.bin",
    b"\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m\x1b[<64;3;3M\x1b[<65;3;3M\x1b[M !!\x1b[M#\"#")
put("terminal_input", "paste.bin",
    b"\x1b[200~line one\r\nline two\t\xe2\x94\x80\x1b[201~\x1b[I\x1b[O")
put("terminal_input", "text-and-escape.bin", "é─ü".encode() + b"\xff\xc3\x1b")
