#!/usr/bin/env python3
"""Draws the start-up logo into res/logo/logo_687.bmp.

The logo is the picture of the start-up window and of the About dialog: a small Gantt chart
(four bars, two links and a milestone) on a framed face, with the program's name in large
block letters and a line of small text under it. It is drawn for screens of 480 to 599 lines
(resource 687, the only logo the program holds) as a 16-colour BMP. Run it from the tree's
root after changing the drawing: python3 tools/logo/make_logo.py
"""
import os
import sys

# The 16-colour palette and the BMP writer of the button pictures.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'button_pictures'))
from make_button_pictures import write_pixels_bmp  # noqa: E402

BLACK, DARK_RED, DARK_GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, GREEN, YELLOW, BLUE, \
    MAGENTA, CYAN, WHITE = range(16)

WIDTH, HEIGHT = 360, 240

# 5 x 7 letters for the name and the line under it.
LETTERS = {
    'A': ".###.#...##...#######...##...##...#", 'C': ".#####....#....#....#....#.....####",
    'D': "####.#...##...##...##...##...#####.", 'E': "######....####.#....#....#....#####",
    'F': "######....####.#....#....#....#....", 'G': ".#####....#....#..###...##...#.###.",
    'I': "#####..#....#....#....#....#..#####", 'J': "....#....#....#....#....##...#.###.",
    'K': "#...##..#.###..#.#..#..#.#...##...#", 'L': "#....#....#....#....#....#....#####",
    'N': "#...###..##.#.##..###...##...##...#", 'O': ".###.#...##...##...##...##...#.###.",
    'P': "####.#...##...#####.#....#....#....", 'R': "####.#...##...#####.#.#..#..#.#...#",
    'S': ".#####....#.....###.....#....#####.", 'T': "#####..#....#....#....#....#....#..",
    'U': "#...##...##...##...##...##...#.###.", 'V': "#...##...##...##...#.#.#..#.#...#..",
    'W': "#...##...##...##.#.##.#.###.###...#", 'Y': "#...##...#.#.#...#....#....#....#..",
    'M': "#...###.###.#.##...##...##...##...#", 'H': "#...##...##...#######...##...##...#",
    'B': "####.#...##...#####.#...##...#####.", '6': ".###.#....#....####.#...##...#.###.",
    '-': "..........." + "###" + ".....................", ' ': "." * 35, ',': "." * 25 + "..#...#...",
}


def face():
    return [[SILVER] * WIDTH for _ in range(HEIGHT)]


def fill(pixels, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(HEIGHT, y1)):
        for x in range(max(0, x0), min(WIDTH, x1)):
            pixels[y][x] = colour


def frame(pixels, x0, y0, x1, y1, light, dark):
    fill(pixels, x0, y0, x1, y0 + 1, light)
    fill(pixels, x0, y0, x0 + 1, y1, light)
    fill(pixels, x0, y1 - 1, x1, y1, dark)
    fill(pixels, x1 - 1, y0, x1, y1, dark)


def text(pixels, words, x0, y0, scale, colour, shadow=None):
    x = x0
    for ch in words:
        bits = LETTERS[ch].ljust(35, '.')
        for row in range(7):
            for col in range(5):
                if bits[row * 5 + col] == '#':
                    if shadow is not None:
                        fill(pixels, x + col * scale + 2, y0 + row * scale + 2, x + (col + 1) * scale + 2,
                             y0 + (row + 1) * scale + 2, shadow)
                    fill(pixels, x + col * scale, y0 + row * scale, x + (col + 1) * scale,
                         y0 + (row + 1) * scale, colour)
        x += 6 * scale
    return x


def text_width(words, scale):
    return len(words) * 6 * scale - scale


def link(pixels, x_from, y_from, x_to, y_to):
    """A finish-to-start link: right from the end of one bar, down to the next one's row, and
    right into its start with an arrow head."""
    elbow = x_from + 6
    fill(pixels, x_from, y_from, elbow + 1, y_from + 1, BLACK)
    fill(pixels, elbow, y_from, elbow + 1, y_to + 1, BLACK)
    fill(pixels, elbow, y_to, x_to, y_to + 1, BLACK)
    for i in range(4):
        fill(pixels, x_to - 1 - i, y_to - i, x_to - i, y_to + i + 1, BLACK)


def draw():
    pixels = face()
    frame(pixels, 0, 0, WIDTH, HEIGHT, WHITE, GREY)
    frame(pixels, 4, 4, WIDTH - 4, HEIGHT - 4, GREY, WHITE)

    # The chart: a white sheet with a grid of weeks.
    cx0, cy0, cx1, cy1 = 24, 20, WIDTH - 24, 128
    fill(pixels, cx0, cy0, cx1, cy1, WHITE)
    frame(pixels, cx0 - 1, cy0 - 1, cx1 + 1, cy1 + 1, GREY, WHITE)
    fill(pixels, cx0, cy0, cx1, cy0 + 14, NAVY)
    for x in range(cx0 + 39, cx1, 39):
        fill(pixels, x, cy0 + 14, x + 1, cy1, SILVER)
        fill(pixels, x, cy0 + 3, x + 1, cy0 + 11, CYAN)
    bars = [(cx0 + 10, 70, BLUE), (cx0 + 86, 62, BLUE), (cx0 + 86, 110, TEAL), (cx0 + 154, 120, RED)]
    rows = [cy0 + 24, cy0 + 46, cy0 + 68, cy0 + 90]
    for (x, length, colour), y in zip(bars, rows):
        fill(pixels, x + 2, y + 2, x + length + 2, y + 10, GREY)
        fill(pixels, x, y, x + length, y + 8, colour)
        frame(pixels, x, y, x + length, y + 8, colour, BLACK)
    link(pixels, bars[0][0] + bars[0][1], rows[0] + 4, bars[1][0], rows[1] + 4)
    link(pixels, bars[2][0] + bars[2][1] - 42, rows[2] + 8, bars[3][0], rows[3] + 4)
    # A milestone diamond at the end of the last bar.
    mx, my = bars[3][0] + bars[3][1] + 12, rows[3] + 4
    for i in range(6):
        fill(pixels, mx - 5 + i, my - i, mx + 6 - i, my + i + 1, BLACK)

    # The name, and the line under it.
    name = "CORVELLE 6"
    scale = 4
    x = (WIDTH - text_width(name, scale)) // 2
    text(pixels, name, x, 144, scale, NAVY, shadow=GREY)
    line = "PROJECT SCHEDULING"
    x = (WIDTH - text_width(line, 2)) // 2
    text(pixels, line, x, 184, 2, DARK_RED)
    fill(pixels, 40, 206, WIDTH - 40, 207, GREY)
    fill(pixels, 40, 207, WIDTH - 40, 208, WHITE)
    small = "PLAN, LINK, LEVEL, TRACK"
    x = (WIDTH - text_width(small, 1)) // 2
    text(pixels, small, x, 216, 1, BLACK)
    return pixels


if __name__ == '__main__':
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, 'res', 'logo')
    os.makedirs(out, exist_ok=True)
    write_pixels_bmp(os.path.join(out, 'logo_687.bmp'), draw())
