#!/usr/bin/env python3
"""Checks the selection list in a window capture: the statbox at (X, Y) of
the capture shows the red mark of the highlighted row and exactly ROWS rows
of entry names from the highlighted one down, or, with ROWS "closed", no
list at all. Usage:
    probe_list.py CAPTURE.ppm X Y ROWS|closed"""
import sys

from probe_capture import pixel, read_ppm

MARK = (254, 0, 0)
HIGHLIGHT_ROW = 4
ROWS = 28


def has_mark(image, x0, y0):
    # The ">" of the detail row, drawn at (2, 21 + 10 r) in the statbox.
    y = y0 + 21 + 10 * HIGHLIGHT_ROW
    return any(pixel(image, x, yy) == MARK for x in range(x0 + 2, x0 + 10) for yy in range(y, y + 8))


def row_has_name(image, x0, y0, row):
    # The name column against the background just left of it.
    top = y0 + 20 + 10 * row
    for yy in range(top, top + 8):
        back = pixel(image, x0 + 46, yy)
        if any(pixel(image, x, yy) != back for x in range(x0 + 49, x0 + 226)):
            return True
    return False


def main():
    image = read_ppm(sys.argv[1])
    x0, y0, want = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    mark = has_mark(image, x0, y0)
    if want == "closed":
        if mark:
            print("probe_list: the list is still shown")
            return 1
        return 0
    rows = [r for r in range(ROWS) if row_has_name(image, x0, y0, r)]
    expected = list(range(HIGHLIGHT_ROW, HIGHLIGHT_ROW + int(want)))
    if not mark or rows != expected:
        print("probe_list: mark %s, rows with names %s, expected %s" % (mark, rows, expected))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
