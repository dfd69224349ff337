#!/usr/bin/env python3
"""Draws seqlist's icon, a row of a list's slots with the one just inserted
marked, and writes it where the program and the page take it from:

  packaging/seqlist.ico     the Windows program's icon (16 to 256 pixels)
  web/icons/icon-192.png    the installed page's icons, and the one that a
  web/icons/icon-512.png    system may cut to its own shape (maskable: the
  web/icons/maskable-512.png  drawing kept within its middle 80 %)

The files are kept in the project, so that a build needs no drawing; draw
them again after a change here. Only the standard library is used.
"""

import argparse
import os
import struct
import zlib

BACKGROUND = (29, 79, 145)  # the page's buttons
SLOT = (255, 255, 255)
INSERTED = (211, 244, 222)  # the view's mark of an inserted element
INSERTED_LINE = (47, 133, 90)
SAMPLES = 4  # per pixel and axis: edges are smooth


def rounded(x, y, left, top, right, bottom, radius):
    """Whether (x, y) lies in the rectangle with rounded corners."""
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y, inset):
    """The icon's colour at (x, y) in a 1 x 1 square, or None outside it;
    `inset` keeps the drawing within that margin (for a maskable icon, whose
    background fills the whole square)."""
    if inset == 0 and not rounded(x, y, 0, 0, 1, 1, 0.18):
        return None
    scale = 1 - 2 * inset
    u, v = (x - inset) / scale, (y - inset) / scale
    slots = 4
    width, gap = 0.17, 0.045
    left = (1 - (slots * width + (slots - 1) * gap)) / 2
    for k in range(slots):
        x0 = left + k * (width + gap)
        if rounded(u, v, x0, 0.36, x0 + width, 0.64, 0.03):
            if k == 2:
                edge = 0.022
                inner = rounded(u, v, x0 + edge, 0.36 + edge, x0 + width - edge, 0.64 - edge, 0.02)
                return INSERTED if inner else INSERTED_LINE
            return SLOT
    return BACKGROUND


def draw(size, inset=0.0):
    """The icon as RGBA rows of `size` pixels."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            totals = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = colour_at((px + (sx + 0.5) / SAMPLES) / size,
                                       (py + (sy + 0.5) / SAMPLES) / size, inset)
                    if colour:
                        covered += 1
                        for c in range(3):
                            totals[c] += colour[c]
            if covered:
                row += bytes(round(t / covered) for t in totals)
                row.append(round(255 * covered / SAMPLES ** 2))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def png(rows):
    size = len(rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = zlib.compress(b"".join(b"\0" + row for row in rows), 9)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) +
            chunk(b"IEND", b""))


def ico(images):
    """An .ico of PNG images, as Windows reads them since Vista."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, data = b"", b""
    for size, image in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                               offset + len(data))
        data += image
    return directory + entries + data


def main():
    parser = argparse.ArgumentParser(prog="draw_icons.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("root", metavar="PROJECT_DIR", help="the project's top folder")
    root = parser.parse_args().root
    os.makedirs(os.path.join(root, "web", "icons"), exist_ok=True)
    files = {
        "packaging/seqlist.ico": ico([(s, png(draw(s))) for s in (16, 32, 48, 256)]),
        "web/icons/icon-192.png": png(draw(192)),
        "web/icons/icon-512.png": png(draw(512)),
        "web/icons/maskable-512.png": png(draw(512, inset=0.1)),
    }
    for name, data in files.items():
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
