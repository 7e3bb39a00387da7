#!/usr/bin/env python3
"""Writes data/art/story.json: the story scene's night valley in layers (sky, far mountains, the
village on its hill, the near ground) and the portal stone. Shapes only; the stars are placed
from a fixed seed so the recipe stays the same. Run from the repository root."""
import json
import random

W = 864  # 54 world units at 16 pixels a unit: the zoomed-out view is 53.3 units wide


def sky():
    shapes = []
    bands = ["#0d0a22", "#120e2e", "#17133a", "#1d1846", "#231d52", "#2b245e", "#352c68", "#40356f"]
    h = 480
    band = h // len(bands)
    for i, c in enumerate(bands):
        shapes.append({"rect": [0, i * band, W, band + 1], "color": c})
    rnd = random.Random(7)
    for _ in range(160):
        x, y = rnd.randrange(W), rnd.randrange(int(h * 0.7))
        c = rnd.choice(["#ffffff", "#e8e8f0", "#f5e6a8", "#b8c8ff"])
        shapes.append({"rect": [x, y, 1, 1], "color": c})
    for _ in range(14):
        x, y = rnd.randrange(W), rnd.randrange(int(h * 0.55))
        shapes.append({"rect": [x - 1, y, 3, 1], "color": "#fff6d0"})
        shapes.append({"rect": [x, y - 1, 1, 3], "color": "#fff6d0"})
    # the moon, with its shaded side and a crescent shadow
    shapes += [
        {"circle": [610, 205, 26], "color": "#3d3570"},
        {"circle": [610, 205, 22], "color": "#e8e4d0"},
        {"circle": [603, 198, 16], "color": "#fffbe8"},
        {"circle": [622, 213, 5], "color": "#c8c2aa"},
        {"circle": [600, 217, 3], "color": "#d4ceb6"},
    ]
    return {"size": [W, h], "shapes": shapes}


def ridge(points, y_base, h):
    return [[0, h]] + [[x, y] for x, y in points] + [[W, h]]


def mountains():
    h = 160
    far = [(0, 80), (70, 40), (130, 70), (210, 20), (300, 75), (380, 35), (450, 60), (540, 10),
           (620, 70), (700, 30), (790, 64), (W, 40)]
    near = [(0, 110), (90, 80), (170, 105), (260, 70), (350, 112), (430, 84), (520, 118), (600, 76),
            (690, 108), (780, 88), (W, 104)]
    shapes = [
        {"polygon": ridge(far, 0, h), "color": "#2a2a58"},
        {"polygon": ridge([(x, y + 3) for x, y in far], 0, h), "color": "#26264e"},
        {"polygon": ridge(near, 0, h), "color": "#202244"},
    ]
    # snow caps on the far peaks, lit from the upper left
    for x, y in far:
        if y < 45:
            shapes.append({"polygon": [[x, y], [x - 10, y + 12], [x + 6, y + 10]], "color": "#8c8cc0"})
            shapes.append({"polygon": [[x, y], [x - 10, y + 12], [x - 3, y + 9]], "color": "#b4b4e0"})
    return {"size": [W, h], "shapes": shapes}


def house(x, base, w, hgt, roof):
    return [
        {"rect": [x, base - hgt, w, hgt], "color": "#1a1c30"},
        {"rect": [x, base - hgt, 2, hgt], "color": "#23263e"},
        {"polygon": [[x - 3, base - hgt], [x + w // 2, base - hgt - roof], [x + w + 3, base - hgt]],
         "color": "#2a1e2e"},
        {"polygon": [[x - 3, base - hgt], [x + w // 2, base - hgt - roof], [x + w // 2, base - hgt]],
         "color": "#3a2838"},
        {"rect": [x + 3, base - hgt + 4, 3, 3], "color": "#f5c45a"},
        {"rect": [x + 3, base - hgt + 4, 1, 1], "color": "#fff0b0"},
        {"rect": [x + w - 6, base - hgt + 4, 3, 3], "color": "#e0a040"},
    ]


def hills():
    h = 120
    line = [(0, 70), (80, 60), (160, 52), (240, 58), (330, 66), (420, 74), (520, 70), (620, 62),
            (720, 68), (W, 60)]
    shapes = [{"polygon": ridge(line, 0, h), "color": "#18263a"},
              {"polygon": ridge([(x, y + 6) for x, y in line], 0, h), "color": "#152134"}]
    # the village of Emberfold on the left hill, far from the stone
    for x, w, hh, roof in ((70, 16, 12, 8), (92, 20, 15, 10), (118, 14, 10, 7), (140, 18, 13, 9),
                           (170, 12, 9, 6), (190, 22, 16, 11)):
        shapes += house(x, 60, w, hh, roof)
    # a few trees
    for x in (240, 262, 610, 640, 790, 812):
        shapes.append({"polygon": [[x, 64], [x + 6, 44], [x + 12, 64]], "color": "#10202a"})
        shapes.append({"polygon": [[x, 64], [x + 6, 44], [x + 6, 64]], "color": "#16283a"})
    return {"size": [W, h], "shapes": shapes}


def ground():
    h = 192
    shapes = [
        {"rect": [0, 0, W, h], "color": "#2a1e22"},
        {"rect": [0, 0, W, 6], "color": "#2f5a32"},
        {"rect": [0, 0, W, 2], "color": "#4f8a4a"},
        {"rect": [0, 6, W, 4], "color": "#3a2a26"},
        {"rect": [0, 60, W, h - 60], "color": "#221820"},
    ]
    rnd = random.Random(3)
    for _ in range(120):
        x = rnd.randrange(W)
        shapes.append({"rect": [x, 0, 1, rnd.choice([2, 3])], "color": "#86bd6c"})
    for _ in range(60):
        x, y = rnd.randrange(W), rnd.randrange(12, 56)
        shapes.append({"rect": [x, y, 2, 1], "color": "#4a3834"})
        shapes.append({"rect": [x, y + 1, 2, 1], "color": "#1a1218"})
    return {"size": [W, h], "shapes": shapes}


def portal_stone():
    # Drawn in light greys: the story tints it, and a tint shows best on a pale stone.
    return {"size": [32, 48], "pivot": [0.5, 0.0], "shapes": [
        {"polygon": [[6, 47], [4, 12], [9, 3], [16, 0], [23, 3], [28, 12], [26, 47]], "color": "#1a1420"},
        {"polygon": [[7, 46], [5, 12], [10, 4], [16, 1], [22, 4], [27, 12], [25, 46]], "color": "#b4b4c6"},
        {"polygon": [[7, 46], [5, 12], [10, 4], [16, 1], [16, 46]], "color": "#d8d8e6"},
        {"polygon": [[9, 40], [7, 13], [11, 6], [14, 4], [12, 14], [11, 40]], "color": "#f4f4fa"},
        {"polygon": [[22, 46], [24, 14], [27, 12], [25, 46]], "color": "#8a8aa2"},
        # the rune: a ring over a crossed line
        {"circle": [16, 17, 5], "width": 1.4, "color": "#6a6a86"},
        {"line": [16, 22, 16, 36], "width": 1.4, "color": "#6a6a86"},
        {"line": [11, 30, 21, 30], "width": 1.4, "color": "#6a6a86"},
        {"rect": [16, 16, 1, 1], "color": "#ffffff"},
        {"rect": [3, 44, 26, 4], "color": "#1a1420"},
        {"rect": [4, 44, 24, 2], "color": "#5a5a72"},
    ]}


def burning_stone():
    # The stone when the story sets it alight: the same shape in embers' tones, lit from the upper
    # left like the rest of the art, the rune glowing white-hot and sparks on its face.
    return {"size": [32, 48], "pivot": [0.5, 0.0], "shapes": [
        {"polygon": [[6, 47], [4, 12], [9, 3], [16, 0], [23, 3], [28, 12], [26, 47]], "color": "#2a0c10"},
        {"polygon": [[7, 46], [5, 12], [10, 4], [16, 1], [22, 4], [27, 12], [25, 46]], "color": "#a8301c"},
        {"polygon": [[7, 46], [5, 12], [10, 4], [16, 1], [16, 46]], "color": "#d24a22"},
        {"polygon": [[9, 40], [7, 13], [11, 6], [14, 4], [12, 14], [11, 40]], "color": "#f48a3a"},
        {"polygon": [[10, 30], [9, 14], [12, 8], [11, 30]], "color": "#ffc870"},
        {"polygon": [[22, 46], [24, 14], [27, 12], [25, 46]], "color": "#6a1814"},
        # cracks glowing through the face
        {"line": [19, 38, 22, 44], "width": 1, "color": "#ffb050"},
        {"line": [9, 41, 12, 45], "width": 1, "color": "#ff9a40"},
        # the rune, white-hot in a yellow rim
        {"circle": [16, 17, 5.6], "width": 2.4, "color": "#ffb040"},
        {"line": [16, 22, 16, 36], "width": 2.4, "color": "#ffb040"},
        {"line": [11, 30, 21, 30], "width": 2.4, "color": "#ffb040"},
        {"circle": [16, 17, 5], "width": 1.2, "color": "#fff4c8"},
        {"line": [16, 22, 16, 36], "width": 1.2, "color": "#fff4c8"},
        {"line": [11, 30, 21, 30], "width": 1.2, "color": "#fff4c8"},
        {"rect": [16, 16, 1, 1], "color": "#ffffff"},
        {"rect": [3, 44, 26, 4], "color": "#2a0c10"},
        {"rect": [4, 44, 24, 2], "color": "#7a2418"},
        {"rect": [13, 9, 1, 1], "color": "#fff0b0"},
        {"rect": [20, 26, 1, 1], "color": "#fff0b0"},
    ]}


def stone_glow():
    # The warm light the burning stone throws round itself: soft rings, brightest at its heart.
    shapes = []
    for r, a in ((31, 0x14), (26, 0x1e), (21, 0x2a), (16, 0x38), (11, 0x48)):
        shapes.append({"circle": [32, 34, r], "color": "#ff7a30%02x" % a})
    return {"size": [64, 64], "pivot": [0.5, 0.3], "shapes": shapes}


def main():
    sprites = {"story/sky": sky(), "story/mountains": mountains(), "story/hills": hills(),
               "story/ground": ground(), "story/portal_stone": portal_stone(),
               "story/portal_stone_burning": burning_stone(), "story/stone_glow": stone_glow()}
    doc = {"format": 1, "pixelsPerUnit": 16, "sprites": sprites}
    with open("data/art/story.json", "w", encoding="utf-8") as f:
        f.write("// Generated by tools/generate/story_art.py: the story scene's valley at night.\n")
        f.write(json.dumps(doc, indent=None, separators=(",", ":")).replace('{"rect"', '\n{"rect"')
                .replace('{"polygon"', '\n{"polygon"').replace('{"circle"', '\n{"circle"') + "\n")


if __name__ == "__main__":
    main()
