#!/usr/bin/env python3
"""Writes the art of the three slimes (melee, ball spitter, jumper), their slime
ball and the Slime King, as pixel sheets. Each frame is painted from a few parts (a glossy dome
squashed and stretched per pose, eyes, mouth, legs, the king's crown), shaded from the upper left
with three tones and a shine, then outlined in the slime's own darkest hue.
Each goes to its foe's folder, data/characters/enemies/<name>/art.json. Run by scripts/generate."""
import json
import math

BANDS = 8  # frames per band of a sheet
OUT = "data/characters/enemies/%s/art.json"


class Canvas:
    """A cell of w x h pixels; y counts up from the bottom row."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [["." for _ in range(w)] for _ in range(h)]
        self.body = [[False] * w for _ in range(h)]

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def put(self, x, y, c, body=True):
        if self.inside(x, y):
            self.px[self.h - 1 - y][x] = c
            if body:
                self.body[self.h - 1 - y][x] = True

    def get(self, x, y):
        return self.px[self.h - 1 - y][x] if self.inside(x, y) else "."

    def solid(self, x, y):
        return self.inside(x, y) and self.body[self.h - 1 - y][x]

    def outline(self, k):
        marks = []
        for y in range(self.h):
            for x in range(self.w):
                if self.solid(x, y):
                    continue
                if any(self.solid(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    marks.append((x, y))
        for x, y in marks:
            self.put(x, y, k, body=False)

    def rows(self):
        return ["".join(r) for r in self.px]


def dome(cv, cx, base, w, h, tones, lean=0.0, bottom=4.0, top=2.2, shine=True, bubbles=(), dither=1):
    """A slime body: a rounded top, a flat spreading bottom on row `base`, leaning forward by
    `lean` (pixels at the top). tones: (light, base, shadow, deep)."""
    light, mid, shadow, deep = tones
    rx, ry = w / 2.0, h / 2.0
    cy = base + ry
    for y in range(int(base), int(base + h) + 1):
        for x in range(cv.w):
            dy = (y + 0.5 - cy) / ry
            shift = lean * max(0.0, (y + 0.5 - base) / h)
            dx = (x + 0.5 - cx - shift) / rx
            p = top if dy > 0 else bottom
            if abs(dx) ** 2.0 + abs(dy) ** p > 1.0:
                continue
            lit = -0.6 * dx + 0.8 * dy
            # a checker where two tones meet, and a few specks, so no band reads as one flat colour
            checker = (x + y) % 2 == 0
            if abs(lit - 0.45) < 0.06 * dither:
                lit += 0.1 if checker else -0.1
            elif abs(lit + 0.35) < 0.06 * dither:
                lit += 0.1 if checker else -0.1
            speck = (x * 7 + y * 13) % 29 == 0
            if y <= base + 0:
                c = deep
            elif lit > 0.45:
                c = light
            elif lit > -0.35:
                c = shadow if speck else mid
            else:
                c = deep if speck and dither > 1 else shadow
            cv.put(x, y, c)
    for bx, by in bubbles:
        x, y = round(cx + bx * rx), round(base + by * h)
        if cv.solid(x, y):
            cv.put(x, y, shadow)
            if cv.solid(x + 1, y + 1):
                cv.put(x + 1, y + 1, mid)
    if shine:
        # a curved glint on the upper left and a dot under it
        sx = round(cx + lean * 0.6 - rx * 0.45)
        sy = round(base + h * 0.78)
        arc = max(2, round(w / 10))
        pts = [(sx - 1, sy - 1)] + [(sx + i, sy + (1 if i > 0 else 0)) for i in range(arc)]
        pts += [(sx - 1, sy - 2)] if arc > 3 else []
        pts += [(sx - 2, sy - 3 - arc // 3)]
        for x, y in pts:
            if cv.solid(x, y):
                cv.put(x, y, "e")
    return cy


def eyes(cv, cx, y, gap, size, style, look=1):
    """Two eyes facing right: style open, shut (a hit), wide, angry, dead (crosses)."""
    ew, eh = size
    for ex in (cx - gap // 2 - ew + 1, cx + gap // 2 + 1):
        if style == "shut":
            for i in range(ew + 1):
                cv.put(ex + i, y + (1 if i in (0, ew) else 0), "k")
            continue
        if style == "dead":
            for i in range(ew + 1):
                cv.put(ex + i, y + i, "k")
                cv.put(ex + i, y + ew - i, "k")
            continue
        big = ew >= 5
        corners = {(0, 0), (ew - 1, 0), (0, eh - 1), (ew - 1, eh - 1)} if big else set()
        for i in range(ew):
            for j in range(eh):
                if (i, j) not in corners:
                    cv.put(ex + i, y + j, "w")
        if big:  # a dark rim around the white, so the eye reads on the light side of the body
            for i in range(-1, ew + 1):
                for j in range(-1, eh + 1):
                    inner = 0 <= i < ew and 0 <= j < eh and (i, j) not in corners
                    if not inner and any(0 <= i + a < ew and 0 <= j + b < eh and (i + a, j + b) not in corners
                                         for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                        cv.put(ex + i, y + j, "k")
        pw = 3 if big else (2 if ew > 2 else 1)
        px = ex + ew - pw if look > 0 else ex
        ph = eh - 1 if style != "wide" else max(1, eh - 2)
        if big:
            ph = eh - 2 if style != "wide" else eh - 4
        for i in range(pw):
            for j in range(ph):
                if (px - ex + i, j) not in corners:
                    cv.put(px + i, y + j + (1 if big else 0), "p")
        if ew > 2:
            cv.put(px, y + ph - (0 if big else 1), "x")
        if style == "angry":
            for i in range(ew + 1):
                cv.put(ex - 1 + i, y + eh + (i if ex > cx else ew - i) // 2, "k")


def mouth(cv, x, y, w, h, teeth=False):
    """A mouth, drawn only where the body is (a lunge must not bite past its own outline)."""
    def put(px, py, c):
        if cv.solid(px, py) and cv.solid(px + 1, py) and cv.solid(px, py - 1):
            cv.put(px, py, c)
    for i in range(w):
        for j in range(h):
            put(x + i, y + j, "m")
    for i in range(w):
        put(x + i, y + h - 1, "k" if not teeth or i % 2 else "w")
        if teeth and h > 2 and i % 2 == 0:
            put(x + i, y, "w")


def ball_in(cv, x, y, r, tones):
    light, mid, shadow, _ = tones
    span = int(math.ceil(r))
    for yy in range(y - span, y + span + 1):
        for xx in range(x - span, x + span + 1):
            d = math.hypot(xx - x, yy - y)
            if d <= r + 0.2:
                lit = -(xx - x) + (yy - y)
                cv.put(xx, yy, light if lit > r * 0.6 else shadow if lit < -r * 0.6 else mid)


def puddle(cv, cx, w, tones, drops=()):
    light, mid, shadow, deep = tones
    for x in range(round(cx - w / 2), round(cx + w / 2) + 1):
        t = abs(x + 0.5 - cx) / (w / 2.0)
        top = 2 if t < 0.55 else 1
        for y in range(top + 1):
            cv.put(x, y, deep if y == 0 else (light if y == top and x < cx else mid))
    for dx, dy, r in drops:
        ball_in(cv, round(cx + dx), dy, r, tones)


def sheet(frames, cw, ch, palette, pivot=(0.5, 0.0)):
    names = [n for n, _ in frames]
    bands = []
    for i in range(0, len(frames), BANDS):
        chunk = [cv.rows() for _, cv in frames[i:i + BANDS]]
        while len(chunk) < BANDS and len(frames) > BANDS:
            chunk.append(["." * cw] * ch)
        bands.append([" ".join(parts) for parts in zip(*chunk)])
    rows = []
    for b, band in enumerate(bands):
        if b:
            rows.append(" " * len(band[0]))
        rows += band
    return {"cell": [cw, ch], "gap": 1, "pivot": list(pivot), "palette": palette, "frames": names, "rows": rows}


# ---- the slimes --------------------------------------------------------------------------------

TONES = ("L", "g", "d", "D")


def small_slime(kind, pose, t, name):
    """One frame of a small slime: kind melee, spitter or jumper; pose and phase t."""
    cw, ch = {"melee": (30, 24), "spitter": (28, 28), "jumper": (24, 34)}[kind]
    cv = Canvas(cw, ch)
    cx = cw / 2.0
    w, h = {"melee": (24, 15), "spitter": (20, 19), "jumper": (16, 15)}[kind]
    base, lean, eye, mo = 0, 0.0, "open", None
    legs = 7 if kind == "jumper" else 0
    bub = {"melee": ((-0.3, 0.35), (0.2, 0.25)), "spitter": ((-0.25, 0.3), (0.3, 0.55), (0.0, 0.15)),
           "jumper": ((-0.2, 0.4),)}[kind]
    if pose == "idle":
        w, h = w + (2 if t else 0), h - (1 if t else 0)
    elif pose == "walk":
        sq = [0, 2, 0, -1][t]
        w, h, lean = w + sq, h - sq, [1.5, 3.0, 1.0, -0.5][t]
        cx += [0, 1, 1, 0][t]
        if kind == "jumper":
            legs = [7, 5, 7, 8][t]
    elif pose == "atk":  # melee bite: wind-up, lunge, recovery
        w, h, lean = [(w - 3, h + 2, -2.0), (w + 4, h - 3, 5.0), (w + 1, h, 1.0)][t]
        cx += [-2, 3, 1][t]
        eye = ["angry", "angry", "open"][t]
        mo = [None, "bite", "small"][t]
    elif pose == "spit":  # inhale, spit, recoil
        w, h, lean = [(w + 3, h + 1, -1.5), (w - 2, h + 2, 3.0), (w + 2, h - 2, -1.0)][t]
        eye = ["wide", "angry", "open"][t]
        mo = ["puff", "spit", "small"][t]
    elif pose == "jump":  # crouch, take-off, flight, fall, landing
        legs = [3, 9, 4, 9, 2][t]
        w, h, lean = [(w + 4, h - 4, -1.0), (w - 4, h + 4, 2.0), (w + 1, h - 1, 2.5), (w - 2, h + 2, 1.0),
                      (w + 6, h - 5, 0.0)][t]
        base = [0, 0, 6, 3, 0][t]
        eye = ["angry", "wide", "angry", "open", "shut"][t]
        mo = [None, "small", "bite", None, None][t]
    elif pose == "hit":
        w, h, lean = [(w + 4, h - 3, -3.0), (w + 1, h - 1, -1.0)][t]
        cx -= [2, 1][t]
        eye = "shut"
    if kind == "jumper" and pose != "die":
        leg_tones = ("j", "J", "d")
        for lx in (cx - w * 0.25, cx + w * 0.25):
            for y in range(base, base + legs):
                zig = 1 if (y // 2) % 2 else 0
                x = round(lx + zig - 0.5)
                cv.put(x, y, leg_tones[y % 2])
                cv.put(x + 1, y, leg_tones[2] if y % 2 else leg_tones[1])
            cv.put(round(lx - 1.5), base, "d")
            cv.put(round(lx + 1.5), base, "d")
        base += legs
    if pose == "die":
        if t == 0:
            dome(cv, cx, 0, w + 6, h - 5, TONES, bubbles=bub)
            eyes(cv, round(cx), max(2, h // 3), 4, (2, 3), "dead")
        elif t == 1:
            dome(cv, cx, 0, w + 10, max(5, h // 3), TONES, shine=False)
            ball_in(cv, round(cx - w / 2 - 2), 6, 1, TONES)
            ball_in(cv, round(cx + w / 2 + 1), 8, 1, TONES)
            ball_in(cv, round(cx + 2), h // 3 + 4, 1, TONES)
        else:
            puddle(cv, cx, min(cw - 3, w + 12), TONES, drops=((-w / 2 - 3, 1, 0.6), (w / 2 + 3, 1, 0.6)))
        cv.outline("k")
        return name, cv
    top = dome(cv, cx, base, w, h, TONES, lean=lean, bubbles=bub)
    ey = round(base + h * 0.5)
    ex = round(cx + lean * 0.5 + w * 0.1)
    esize = (3, 4) if kind != "jumper" else (2, 3)
    eyes(cv, ex, ey, 4 if kind != "jumper" else 3, esize, eye)
    mx = round(cx + lean * 0.4 + w * 0.25)
    my = round(base + h * 0.25)
    if mo == "bite":
        mouth(cv, mx - 4, my - 1, 7, 3, teeth=True)
    elif mo == "small":
        mouth(cv, mx, my, 2, 1)
    elif mo == "puff":
        mouth(cv, mx + 1, my, 3, 2)
    elif mo == "spit":
        mouth(cv, mx + 1, my - 1, 4, 4)
        ball_in(cv, mx + 5, my + 1, 2, ("B", "b", "c", "c"))
    cv.outline("k")
    del top
    return name, cv


SLIME_POSES = {
    "melee": [("idle", 2), ("walk", 4), ("atk", 3), ("hit", 2), ("die", 3)],
    "spitter": [("idle", 2), ("walk", 4), ("spit", 3), ("hit", 2), ("die", 3)],
    "jumper": [("idle", 2), ("walk", 4), ("jump", 5), ("hit", 2), ("die", 3)],
}

PALETTES = {
    # k outline, L light, g base, d shadow, D ground contact, e shine, w/p/x eyes, m mouth
    "melee": {"k": "#123018", "L": "#b6f27a", "g": "#5fc23e", "d": "#2f7f2c", "D": "#1f5a22", "e": "#f4ffe6",
              "w": "#f8f8f0", "p": "#1a1420", "x": "#ffffff", "m": "#4a1420"},
    "spitter": {"k": "#24103a", "L": "#e2a6ff", "g": "#a456e0", "d": "#6a2ca4", "D": "#4a1c78", "e": "#fbeaff",
                "w": "#f8f4ff", "p": "#1a1020", "x": "#ffffff", "m": "#3a0c28", "B": "#ffc6f4", "b": "#ff7ad8",
                "c": "#c2369c"},
    "jumper": {"k": "#3a1606", "L": "#ffd08a", "g": "#f28a2a", "d": "#b8521a", "D": "#7e3410", "e": "#fff6e0",
               "w": "#fffaf0", "p": "#1a1010", "x": "#ffffff", "m": "#4a1008", "j": "#ffe070", "J": "#c89a28"},
}


def slime_sheet(kind):
    frames = []
    for pose, n in SLIME_POSES[kind]:
        for t in range(n):
            frames.append(small_slime(kind, pose, t, "slimes/%s/%s_%d" % (kind, pose, t)))
    cw, ch = frames[0][1].w, frames[0][1].h
    return sheet(frames, cw, ch, PALETTES[kind])


def ball_sheet(name, r, palette):
    frames = []
    for t in range(4):
        cv = Canvas(2 * r + 6, 2 * r + 4)
        cx, cy = r + 3, r + 2
        sx, sy = [(1.0, 1.0), (1.15, 0.85), (1.0, 1.0), (0.88, 1.12)][t]
        for y in range(cv.h):
            for x in range(cv.w):
                dx, dy = (x + 0.5 - cx) / (r * sx), (y + 0.5 - cy) / (r * sy)
                if dx * dx + dy * dy <= 1.0:
                    lit = -0.6 * dx + 0.8 * dy
                    cv.put(x, y, "L" if lit > 0.4 else "d" if lit < -0.45 else "g")
        cv.put(round(cx - r * 0.4), round(cy + r * 0.4), "e")
        cv.put(round(cx - r * 0.4) + 1, round(cy + r * 0.5), "e")
        # a trailing drip behind the ball (it is drawn flying right; the left flight is mirrored)
        cv.put(round(cx - r * sx) - 1 - t % 2, round(cy - 1), "d")
        cv.outline("k")
        frames.append(("%s_%d" % (name, t), cv))
    return sheet(frames, frames[0][1].w, frames[0][1].h, palette, pivot=(0.5, 0.5))


# ---- the Slime King ----------------------------------------------------------------------------

KING_TONES = ("L", "g", "d", "D")
KING_PALETTE = {"k": "#0c2426", "L": "#7ef0c0", "g": "#2fb08a", "d": "#1a7464", "D": "#0f4a44", "e": "#eafff6",
                "w": "#fbfff4", "p": "#140c18", "x": "#ffffff", "m": "#3c0a1c", "t": "#f0f0e0",
                "Y": "#fff08a", "y": "#f2c230", "u": "#a8741a", "r": "#ff3a5a", "R": "#ffb0c0", "b": "#3a7cff",
                "B": "#c4e0ff", "c": "#8fe8ff", "C": "#d8fff0"}
KCW, KCH = 100, 104


def crown(cv, cx, y, w, tilt=0, fallen=False):
    """The king's crown: a gold band with five points and three gems, `tilt` pixels of lean."""
    band = 5
    x0 = round(cx - w / 2)
    for i in range(w):
        off = round(tilt * (i - w / 2) / w)
        for j in range(band):
            c = "Y" if j == band - 1 else "y" if j > 0 else "u"
            cv.put(x0 + i, y + j + off, c)
        spikes = [0, w // 4, w // 2, 3 * w // 4, w - 1]
        for k, s in enumerate(spikes):
            if abs(i - s) <= 1:
                height = 6 if k == 2 else 4
                for j in range(height - abs(i - s) * 2):
                    cv.put(x0 + i, y + band + j + off, "Y" if i <= s else "y")
    for k, gx in enumerate((w // 4, w // 2, 3 * w // 4)):
        off = round(tilt * (gx - w / 2) / w)
        gem = "r" if k != 1 else "b"
        lite = "R" if k != 1 else "B"
        cv.put(x0 + gx, y + 2 + off, gem)
        cv.put(x0 + gx + 1, y + 2 + off, gem)
        cv.put(x0 + gx, y + 3 + off, lite)
        cv.put(x0 + gx + 1, y + 3 + off, gem)
    if fallen:
        return


def king_face(cv, cx, y, w, style, mouth_style=None, look=1):
    gap = max(6, w // 8)
    eyes(cv, round(cx + w * 0.08), y, gap, (6, 8), style, look)
    # heavy brows
    if style in ("open", "angry", "wide"):
        for side in (-1, 1):
            bx = round(cx + w * 0.08 + side * (gap // 2 + 3)) - (5 if side < 0 else 0)
            for i in range(7):
                dip = (i if side < 0 else 6 - i) // 3 if style == "angry" else 0
                cv.put(bx + i, y + 10 - dip, "k")
                cv.put(bx + i, y + 11 - dip, "k")
    mx, my = round(cx + w * 0.1), y - 9
    if mouth_style == "roar":
        mouth(cv, mx - 6, my - 4, 14, 7, teeth=True)
    elif mouth_style == "spit":
        for i in range(10):
            for j in range(8):
                if (i - 4.5) ** 2 / 25 + (j - 3.5) ** 2 / 16 <= 1:
                    cv.put(mx + 2 + i, my - 3 + j, "m")
    elif mouth_style == "grin":
        for i in range(12):
            cv.put(mx - 5 + i, my + (1 if i in (0, 11) else 0), "k")
            if 1 < i < 10 and i % 2 == 0:
                cv.put(mx - 5 + i, my - 1, "t")
    elif mouth_style == "frown":
        for i in range(10):
            cv.put(mx - 4 + i, my - (1 if i in (0, 9) else 0), "k")


def king(pose, t):
    cv = Canvas(KCW, KCH)
    cx, base, w, h, lean = KCW / 2.0 - 4, 0, 76, 56, 0.0
    eye, mo, tilt, spit = "open", "grin", 0, None
    bub = ((-0.35, 0.3), (0.25, 0.2), (-0.1, 0.55), (0.4, 0.45), (0.0, 0.12), (-0.5, 0.12))
    if pose == "idle":
        w, h = (76, 56) if t == 0 else (79, 54)
    elif pose == "walk":
        sq = [0, 3, 0, -2][t]
        w, h, lean = 76 + sq, 56 - sq, [3.0, 6.0, 2.0, -1.0][t]
        cx += [0, 2, 2, 0][t]
        tilt = [1, 2, 0, -1][t]
    elif pose == "slam":  # rise, top, slam, shockwave recovery
        w, h, lean = [(68, 64, -3.0), (62, 72, -1.0), (90, 40, 6.0), (84, 46, 3.0)][t]
        eye = ["angry", "angry", "shut", "angry"][t]
        mo = ["frown", "roar", "roar", "grin"][t]
        tilt = [-2, -3, 2, 1][t]
    elif pose == "leap":  # crouch, lift-off, airborne, crash, shockwave
        w, h, lean = [(86, 44, -2.0), (64, 66, 4.0), (70, 54, 5.0), (94, 36, 4.0), (82, 48, 1.0)][t]
        base = [0, 8, 30, 0, 0][t]
        eye = ["angry", "wide", "angry", "shut", "angry"][t]
        mo = ["frown", "roar", "roar", "roar", "grin"][t]
        tilt = [0, -3, -4, 3, 1][t]
    elif pose == "spit":  # swell, spit, spit again, recover
        w, h, lean = [(84, 60, -3.0), (70, 58, 7.0), (74, 56, 6.0), (78, 55, 1.0)][t]
        eye = ["wide", "angry", "angry", "open"][t]
        mo = ["frown", "spit", "spit", "grin"][t]
        spit = [None, 4, 3, None][t]
        tilt = [-2, 2, 1, 0][t]
    elif pose == "hit":
        w, h, lean = [(84, 48, -6.0), (80, 53, -3.0)][t]
        cx -= [3, 1][t]
        eye, mo, tilt = "shut", "frown", [-5, -2][t]
    if pose == "die":
        if t == 0:
            dome(cv, cx, 0, 84, 46, KING_TONES, lean=-2, bubbles=bub)
            king_face(cv, cx, 22, 84, "dead", "frown")
            crown(cv, cx - 6, 44, 30, tilt=-6)
        elif t == 1:
            dome(cv, cx, 0, 92, 26, KING_TONES, shine=True, bubbles=bub[:3])
            king_face(cv, cx, 11, 92, "dead")
            crown(cv, cx - 26, 26, 28, tilt=-10)
        elif t == 2:
            dome(cv, cx, 0, 96, 12, KING_TONES, shine=False)
            for dx, dy, r in ((-40, 16, 2), (36, 20, 2), (10, 24, 1), (-18, 20, 1)):
                ball_in(cv, round(cx + dx), dy, r, KING_TONES)
            crown(cv, cx - 32, 8, 26, tilt=-8)
        else:
            puddle(cv, cx, 98, KING_TONES, drops=((-47, 1, 1.0), (46, 2, 1.0), (30, 4, 0.6)))
            crown(cv, cx - 30, 2, 26, tilt=-4)
        cv.outline("k")
        return cv
    dome(cv, cx, base, w, h, KING_TONES, lean=lean, bubbles=bub, top=2.0, bottom=5.0, dither=2)
    fy = round(base + h * 0.52)
    king_face(cv, cx + lean * 0.5, fy, w, eye, mo)
    crown(cv, cx + lean * 0.9 - 2, base + h - 3, 34, tilt=tilt)
    if spit:
        mx, my = round(cx + lean * 0.5 + w * 0.1) + 12, fy - 8
        ball_in(cv, mx + spit, my, spit, ("C", "c", "g", "g"))
    if (pose == "slam" and t == 3) or (pose == "leap" and t in (3, 4)):
        # the shockwave of the landing, rolling out along the ground
        room = min(cx, KCW - 1 - cx) - 2
        for side in (-1, 1):
            for k in range(3):
                x = round(cx + side * min(w / 2 - 2 + k * 3, room - (2 - k) * 2))
                for y in range(0, 5 - k):
                    for dx in (0, side):
                        cv.put(x + dx, y + (1 if dx else 0), "C" if y == 0 else "c")
    cv.outline("k")
    return cv


KING_POSES = [("idle", 2), ("walk", 4), ("slam", 4), ("leap", 5), ("spit", 4), ("hit", 2), ("die", 4)]


def king_sheet():
    frames = []
    for pose, n in KING_POSES:
        for t in range(n):
            frames.append(("slimes/king/%s_%d" % (pose, t), king(pose, t)))
    return sheet(frames, KCW, KCH, KING_PALETTE)


def splash(base, light, core):
    """A splash of slime: a soft ring of drops around a bright core (an effect, so shapes)."""
    shapes = [{"circle": [12, 12, 11], "color": base + "40"}, {"circle": [12, 12, 7], "color": light + "90"},
              {"circle": [12, 12, 3.5], "color": core + "d0"}]
    for a in range(0, 360, 45):
        x, y = 12 + 9 * math.cos(math.radians(a + 20)), 12 + 9 * math.sin(math.radians(a + 20))
        shapes.append({"circle": [round(x, 1), round(y, 1), 1.8 if a % 90 else 2.4], "color": light + "e0"})
    return {"size": [24, 24], "pivot": [0.5, 0.5], "shapes": shapes}


def main():
    # Each slime's pictures in its own folder, beside its template and controller.
    files = {
        "slime": ("// The melee slime, painted by tools/generate/slimes_art.py: a glossy green dome, wide and low,\n"
                  "// squashed and stretched for every pose, lit from the upper left, outlined in its darkest hue.\n",
                  {"slimes/melee": slime_sheet("melee")}, {}),
        "slime_shooter": ("// The ball spitter, painted by tools/generate/slimes_art.py: a violet dome with a mouth that\n"
                          "// spits, its slime ball and the splash the ball bursts into.\n",
                          {"slimes/spitter": slime_sheet("spitter"),
                           "slimes/ball": ball_sheet("slimes/ball", 4, {"k": "#2c0a24", "L": "#ffc6f4", "g": "#ff7ad8",
                                                                        "d": "#c2369c", "e": "#ffffff"})},
                          {"slimes/splash": splash("#ff7ad8", "#ffc6f4", "#ffffff")}),
        "slime_jumper": ("// The jumper, painted by tools/generate/slimes_art.py: an orange dome on springy legs.\n",
                         {"slimes/jumper": slime_sheet("jumper")}, {}),
        "slime_king": ("// The Slime King, painted by tools/generate/slimes_art.py: a great teal dome with a crown, a\n"
                       "// slam, a leap and a spit; its ball and the splash the ball bursts into.\n",
                       {"slimes/king_ball": ball_sheet("slimes/king_ball", 6, {"k": "#0c2426", "L": "#d8fff0",
                                                                               "g": "#8fe8c8", "d": "#2fb08a",
                                                                               "e": "#ffffff"}),
                        "slimes/king": king_sheet()},
                       {"slimes/king_splash": splash("#2fb08a", "#8fe8c8", "#eafff6")}),
    }
    for foe, (head, sheets, sprites) in files.items():
        doc = {"format": 1, "pixelsPerUnit": 16, "palette": {"k": "#101018"}, "sheets": sheets}
        if sprites:
            doc["sprites"] = sprites
        with open(OUT % foe, "w") as f:
            f.write(head + json.dumps(doc, indent=1) + "\n")


if __name__ == "__main__":
    main()
