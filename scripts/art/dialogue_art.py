#!/usr/bin/env python3
"""Writes data/art/dialogue.json: the villagers' portraits as pixel sheets, the dialogue box and the
story marks. The portraits are painted from a few parts (head, hair, clothes) on a 32 x 32 grid,
shaded from the upper left and outlined, then written out as rows of palette keys.
Run from the repository root: scripts/art/dialogue_art.py"""
import json
import math

PALETTE = {
    "k": "#1a1420",  # outline
    "s": "#f2c49b", "S": "#c98f6b", "t": "#ffe2c4",  # skin
    "h": "#6b3e26", "H": "#452616", "j": "#93603c",  # brown hair
    "g": "#b4b4c6", "G": "#7c7c96", "l": "#e4e4f0",  # grey hair
    "b": "#3a6ea5", "B": "#24487a", "c": "#78a8dc",  # blue cloth
    "w": "#e8e8f0", "W": "#a9a9c4",  # white cloth
    "y": "#f5d142", "Y": "#c98a1b", "z": "#fff2a8",  # gold
    "o": "#d8782a", "O": "#94481a", "q": "#f4a65a",  # orange cloth
    "n": "#7a5030", "N": "#4e3220", "u": "#a0703f",  # leather
    "v": "#4f8a4a", "V": "#2f5a32", "f": "#86bd6c",  # green cloth
    "p": "#6a4c9c", "P": "#43306a", "i": "#9a7ed0",  # violet cloth
    "e": "#2a1e30", "m": "#9a4040", "x": "#ffffff",  # eyes, mouth, eye light
}

N = 32


def grid():
    return [["." for _ in range(N)] for _ in range(N)]


def ellipse(g, cx, cy, rx, ry, tones, y0=0, y1=N):
    """Fills an ellipse with three tones: light upper left, base, shadow lower right."""
    light, base, shadow = tones
    for y in range(max(0, y0), min(N, y1)):
        for x in range(N):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            d = dx * dx + dy * dy
            if d <= 1.0:
                shade = dx * 0.7 + dy * 0.7
                g[y][x] = light if shade < -0.55 else shadow if shade > 0.35 else base


def rect(g, x0, y0, w, h, c):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            if 0 <= x < N and 0 <= y < N:
                g[y][x] = c


def put(g, pts, c):
    for x, y in pts:
        if 0 <= x < N and 0 <= y < N:
            g[y][x] = c


def outline(g):
    out = [row[:] for row in g]
    for y in range(N):
        for x in range(N):
            if g[y][x] != ".":
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                xx, yy = x + dx, y + dy
                if 0 <= xx < N and 0 <= yy < N and g[yy][xx] not in (".", "k"):
                    out[y][x] = "k"
                    break
    return out


def face(g, cx=16, eyes_y=15, brow=None, mouth="m", old=False):
    ellipse(g, cx, 14.5, 7.2, 8.2, ("t", "s", "S"))
    rect(g, cx - 2, 22, 4, 3, "S")  # neck
    for ex in (cx - 4, cx + 2):
        put(g, [(ex, eyes_y), (ex + 1, eyes_y), (ex, eyes_y + 1), (ex + 1, eyes_y + 1)], "e")
        put(g, [(ex, eyes_y)], "x")
        if brow:
            put(g, [(ex - 0 + i, eyes_y - 2) for i in range(2)], brow)
    put(g, [(cx - 1, eyes_y + 3), (cx, eyes_y + 3)], "S")  # nose shade
    put(g, [(cx - 2, eyes_y + 5), (cx - 1, eyes_y + 5), (cx, eyes_y + 5), (cx + 1, eyes_y + 5)], mouth)
    if old:
        put(g, [(cx - 6, eyes_y + 1), (cx + 5, eyes_y + 1), (cx - 5, eyes_y + 4), (cx + 4, eyes_y + 4)], "S")


def shoulders(g, tones, trim=None):
    ellipse(g, 16, 33, 13.5, 9.5, tones, y0=23)
    if trim:
        for y in range(24, N):
            for x in (15, 16):
                if g[y][x] != ".":
                    g[y][x] = trim


def hero():
    g = grid()
    shoulders(g, ("c", "b", "B"), trim="Y")
    face(g, brow="H")
    ellipse(g, 16, 9, 8.2, 5.5, ("j", "h", "H"), y0=3, y1=12)
    rect(g, 8, 10, 2, 5, "h")
    rect(g, 22, 10, 2, 4, "H")
    put(g, [(12, 11), (13, 12), (18, 11), (19, 11), (20, 12)], "h")  # fringe
    return g


def elder():
    g = grid()
    shoulders(g, ("f", "v", "V"))
    put(g, [(x, 25) for x in range(9, 24)], "y")  # shawl clasp line
    face(g, brow="G", old=True, mouth="S")
    ellipse(g, 16, 9.5, 8.2, 5.2, ("l", "g", "G"), y0=3, y1=12)
    ellipse(g, 16, 3.5, 3.5, 2.6, ("l", "g", "G"))  # bun
    rect(g, 8, 11, 2, 8, "g")
    rect(g, 22, 11, 2, 8, "G")
    return g


def smith():
    g = grid()
    shoulders(g, ("u", "n", "N"))
    rect(g, 11, 25, 10, 7, "N")  # apron bib
    rect(g, 12, 26, 8, 6, "n")
    face(g, brow="H")
    ellipse(g, 16, 8.2, 7.2, 3.6, ("t", "s", "S"), y0=4, y1=11)  # bald crown
    put(g, [(13, 6), (14, 6)], "t")
    # beard
    ellipse(g, 16, 21, 7.0, 4.2, ("j", "h", "H"), y0=17)
    put(g, [(14, 20), (15, 20), (16, 20), (17, 20)], "m")
    rect(g, 8, 12, 2, 6, "h")
    rect(g, 22, 12, 2, 6, "H")
    return g


def sage():
    g = grid()
    shoulders(g, ("i", "p", "P"), trim="y")
    face(g, brow="G")
    # hood around the face
    for y in range(2, 24):
        for x in range(N):
            dx, dy = (x + 0.5 - 16) / 10.0, (y + 0.5 - 14) / 11.0
            inner_dx, inner_dy = (x + 0.5 - 16) / 7.4, (y + 0.5 - 15) / 8.8
            if dx * dx + dy * dy <= 1.0 and inner_dx * inner_dx + inner_dy * inner_dy > 1.0:
                s = dx * 0.7 + dy * 0.7
                g[y][x] = "i" if s < -0.5 else "P" if s > 0.3 else "p"
    rect(g, 10, 7, 12, 2, "l")  # silver fringe under the hood
    put(g, [(16, 4), (15, 5), (16, 5), (17, 5)], "y")  # the hood's star
    return g


def merchant():
    g = grid()
    shoulders(g, ("q", "o", "O"), trim="n")
    face(g, brow="H", mouth="S")
    # moustache
    put(g, [(12, 19), (13, 19), (14, 19), (15, 19), (16, 19), (17, 19), (18, 19), (19, 19),
            (12, 20), (19, 20)], "h")
    # round hat with a brim
    ellipse(g, 16, 6, 7.0, 4.5, ("q", "o", "O"), y0=0, y1=8)
    rect(g, 6, 8, 20, 2, "O")
    rect(g, 7, 8, 18, 1, "o")
    put(g, [(x, 6) for x in range(10, 22)], "y")  # hat band
    return g


def goddess():
    g = grid()
    ellipse(g, 16, 13, 13.5, 13.0, ("z", "y", "Y"), y0=0, y1=24)  # halo
    for y in range(N):
        for x in range(N):
            dx, dy = (x + 0.5 - 16) / 11.0, (y + 0.5 - 13) / 10.5
            if dx * dx + dy * dy <= 1.0 and g[y][x] in "zyY":
                g[y][x] = "."
    shoulders(g, ("w", "w", "W"), trim="y")
    face(g, brow="Y")
    ellipse(g, 16, 9, 8.6, 5.8, ("z", "y", "Y"), y0=3, y1=12)
    rect(g, 7, 10, 3, 12, "y")
    rect(g, 22, 10, 3, 12, "Y")
    put(g, [(15, 5), (16, 5), (16, 4), (17, 5)], "x")  # circlet gem
    return g


def rows(g):
    return ["".join(r) for r in outline(g)]


def mark(lines):
    return {"rows": lines, "pivot": [0.5, 0.0]}


def box_shapes(w, h):
    """The dialogue frame: outline, gold rim with a light top edge, a deep blue panel in three
    tones and rivets at the corners."""
    return [
        {"rect": [0, 0, w, h], "color": "k"},
        {"rect": [1, 1, w - 2, h - 2], "color": "Y"},
        {"rect": [1, 1, w - 2, 1], "color": "z"},
        {"rect": [2, 2, w - 4, h - 4], "color": "y"},
        {"rect": [3, 3, w - 6, h - 6], "color": "k"},
        {"rect": [4, 4, w - 8, h - 8], "color": "B"},
        {"rect": [4, 4, w - 8, 2], "color": "b"},
        {"rect": [4, h - 7, w - 8, 3], "color": "#1c3660"},
        {"circle": [3.5, 3.5, 1.6], "color": "z"},
        {"circle": [w - 3.5, 3.5, 1.6], "color": "z"},
        {"circle": [3.5, h - 3.5, 1.6], "color": "Y"},
        {"circle": [w - 3.5, h - 3.5, 1.6], "color": "Y"},
    ]


def main():
    sprites = {}
    for name, fn in (("hero", hero), ("elder", elder), ("smith", smith), ("sage", sage),
                     ("merchant", merchant), ("goddess", goddess)):
        sprites["portraits/" + name] = {"rows": rows(fn())}
    sprites["dialogue/box"] = {"size": [240, 44], "shapes": box_shapes(240, 44)}
    sprites["dialogue/portrait_frame"] = {"size": [36, 36], "shapes": [
        {"rect": [0, 0, 36, 36], "color": "k"},
        {"rect": [1, 1, 34, 34], "color": "Y"},
        {"rect": [1, 1, 34, 1], "color": "z"},
        {"rect": [2, 2, 32, 32], "color": "k"},
        {"rect": [3, 3, 30, 30], "color": "#2c2440"},
        {"rect": [3, 3, 30, 12], "color": "#3a3256"},
        {"rect": [3, 3, 30, 4], "color": "#463d66"},
    ]}
    sprites["dialogue/name_plate"] = {"size": [72, 12], "shapes": [
        {"rect": [0, 0, 72, 12], "color": "k"},
        {"rect": [1, 1, 70, 10], "color": "O"},
        {"rect": [1, 1, 70, 1], "color": "q"},
        {"rect": [2, 2, 68, 7], "color": "o"},
        {"rect": [2, 9, 68, 1], "color": "O"},
    ]}
    # The navigation button in its usual look; the UI tints it for hover, press and unusable.
    sprites["dialogue/nav"] = {"size": [20, 16], "shapes": [
        {"rect": [0, 0, 20, 16], "color": "k"},
        {"rect": [1, 1, 18, 14], "color": "Y"},
        {"rect": [1, 1, 18, 1], "color": "z"},
        {"rect": [2, 2, 16, 11], "color": "y"},
        {"rect": [2, 13, 16, 1], "color": "Y"},
    ]}
    sprites["story/mark_exclamation"] = mark([
        "..kkk..", ".kzzyk.", ".kzyyk.", ".kzyyk.", ".kyyYk.", "..kyYk.", "..kyk..", "..kkk..",
        "..kkk..", ".kyyYk.", "..kkk.."])
    sprites["story/mark_interrogation"] = mark([
        ".kkkkk.", "kzzyyYk", "kzkkkYk", ".k..kYk", "...kyYk", "..kyYk.", "..kyk..", "..kkk..",
        "..kkk..", ".kyyYk.", "..kkk.."])
    sprites["story/mark_ellipsis"] = mark([
        "kkk.kkk.kkk", "kzk.kyk.kYk", "kkk.kkk.kkk"])
    doc = {"format": 1, "pixelsPerUnit": 16, "palette": PALETTE, "sprites": sprites}
    text = "// Generated by scripts/art/dialogue_art.py: portraits, the dialogue box, the story marks.\n"
    text += json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    with open("data/art/dialogue.json", "w", encoding="utf-8") as f:
        f.write(text)
    for k, v in sprites.items():
        if k.startswith("portraits/"):
            print(k)
            print("\n".join(v["rows"]))


if __name__ == "__main__":
    main()
