#!/usr/bin/env python3
"""Counts the creatures the side panel's main page lists, by their red
health bars, in a window capture: the statbox at (X, Y) of the capture.
Passes (status 0) when the count is from LEAST to MOST. Usage:
    probe_creatures.py CAPTURE.ppm X Y LEAST MOST"""
import sys

from probe_capture import pixel, read_ppm

BAR = (254, 0, 0)
# The bars start at x 128 of the statbox and are at most 95 pixels long;
# the list begins below the player's own three bars (which end at y 63).
BAR_X, BAR_W = 128, 96
TOP, BOTTOM = 70, 470
# A bar of a creature at a tenth of its health is 9 pixels long; the text
# drawn over the bars hides a few of them.
LEAST_PIXELS = 6


def count_bars(image, x0, y0):
    width, height, _ = image
    bars, in_bar = 0, False
    for y in range(y0 + TOP, min(y0 + BOTTOM, height)):
        red = sum(1 for x in range(x0 + BAR_X, min(x0 + BAR_X + BAR_W, width))
                  if pixel(image, x, y) == BAR)
        if red >= LEAST_PIXELS and not in_bar:
            bars += 1
        in_bar = red >= LEAST_PIXELS
    return bars


def main():
    image = read_ppm(sys.argv[1])
    x0, y0, least, most = (int(v) for v in sys.argv[2:6])
    bars = count_bars(image, x0, y0)
    print("probe_creatures: %d creature(s) listed, expected %d to %d" % (bars, least, most))
    return 0 if least <= bars <= most else 1


if __name__ == "__main__":
    sys.exit(main())
