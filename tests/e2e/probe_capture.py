#!/usr/bin/env python3
"""Checks that a window capture shows the tile view: counts the pixels of the
capture that carry the body colour of given tile-sheet cells, read from the
generated sheet itself. Usage:
    probe_capture.py CAPTURE.ppm SHEET.ppm CELL [CELL...]
Passes (status 0) when every cell's colour covers at least 1% of the
capture, and the capture is neither blank nor a single colour."""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError(path + ": not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + 3 * width * height]


def pixel(image, x, y):
    width, _, rgb = image
    i = 3 * (y * width + x)
    return tuple(rgb[i:i + 3])


def body_colour(sheet, cell):
    # Neighbouring cells differ by one step of red, so colours must match
    # exactly: the probe expects the daylight view, drawn unlit.
    # Cells are 32 pixels with a 2-pixel border, 16 to a row; in units of
    # 2 pixels the body shows at column 10, row 8 (away from the digits, the
    # marker and the tint rows). The game folder's pictures keep that point:
    # there every cell shows its main colour, which fills most of a ground
    # cell (tools/picgen/game_look.h).
    pitch = (sheet[0] // 16)
    x = (cell % 16) * pitch + 20
    y = (cell // 16) * pitch + 16
    return pixel(sheet, x, y)


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    capture = read_ppm(sys.argv[1])
    sheet = read_ppm(sys.argv[2])
    width, height, rgb = capture
    total = width * height
    counts = {}
    for i in range(0, len(rgb), 3):
        c = rgb[i:i + 3]
        counts[c] = counts.get(c, 0) + 1
    if len(counts) < 8:
        print("probe: the capture has only %d colours: blank" % len(counts))
        return 1
    status = 0
    for cell in (int(c) for c in sys.argv[3:]):
        want = body_colour(sheet, cell)
        near = sum(n for c, n in counts.items()
                   if c == bytes(want))
        share = 100.0 * near / total
        print("probe: cell %d colour %s covers %.1f%% of the capture" % (cell, want, share))
        if share < 1.0:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
