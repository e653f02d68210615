#!/usr/bin/env python3
"""Finds the mode-8 picture in a screenshot and compares it with the
headless interface's PNG of the same screen, scaled as the terminal shows
it: each source pixel s wide and 2s tall. Both pictures come as binary PPM
(P6). The picture's top-left pixel is the first one of the reference's
colour there whose left neighbour differs; s is read from the length of the
top row's first run. Colours may differ by `tolerance` per channel (sixel
gives them in whole percents). Exit 0 when every pixel matches, 1 when the
picture is there but differs, 2 when it is not found."""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit(f"{path}: not an 8-bit P6 picture")
    return int(fields[1]), int(fields[2]), data[at + 1:]


def main():
    shot_path, reference_path = sys.argv[1], sys.argv[2]
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    width, height, shot = read_ppm(shot_path)
    ref_width, ref_height, ref = read_ppm(reference_path)

    def shot_at(x, y):
        i = 3 * (y * width + x)
        return shot[i:i + 3]

    def close(a, b):
        return all(abs(a[k] - b[k]) <= tolerance for k in range(3))

    corner = ref[0:3]
    origin = None
    for y in range(height):
        row = shot[3 * y * width:3 * (y + 1) * width]
        for x in range(1, width):
            if close(row[3 * x:3 * x + 3], corner) and not close(row[3 * x - 3:3 * x], corner):
                origin = (x, y)
                break
        if origin:
            break
    if origin is None:
        print("the picture is not in the screenshot")
        return 2
    ox, oy = origin
    ref_run = 1
    while ref_run < ref_width and ref[3 * ref_run:3 * ref_run + 3] == corner:
        ref_run += 1
    run = 0
    while ox + run < width and close(shot_at(ox + run, oy), corner):
        run += 1
    scale = max(1, round(run / ref_run))
    if ox + ref_width * scale > width or oy + 2 * ref_height * scale > height:
        print(f"the picture at {origin} (scale {scale}) does not fit the screenshot")
        return 1
    wrong = 0
    for y in range(2 * ref_height * scale):
        sy = y // (2 * scale)
        for x in range(ref_width * scale):
            i = 3 * (sy * ref_width + x // scale)
            if not close(shot_at(ox + x, oy + y), ref[i:i + 3]):
                if wrong < 5:
                    print(f"pixel {x},{y}: {tuple(shot_at(ox + x, oy + y))}"
                          f" instead of {tuple(ref[i:i + 3])}")
                wrong += 1
    print(f"picture at {origin}, scale {scale}: {wrong} pixels differ")
    return 0 if wrong == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
