#!/usr/bin/env python3
"""Counts the pixels of a screenshot that keep a colour of the mode-8
picture: the coloured (not grey) colours of the headless interface's PNG
of that screen, within `tolerance` per channel. Text screens and messages
in the terminal's own colours have none of them (their anti-aliased edges
are greys), so after the picture has gone the count is 0. Both pictures
come as binary PPM (P6). Prints the count; exit 0 when it is 0, else 1."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_in_screenshot import read_ppm  # noqa: E402


def coloured(pixel):
    return max(pixel) - min(pixel) > 40


def main():
    shot_path, reference_path = sys.argv[1], sys.argv[2]
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    _, _, shot = read_ppm(shot_path)
    _, _, ref = read_ppm(reference_path)
    colours = {tuple(ref[i:i + 3]) for i in range(0, len(ref), 3)}
    colours = [c for c in colours if coloured(c)]
    left = 0
    seen = {}
    for i in range(0, len(shot), 3):
        pixel = tuple(shot[i:i + 3])
        if pixel not in seen:
            seen[pixel] = coloured(pixel) and any(
                all(abs(pixel[k] - c[k]) <= tolerance for k in range(3)) for c in colours)
        left += seen[pixel]
    print(f"{left} pixels of the picture's colours")
    return 0 if left == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
