#!/usr/bin/env python3
"""Draws the main frame's button pictures and the program icon into res/frame/.

Each picture is a 16 x 14 glyph drawn from the character grids below, written twice as a
16-colour BMP: on an 18 x 16 face for small screens (resource id = button id) and on a
24 x 22 face for screens of 600 lines and more (button id + 2). Run it from the tree's root
after changing a glyph: python3 tools/button_pictures/make_button_pictures.py
"""
import os
import struct

# The 16 colours of the VGA palette, as the screens of the time had them.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# Grid characters: '.' is the button face.
COLOURS = {'.': 7, 'k': 0, 'r': 1, 'g': 2, 'y': 3, 'b': 4, 'm': 5, 'c': 6, 'd': 8, 'R': 9, 'G': 10, 'Y': 11,
           'B': 12, 'M': 13, 'C': 14, 'w': 15}

# A 3 x 5 font for the letter buttons.
FONT = {
    'A': ["###", "#.#", "###", "#.#", "#.#"], 'B': ["##.", "#.#", "##.", "#.#", "##."],
    'C': ["###", "#..", "#..", "#..", "###"], 'D': ["##.", "#.#", "#.#", "#.#", "##."],
    'E': ["###", "#..", "##.", "#..", "###"], 'F': ["###", "#..", "##.", "#..", "#.."],
    'G': ["###", "#..", "#.#", "#.#", "###"], 'I': ["###", ".#.", ".#.", ".#.", "###"],
    'L': ["#..", "#..", "#..", "#..", "###"], 'N': ["#.#", "###", "###", "###", "#.#"],
    'O': ["###", "#.#", "#.#", "#.#", "###"], 'P': ["###", "#.#", "###", "#..", "#.."],
    'R': ["##.", "#.#", "##.", "#.#", "#.#"], 'S': ["###", "#..", "###", "..#", "###"],
    'T': ["###", ".#.", ".#.", ".#.", ".#."], 'V': ["#.#", "#.#", "#.#", "#.#", ".#."],
    'W': ["#.#", "#.#", "###", "###", "#.#"], 'X': ["#.#", "#.#", ".#.", "#.#", "#.#"],
    'U': ["#.#", "#.#", "#.#", "#.#", "###"], 'Y': ["#.#", "#.#", ".#.", ".#.", ".#."], 'M': ["#.#", "###", "###", "#.#", "#.#"],
    'H': ["#.#", "#.#", "###", "#.#", "#.#"], 'K': ["#.#", "#.#", "##.", "#.#", "#.#"],
    '1': [".#.", "##.", ".#.", ".#.", "###"], '2': ["###", "..#", "###", "#..", "###"],
    '3': ["###", "..#", ".##", "..#", "###"], '4': ["#.#", "#.#", "###", "..#", "..#"],
    '5': ["###", "#..", "###", "..#", "###"], '$': [".##", "##.", ".#.", ".##", "##."],
    '%': ["#.#", "..#", ".#.", "#..", "#.#"], '+': ["...", ".#.", "###", ".#.", "..."],
    '-': ["...", "...", "###", "...", "..."], '>': ["#..", ".#.", "..#", ".#.", "#.."],
    '<': ["..#", ".#.", "#..", ".#.", "..#"], ' ': ["...", "...", "...", "...", "..."],
}

# Bold 7 x 9 capitals for the one-letter buttons.
BIG = {
    'W': ["##...##", "##...##", "##...##", "##.#.##", "##.#.##", "#######", "###.###", "##...##", "#.....#"],
    'O': [".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."],
    'R': ["######.", "##...##", "##...##", "##...##", "######.", "##.##..", "##..##.", "##...##", "##...##"],
    'T': ["#######", "#######", "..###..", "..###..", "..###..", "..###..", "..###..", "..###..", "..###.."],
    'P': ["######.", "##...##", "##...##", "##...##", "######.", "##.....", "##.....", "##.....", "##....."],
    'A': ["..###..", ".##.##.", "##...##", "##...##", "#######", "##...##", "##...##", "##...##", "##...##"],
    'N': ["##...##", "###..##", "####.##", "##.####", "##..###", "##...##", "##...##", "##...##", "##...##"],
    'F': ["#######", "##.....", "##.....", "######.", "##.....", "##.....", "##.....", "##.....", "##....."],
}

W, H = 16, 14


def blank():
    return [['.'] * W for _ in range(H)]


def text_glyph(text, colour='k', big=False):
    """Letters of the 3 x 5 font, centred; doubled in size when big (one or two letters)."""
    g = blank()
    if big:
        rows = BIG[text]
        x0 = (W - 7) // 2
        y0 = (H - 9) // 2
        for y, row in enumerate(rows):
            for x, px in enumerate(row):
                if px == '#':
                    g[y0 + y][x0 + x] = colour
        return g
    scale = 1
    width = len(text) * 4 * scale - scale
    x0 = (W - width) // 2
    y0 = (H - 5 * scale) // 2
    for i, ch in enumerate(text):
        rows = FONT[ch]
        for y, row in enumerate(rows):
            for x, px in enumerate(row):
                if px == '#':
                    for dy in range(scale):
                        for dx in range(scale):
                            g[y0 + y * scale + dy][x0 + (i * 4 + x) * scale + dx] = colour
    return g


def art(*rows):
    g = blank()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row[:W]):
            g[y][x] = ch
    return g


def text_lines(widths, justification):
    """Lines of text as bars, every other row from the second, each as long as its width and
    placed at the left, in the middle or at the right of a 14-pixel column."""
    g = blank()
    for i, width in enumerate(widths):
        if justification == 'left':
            x0 = 1
        elif justification == 'right':
            x0 = 15 - width
        else:
            x0 = 1 + (14 - width) // 2
        for x in range(x0, x0 + width):
            g[1 + 2 * i][x] = 'k'
    return g


def overlay(g, text, colour, x0, y0):
    for i, ch in enumerate(text):
        for y, row in enumerate(FONT[ch]):
            for x, px in enumerate(row):
                if px == '#' and 0 <= y0 + y < H and 0 <= x0 + i * 4 + x < W:
                    g[y0 + y][x0 + i * 4 + x] = colour
    return g


FUNNEL = ("kkkkkkkkkkkkk...", "kwwwwwwwwwwwk...", ".kwwwwwwwwwk....", "..kwwwwwwwk.....",
          "...kwwwwwk......", "....kwwwk.......", "....kwwwk.......", "....kwwwk.......",
          "....kwwwk.......", "....kwwwk.......", "....kkkkk.......", "................",
          "................", "................")
PAGE = ("..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwkkkkwwkwk...", "..kwwwwwwwkkkk..",
        "..kwkkkkkkwwwk..", "..kwwwwwwwwwwk..", "..kwkkkkkkkkwk..", "..kwwwwwwwwwwk..",
        "..kwkkkkkkkkwk..", "..kwwwwwwwwwwk..", "..kwkkkkkkkkwk..", "..kwwwwwwwwwwk..",
        "..kkkkkkkkkkkk..", "................")
GRAPH = ("................", ".k..............", ".k.........RR...", ".k.........RR...",
         ".k......BB.RR...", ".k......BB.RR...", ".k..GG..BB.RR...", ".k..GG..BB.RR...",
         ".k..GG..BB.RR...", ".k..GG..BB.RR...", ".k..GG..BB.RR...", ".kkkkkkkkkkkkkk.",
         "................", "................")
GRID = ("kkkkkkkkkkkkkkk.", "kddddkddddddddk.", "kkkkkkkkkkkkkkk.", "kwwwwkwwwwwwwwk.",
        "kkkkkkkkkkkkkkk.", "kwwwwkwwwwwwwwk.", "kkkkkkkkkkkkkkk.", "kwwwwkwwwwwwwwk.",
        "kkkkkkkkkkkkkkk.", "kwwwwkwwwwwwwwk.", "kkkkkkkkkkkkkkk.", "kwwwwkwwwwwwwwk.",
        "kkkkkkkkkkkkkkk.", "................")

PICTURES = {
    # Tool bar.
    470: art("................", "..........kkk...", ".........k...k.k", "..............kk",
             ".kkk.........kkk", "kYwYkkkkkkk.....", "kwYwYwYwYwk.....", "kYwYwYwYwYk.....",
             "kwYwYkkkkkkkkkk.", "kYwYkyyyyyyyyyk.", "kwYkyyyyyyyyyk..", "kYkyyyyyyyyyk...",
             "kkkkkkkkkkkkk...", "................"),
    474: art(".kkkkkkkkkkkkk..", ".kbkwwwwwwwkbk..", ".kbkwwwwwwwkkk..", ".kbkwwwwwwwkbk..",
             ".kbkwwwwwwwkbk..", ".kbbkkkkkkkbbk..", ".kbbbbbbbbbbbk..", ".kbbkkkkkkkkbk..",
             ".kbbkddkwwwkbk..", ".kbbkddkwwwkbk..", ".kbbkddkwwwkbk..", "..kkkkkkkkkkkk..",
             "................", "................"),
    478: art("kkkkkkkkk.......", "kwwwwwwwkk......", "kwkkkkwwkwk.....", "kwwwwwwwkkkk....",
             "kwkkkkkkkwk.....", "kwwwwwwkkkkk....", "kwkkkkkkwwwkk...", "kwwwwwkwwwwwk...",
             "kwkkkkkwwwwwk...", "kwwwwwkwwwwwk...", "kkkkkkkkwwwkkk..", "........kkkk.kk.",
             ".............kk.", "................"),
    482: art("...k.....k......", "...k.....k......", "...kk...kk......", "....k...k.......",
             "....kk.kk.......", ".....kkk........", "......k.........", ".....k.k........",
             "...bbb.bbb......", "..b..b.b..b.....", "..b..b.b..b.....", "..b..b.b..b.....",
             "...bb...bb......", "................"),
    486: art("kkkkkkkk........", "kwwwwwwkk.......", "kwkkkkwkwk......", "kwwwwwwkkkkkkk..",
             "kwkkkkkkwwwwwkk.", "kwwwwwkwkkkkwkwk", "kwkkkkkwwwwwwkkk", "kwwwwwkwkkkkkkwk",
             "kkkkkkkwwwwwwwwk", "......kwkkkkkkwk", "......kwwwwwwwwk", "......kkkkkkkkkk",
             "................", "................"),
    490: art("......kk........", "..kkkkwwkkkk....", ".kyyykkkkyyyk...", ".kyykwwwwkyyk...",
             ".kyyykkkkyyyk...", ".kyyyyykkkkkkkk.", ".kyyyyykwwwwwwk.", ".kyyyyykwkkkkwk.",
             ".kyyyyykwwwwwwk.", ".kyyyyykwkkkkwk.", ".kyyyyykwwwwwwk.", "..kkkkkkkkkkkkk.",
             "................", "................"),
    494: art("....B...........", "...BB...........", "..BBBBBBBB......", "...BB...........",
             "....B...........", "kkkkkkkkkkkkkkk.", "kwwwwwwwwwwwwwk.", "kkkkkkkkkkkkkkk.",
             "kwwwwwwwwwwwwwk.", "kkkkkkkkkkkkkkk.", "kwwwwwwwwwwwwwk.", "kkkkkkkkkkkkkkk.",
             "................", "................"),
    498: art("kkkkkkkkkkkkkkk.", "kwwwwwwwwwwwwwk.", "kkkkkkkkkkkkkkk.", "kwwwwwwwwwwwwwk.",
             "kkkkkkkkkkkkkkk.", "kwwwwwwwwwwwwwk.", "kkkkkkkkkkkkkkk.", "................",
             "....B...........", "...BB...........", "..BBBBBBBB......", "...BB...........",
             "....B...........", "................"),
    502: art("................", "..RR.......RR...", "...RR.....RR....", "....RR...RR.....",
             ".....RR.RR......", "......RRR.......", "......RRR.......", ".....RR.RR......",
             "....RR...RR.....", "...RR.....RR....", "..RR.......RR...", "................",
             "................", "................"),
    506: art("....kkkk........", "..kk....kk......", ".k........k.....", ".k........k.....",
             "k..kkkkkk..k....", "k..kkkkkk..k....", ".k........k.....", ".k........k.....",
             "..kk....kkk.....", "....kkkk..kk....", "...........kk...", "............kk..",
             ".............kk.", "................"),
    510: art("....kkkk........", "..kk....kk......", ".k...kk...k.....", ".k...kk...k.....",
             "k..kkkkkk..k....", "k..kkkkkk..k....", ".k...kk...k.....", ".k...kk...k.....",
             "..kk....kkk.....", "....kkkk..kk....", "...........kk...", "............kk..",
             ".............kk.", "................"),
    514: art(".....kkk........", "....kyyyk.......", "....kyyyk.......", "....kyyyk.......",
             ".....kkk........", "...kkbbbkk......", "..kbbbbbbbk.....", "..kbkbbbkbk.....",
             "..kbkbbbkbk..kk.", "..kbkbbbkbk.kGGk", "....kbkbk...kGGk", "....kbkbk....kk.",
             "....kkkkk.......", "................"),
    518: overlay(art(*FUNNEL), "T", 'R', 11, 8),
    522: overlay(art(*FUNNEL), "R", 'B', 11, 8),
    526: art(*GRAPH),
    530: art(*PAGE),
    534: text_glyph("W", big=True),
    538: text_glyph("O", big=True),
    542: text_glyph("R", big=True),
    # View-specific buttons of the edit strip.
    556: text_glyph("LVL"),
    560: text_glyph("OVR", 'r'),
    564: text_glyph("SS", 'b'),
    568: text_glyph("FS", 'b'),
    572: text_glyph("FF", 'b'),
    # The report writer's: Loop Through (an arrow into a loop), the justifications and the
    # borders of the selection.
    576: art("................", ".....kkkkkkkkkk.", ".....kwwwwwwwwk.", ".....kwddddddwk.",
             ".....kwwwwBwwwk.", ".....kwwwwBBwwk.", "BBBBBBBBBBBBBwk.", "BBBBBBBBBBBBBwk.",
             ".....kwwwwBBwwk.", ".....kwwwwBwwwk.", ".....kwddddddwk.", ".....kwwwwwwwwk.",
             ".....kkkkkkkkkk.", "................"),
    580: text_lines([14, 9, 14, 8, 14, 10], 'left'),
    584: text_lines([14, 8, 14, 6, 14, 10], 'centre'),
    588: text_lines([14, 9, 14, 8, 14, 10], 'right'),
    592: art("................", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk", "kkwwwwwwwwwwwwkk",
             "kkwbbbbbbbbwwwkk", "kkwwwwwwwwwwwwkk", "kkwbbbbbbwwwwwkk", "kkwwwwwwwwwwwwkk",
             "kkwbbbbbbbbbbwkk", "kkwwwwwwwwwwwwkk", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk",
             "................", "................"),
    596: text_glyph("P>B"),
    600: text_glyph("B>%"),
    604: text_glyph("DLY"),
    608: text_glyph("EXT"),
    612: text_glyph("CMP"),
    616: art(*GRAPH),
    620: art("................", "................", "...k............", "..kk............",
             ".kBkkkkkkkkk....", "kBBBBBBBBBBk....", ".kBkkkkkkkkk....", "..kk............",
             "...k............", "................", "................", "................",
             "................", "................"),
    624: art("................", "................", "........k.......", "........kk......",
             "..kkkkkkkBk.....", "..kBBBBBBBBk....", "..kkkkkkkBk.....", "........kk......",
             "........k.......", "................", "................", "................",
             "................", "................"),
    # View buttons.
    330: overlay(art(*GRID), "P", 'r', 1, 7),
    334: overlay(art(*GRID), "R", 'r', 1, 7),
    338: overlay(art(*GRID), "T", 'r', 1, 7),
    342: art("................", ".BBBBBB.........", "................", "....BBBBBBB.....",
             "................", "........RRRRRR..", "................", "..BBBBBBBBB.....",
             "................", "...........kk...", "..........kkkk..", "...........kk...",
             "................", "................"),
    346: art("kkkkk...........", "kwwwk...........", "kkkkkkkkkk......", "........k.......",
             "........k.......", ".......kkkkk.....", ".......kwwwk.....", ".......kkkkkkkk..",
             "...............k", "..............kk", "...........kkkkk", "...........kwwwk",
             "...........kkkkk", "................"),
    350: art("......kkkk......", "......kwwk......", "......kkkk......", "........k.......",
             "..kkkkkkkkkkkk..", "..k..........k..", ".kkkk......kkkk.", ".kwwk......kwwk.",
             ".kkkk......kkkk.", "...k............", "...kkkk.........", "...kwwk.........",
             "...kkkk.........", "................"),
    354: art(*GRAPH),
    358: overlay(art(*GRID), "$", 'g', 1, 7),
    362: art(*PAGE),
    # Template buttons.
    366: text_glyph("T", 'b', big=True),
    370: text_glyph("P", 'b', big=True),
    374: text_glyph("A", 'b', big=True),
    378: text_glyph("N", 'b', big=True),
    382: text_glyph("F", 'b', big=True),
}

# The edit bar's buttons: OK (a check), Cancel (a cross) and the drop button of the field list
# (466 in the main frame's bar, 1490 in a dialog's), small (the button's id) and large (id + 1).
EDIT_BAR_PICTURES = {
    422: art("................", "................", "............gg..", "...........ggg..",
             "..........ggg...", ".........ggg....", "..gg....ggg.....", "..ggg..ggg......",
             "...ggggggg......", "....ggggg.......", ".....ggg........", "......g.........",
             "................", "................"),
    426: art("................", "................", "...RR.....RR....", "....RR...RR.....",
             ".....RR.RR......", "......RRR.......", "......RRR.......", ".....RR.RR......",
             "....RR...RR.....", "...RR.....RR....", "................", "................",
             "................", "................"),
    466: art("................", "................", "................", "................",
             "................", "...kkkkkkkkk....", "....kkkkkkk.....", ".....kkkkk......",
             "......kkk.......", ".......k........", "................", "................",
             "................", "................"),
}


def write_bmp(path, glyph, width, height):
    """A 4-bit BMP of the glyph centred on a face of the size."""
    x0 = (width - W) // 2
    y0 = (height - H) // 2
    pixels = [[7] * width for _ in range(height)]
    for y in range(H):
        for x in range(W):
            pixels[y0 + y][x0 + x] = COLOURS[glyph[y][x]]
    write_pixels_bmp(path, pixels)


def write_pixels_bmp(path, pixels):
    """A 4-bit BMP of rows of palette indices, the top row first."""
    width, height = len(pixels[0]), len(pixels)
    row_bytes = ((width * 4 + 31) // 32) * 4
    data = bytearray()
    for y in reversed(range(height)):
        row = bytearray(row_bytes)
        for x in range(width):
            if x % 2 == 0:
                row[x // 2] |= pixels[y][x] << 4
            else:
                row[x // 2] |= pixels[y][x]
        data += row
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(data), 0, 0, 16, 0)
    offset = 14 + len(header) + len(palette)
    file_header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(file_header + header + palette + data)


ICON = (
    "................................",
    "................................",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "..kbbbbbbbbbbbbbbbbbbbbbbbbbbk..",
    "..kbwwbbbbbbbbbbbbbbbbbbbbbbbk..",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwk..",
    "..kwBBBBBBBBwwwwwwwwwwwwwwwwwk..",
    "..kwBBBBBBBBwwwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwkwwwwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwkkkkwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwwwwkwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwwRRRRRRRRRRwwwwwwwwk..",
    "..kwwwwwwwwRRRRRRRRRRwwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwkwwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwkkkkwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwwwwkwwwwwk..",
    "..kwwwwwwwwwwwwwwwBBBBBBBBBBwk..",
    "..kwwwwwwwwwwwwwwwBBBBBBBBBBwk..",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwk..",
    "..kwwwwwwwwwwwwwwwwwwwwwkkwwwk..",
    "..kwwwwwwwwwwwwwwwwwwwwkkkkwwk..",
    "..kwwwwwwwwwwwwwwwwwwwwwkkwwwk..",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwk..",
    "..kwddddddddddddddddddddddddwk..",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwk..",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
)


def write_icon(path):
    """A 32 x 32 16-colour icon; the face around the window is transparent."""
    size = 32
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):
        row = ICON[y]
        xrow = bytearray(16)
        mrow = bytearray(4)
        for x in range(size):
            ch = row[x]
            colour = 0 if ch == '.' else COLOURS[ch]
            if x % 2 == 0:
                xrow[x // 2] |= colour << 4
            else:
                xrow[x // 2] |= colour
            if ch == '.':
                mrow[x // 8] |= 0x80 >> (x % 8)
        xor += xrow
        mask += mrow
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + xor + mask
    directory = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(image), 22)
    with open(path, 'wb') as f:
        f.write(directory + image)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'res', 'frame')
    os.makedirs(root, exist_ok=True)
    for button, glyph in sorted(PICTURES.items()):
        write_bmp(os.path.join(root, 'button_%d_small.bmp' % button), glyph, 18, 16)
        write_bmp(os.path.join(root, 'button_%d_large.bmp' % button), glyph, 24, 22)
    EDIT_BAR_PICTURES[1490] = EDIT_BAR_PICTURES[466]
    for button, glyph in sorted(EDIT_BAR_PICTURES.items()):
        write_bmp(os.path.join(root, 'button_%d_small.bmp' % button), glyph, 18, 16)
        write_bmp(os.path.join(root, 'button_%d_large.bmp' % button), glyph, 24, 22)
    write_icon(os.path.join(root, 'program.ico'))
    with open(os.path.join(root, 'buttons.rc'), 'w') as f:
        f.write('// Generated by tools/button_pictures/make_button_pictures.py: the main frame\'s button\n')
        f.write('// pictures, small (the button\'s id) and large (id + 2, for screens of 600 lines and more).\n')
        for button in sorted(PICTURES):
            f.write('%d BITMAP "frame/button_%d_small.bmp"\n' % (button, button))
            f.write('%d BITMAP "frame/button_%d_large.bmp"\n' % (button + 2, button))
        f.write('// The edit bar\'s buttons: small (the id) and large (id + 1).\n')
        for button in sorted(EDIT_BAR_PICTURES):
            f.write('%d BITMAP "frame/button_%d_small.bmp"\n' % (button, button))
            f.write('%d BITMAP "frame/button_%d_large.bmp"\n' % (button + 1, button))


if __name__ == '__main__':
    main()
