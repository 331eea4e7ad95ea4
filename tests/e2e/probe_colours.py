#!/usr/bin/env python3
"""Counts which of the given colours show in a rectangle of a window
capture. Usage:
    probe_colours.py CAPTURE.ppm X Y W H MIN R,G,B [R,G,B...]
Passes (status 0) when at least MIN of the colours each cover at least four
pixels of the rectangle; prints the ones it found."""
import sys

from probe_capture import pixel, read_ppm


def main():
    image = read_ppm(sys.argv[1])
    x0, y0, w, h, least = (int(v) for v in sys.argv[2:7])
    wanted = [tuple(int(c) for c in arg.split(",")) for arg in sys.argv[7:]]
    width, height, _ = image
    counts = {c: 0 for c in wanted}
    for y in range(max(y0, 0), min(y0 + h, height)):
        for x in range(max(x0, 0), min(x0 + w, width)):
            p = pixel(image, x, y)
            if p in counts:
                counts[p] += 1
    found = [c for c, n in counts.items() if n >= 4]
    print("probe_colours: found", found, "of", wanted)
    return 0 if len(found) >= least else 1


if __name__ == "__main__":
    sys.exit(main())
