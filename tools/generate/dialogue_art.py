#!/usr/bin/env python3
"""Writes data/art/dialogue.json: the villagers' portraits as pixel sheets and the story marks. The portraits are painted from a few parts (head, hair, clothes) on a 32 x 32 grid,
shaded from the upper left and outlined, then written out as rows of palette keys.
Run from the repository root: tools/generate/dialogue_art.py"""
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
    "o": "#c2493f", "O": "#8e2f34", "q": "#e07a5a",  # red hair
    "n": "#7a5030", "N": "#4e3220", "u": "#a0703f",  # leather
    "v": "#3f8a80", "V": "#2b5f5c", "f": "#72bca6",  # teal cloth
    "a": "#4f8a4a", "A": "#2f5a32", "d": "#86bd6c",  # green cloth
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
    shoulders(g, ("d", "a", "A"))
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
    # Oren: a pointed violet hat with a gold star, a long white beard, a violet robe.
    g = grid()
    shoulders(g, ("i", "p", "P"), trim="y")
    face(g, brow="l")
    # beard from the cheeks down over the chest
    ellipse(g, 16, 23, 7.5, 7.5, ("x", "l", "g"), y0=17)
    put(g, [(14, 20), (15, 20), (16, 20), (17, 20)], "G")  # the mouth under the moustache
    rect(g, 9, 13, 2, 6, "l")
    rect(g, 21, 13, 2, 6, "g")
    # the hat: a wide brim and a cone leaning back
    rect(g, 6, 10, 20, 2, "P")
    rect(g, 7, 10, 18, 1, "p")
    for y in range(0, 10):
        half = 1 + (y * 7) // 9
        cx = 17 - y // 4
        for x in range(cx - half, cx + half + 1):
            g[y][x] = "i" if x < cx - half + 2 else "P" if x > cx + half - 2 else "p"
    put(g, [(15, 6), (14, 7), (15, 7), (16, 7), (15, 8)], "y")  # the star
    return g


def merchant():
    # Pip: red hair with a braid over the shoulder, a teal dress and a white apron.
    g = grid()
    shoulders(g, ("f", "v", "V"))
    rect(g, 12, 25, 8, 7, "W")  # apron bib
    rect(g, 13, 26, 6, 6, "w")
    put(g, [(11, 24), (20, 24)], "w")  # apron straps
    face(g, brow="O")
    ellipse(g, 16, 9, 8.4, 5.6, ("q", "o", "O"), y0=3, y1=12)
    rect(g, 8, 10, 2, 6, "o")
    rect(g, 22, 10, 3, 5, "O")
    put(g, [(12, 11), (13, 11), (19, 11), (20, 12)], "o")  # fringe
    for y in range(14, 27):  # the braid
        g[y][23 + (y % 2)] = "o" if y % 3 else "O"
        g[y][24 - (y % 2)] = "O"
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


def narrator():
    """The storyteller's open book, a rune glowing over its pages."""
    g = grid()
    rect(g, 3, 20, 26, 6, "n")  # cover under the pages
    rect(g, 3, 25, 26, 2, "N")
    for x in range(4, 28):  # the pages rise from the spine to the outer edges
        lift = abs(x + 0.5 - 16) // 4
        top = int(14 - lift)
        for y in range(top, 24):
            near_spine = abs(x + 0.5 - 16) < 2
            g[y][x] = "W" if near_spine or y >= 22 else "w"
    for y in range(13, 24):
        g[y][16] = "G"  # the spine
    for row, (x0, x1) in enumerate(((6, 13), (6, 14), (6, 12), (6, 13))):
        rect(g, x0, 16 + 2 * row, x1 - x0, 1, "g")  # lines of writing, left page
        rect(g, 32 - x1, 16 + 2 * row, x1 - x0, 1, "g")  # and right page
    ellipse(g, 16, 7.5, 5.0, 5.0, ("z", "z", "y"), y0=2, y1=13)  # the rune's glow
    put(g, [(16, 4), (16, 5), (16, 6), (16, 7), (16, 8), (16, 9), (16, 10), (14, 6), (15, 7),
            (17, 7), (18, 6), (14, 9), (18, 9)], "Y")
    put(g, [(8, 5), (24, 8)], "z")  # sparks
    return g


def rows(g):
    return ["".join(r) for r in outline(g)]


def mark(lines):
    return {"rows": lines, "pivot": [0.5, 0.0]}


def main():
    sprites = {}
    for name, fn in (("hero", hero), ("elder", elder), ("smith", smith), ("sage", sage),
                     ("merchant", merchant), ("goddess", goddess), ("narrator", narrator)):
        sprites["portraits/" + name] = {"rows": rows(fn())}
    sprites["story/mark_exclamation"] = mark([
        "..kkk..", ".kzzyk.", ".kzyyk.", ".kzyyk.", ".kyyYk.", "..kyYk.", "..kyk..", "..kkk..",
        "..kkk..", ".kyyYk.", "..kkk.."])
    sprites["story/mark_interrogation"] = mark([
        ".kkkkk.", "kzzyyYk", "kzkkkYk", ".k..kYk", "...kyYk", "..kyYk.", "..kyk..", "..kkk..",
        "..kkk..", ".kyyYk.", "..kkk.."])
    sprites["story/mark_ellipsis"] = mark([
        "kkk.kkk.kkk", "kzk.kyk.kYk", "kkk.kkk.kkk"])
    doc = {"format": 1, "pixelsPerUnit": 16, "palette": PALETTE, "sprites": sprites}
    text = "// Generated by tools/generate/dialogue_art.py: portraits and the story marks.\n"
    text += json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    with open("data/art/dialogue.json", "w", encoding="utf-8") as f:
        f.write(text)
    for k, v in sprites.items():
        if k.startswith("portraits/"):
            print(k)
            print("\n".join(v["rows"]))


if __name__ == "__main__":
    main()
