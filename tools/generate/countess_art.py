#!/usr/bin/env python3
"""Writes data/characters/enemies/countess/art.json: the Undead Countess, realm 1's boss, and what she casts.

She is painted pose by pose from a few parts (flared gown with a red front panel, laced bodice,
the high fan collar, pale head with black hair up in a bun, sleeves with clawed hands) on a
56 x 76 grid, feet on the bottom row. Each part is a material; a shading pass lights every
material from the upper left (a light run on the left and top edges, a shadow run on the right
and bottom), an outline pass rings everything in the darkest tone, and the details (eyes, lips,
trim, glow) go on last. The mist form is a cloud of overlapping puffs with the same passes.
The blood bullet and the blood light are small sheets; their glows are shapes.
Run from the repository root: tools/generate/countess_art.py"""
import json
import math
import random

W, H = 56, 76
CX = 25  # her middle; she faces right, so the blows reach to the right

PALETTE = {
    "k": "#1a0a12",  # outline
    "S": "#fbf4f6", "s": "#dccfd9", "z": "#a592a8",  # pale skin: light, base, shadow
    "R": "#e0374c", "r": "#9c1830", "q": "#5c0b1e",  # deep red: light, base, shadow
    "B": "#5a4862", "b": "#30243a", "n": "#170f1c",  # black cloth and hair
    "Y": "#f4cf6a", "y": "#a8802c",  # gold trim
    "e": "#ff2a3e", "x": "#ffffff",  # eyes and their light
    "G": "#ff7b8c", "O": "#ffd0d6",  # blood glow
}

# Materials: (light, base, shadow).
TONES = {
    "skin": ("S", "s", "z"),
    "red": ("R", "r", "q"),
    "black": ("B", "b", "n"),
    "hair": ("B", "b", "n"),
    "lining": ("r", "q", "q"),
    "gold": ("Y", "y", "y"),
    "mist": ("r", "q", "n"),
    "mistdark": ("q", "b", "n"),
    "glow": ("O", "G", "e"),
}


class Canvas:
    def __init__(self):
        self.m = [[None] * W for _ in range(H)]  # materials, y from the bottom
        self.d = {}  # details: (x, y) -> palette key, painted after shading
        self.fx = {}  # loose light (glows, swipes): painted last, with no outline

    def set(self, x, y, mat):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H:
            self.m[y][x] = mat

    def get(self, x, y):
        if 0 <= x < W and 0 <= y < H:
            return self.m[y][x]
        return None

    def poly(self, pts, mat):
        ys = [p[1] for p in pts]
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            yc = y + 0.5
            xs = []
            n = len(pts)
            for i in range(n):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(math.floor(a + 0.5)), int(math.floor(b + 0.5))):
                    self.set(x, y, mat)

    def ellipse(self, cx, cy, rx, ry, mat, keep=None):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0 and (keep is None or keep(x, y)):
                    self.set(x, y, mat)

    def capsule(self, a, b, r, mat):
        (ax, ay), (bx, by) = a, b
        for y in range(int(min(ay, by) - r) - 1, int(max(ay, by) + r) + 2):
            for x in range(int(min(ax, bx) - r) - 1, int(max(ax, bx) + r) + 2):
                px, py = x + 0.5, y + 0.5
                vx, vy = bx - ax, by - ay
                ll = vx * vx + vy * vy
                t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / ll))
                qx, qy = ax + t * vx - px, ay + t * vy - py
                if qx * qx + qy * qy <= r * r:
                    self.set(x, y, mat)

    def detail(self, x, y, key):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H:
            self.d[(x, y)] = key

    def loose(self, x, y, key):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H and self.m[y][x] is None:
            self.fx[(x, y)] = key

    def swipe(self, cx, cy, r, a0, a1, width=2):
        """A claw's arc of light from angle a0 to a1 (degrees), bright inside, fading at its tail."""
        steps = int(abs(a1 - a0) / 4) + 1
        for i in range(steps):
            a = math.radians(a0 + (a1 - a0) * i / (steps - 1))
            tail = i / (steps - 1)
            for w in range(width + (1 if tail < 0.6 else 0)):
                key = "O" if w == 0 else "G" if w == 1 else "e"
                if tail > 0.8 and (i + w) % 2:
                    continue
                self.loose(cx + (r - w) * math.cos(a), cy + (r - w) * math.sin(a), key)

    def ragged(self, mats, seed, share):
        """Eats into the edge of the given materials, for a cloud's frayed rim."""
        rnd = random.Random(seed)
        edge = [(x, y) for y in range(H) for x in range(W) if self.m[y][x] in mats and
                any(self.get(x + dx, y + dy) is None for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
        for x, y in edge:
            if rnd.random() < share:
                self.m[y][x] = None

    def render(self):
        out = [["."] * W for _ in range(H)]
        for y in range(H):
            for x in range(W):
                mat = self.m[y][x]
                if mat is None:
                    continue
                light, base, shadow = TONES[mat]
                # the run of this material across the row, for a cylinder's light from the left
                l = x
                while l - 1 >= 0 and self.m[y][l - 1] == mat:
                    l -= 1
                r = x
                while r + 1 < W and self.m[y][r + 1] == mat:
                    r += 1
                run = r - l + 1
                f = (x - l) / max(1, run - 1)
                up = self.get(x, y + 1) != mat
                down = self.get(x, y - 1) != mat
                tone = base
                if run >= 4 and f <= 0.22:
                    tone = light
                if run >= 4 and f >= 0.72:
                    tone = shadow
                if up and tone != shadow:
                    tone = light
                if (down or self.get(x + 1, y) != mat) and run < 4:
                    tone = shadow
                if down and run >= 4 and f > 0.5:
                    tone = shadow
                out[y][x] = tone
        for (x, y), key in self.d.items():
            out[y][x] = key
        # the outline: every empty pixel beside a drawn one, in the darkest tone of what it rings
        ring = [row[:] for row in out]
        for y in range(H):
            for x in range(W):
                if out[y][x] != ".":
                    continue
                mats = [self.get(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
                drawn = [out[y + dy][x + dx] for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                         if 0 <= x + dx < W and 0 <= y + dy < H]
                if any(c != "." for c in drawn):
                    ring[y][x] = "n" if any(m in ("mist", "mistdark") for m in mats) else "k"
        for (x, y), key in self.fx.items():
            if ring[y][x] == ".":
                ring[y][x] = key
        return ["".join(ring[H - 1 - y]) for y in range(H)]  # rows from the top


# ---- the Countess ----------------------------------------------------------------------------

def figure(c, bob=0, sway=0, lean=0, front=None, back=None, skirt=0, head_tilt=0, collar=True,
           glow_hands=False, cut=None):
    """Paints her standing. front/back: arm joints (shoulder offset is fixed) as [(dx, dy), ...]
    relative to the shoulder. cut(x, y) -> bool keeps only pixels for which it is true."""
    waist = 34 + bob
    chest = 50 + bob
    hx = CX + 1 + lean  # head centre
    hy = 58 + bob
    # gown: black overskirt flaring to the hem, the hem trailing at the back
    c.poly([(CX - 6 + lean * 0.5, waist), (CX + 6 + lean * 0.5, waist), (CX + 13 + sway, 0),
            (CX - 16 + sway - skirt, 0), (CX - 15 + sway - skirt, 3)], "black")
    # the red front panel, widening to the hem
    c.poly([(CX - 2 + lean * 0.5, waist), (CX + 4 + lean * 0.5, waist), (CX + 10 + sway, 0),
            (CX - 5 + sway, 0)], "red")
    # gold trim on the hem of the panel
    for x in range(CX - 5 + sway, CX + 10 + sway):
        c.detail(x, 1, "Y" if x % 2 == 0 else "y")
    # bodice, laced: narrow at the waist, fuller at the chest
    c.poly([(CX - 4 + lean * 0.5, waist - 1), (CX + 5 + lean * 0.5, waist - 1), (CX + 6 + lean, chest),
            (CX - 6 + lean, chest)], "red")
    for y in range(waist + 1, chest - 1, 2):
        c.detail(CX + 1 + lean * 0.5 + (y - waist) * 0.03, y, "n")
    c.detail(CX + 1 + lean * 0.5, waist, "Y")
    # the high collar, a fan behind the head: black outside, red lining within
    if collar:
        c.poly([(CX - 8 + lean, chest - 3), (CX - 13 + lean, chest + 11), (CX - 7 + lean, chest + 16),
                (CX + 5 + lean, chest + 16), (CX + 11 + lean, chest + 11), (CX + 8 + lean, chest - 3)], "black")
        c.poly([(CX - 6 + lean, chest - 1), (CX - 10 + lean, chest + 10), (CX - 6 + lean, chest + 14),
                (CX + 4 + lean, chest + 14), (CX + 8 + lean, chest + 10), (CX + 6 + lean, chest - 1)], "lining")
    # arms, the back one first
    shoulder_b = (CX - 5 + lean, chest - 2)
    shoulder_f = (CX + 4 + lean, chest - 2)
    for shoulder, joints, is_front in ((shoulder_b, back, False), (shoulder_f, front, True)):
        if not joints:
            continue
        pts = [shoulder] + [(shoulder[0] + dx, shoulder[1] + dy) for dx, dy in joints]
        for a, b in zip(pts[:-2], pts[1:-1]):
            c.capsule(a, b, 1.9, "black")
        hand = pts[-1]
        wrist = pts[-2]
        c.capsule(wrist, hand, 1.2, "skin")
        # a red cuff at the wrist
        c.ellipse(wrist[0], wrist[1], 2.0, 2.0, "red")
        # long nails beyond the hand
        dx, dy = hand[0] - wrist[0], hand[1] - wrist[1]
        ll = math.hypot(dx, dy) or 1.0
        for i in (1, 2):
            c.detail(hand[0] + dx / ll * i, hand[1] + dy / ll * i, "S" if i == 1 else "z")
        if glow_hands:
            c.ellipse(hand[0], hand[1] + 2, 2.6, 2.6, "glow")
            c.detail(hand[0] - 0.5, hand[1] + 2.5, "x")
    # neck and head
    c.poly([(hx - 2, chest - 2), (hx + 2, chest - 2), (hx + 2, hy - 3), (hx - 2, hy - 3)], "skin")
    c.ellipse(hx, hy, 4.6, 5.6, "skin")
    # black hair: the back of the head, a bun on top, a lock down the back
    c.ellipse(hx - 1.2, hy + 1.4, 4.8, 5.2, "hair", keep=lambda x, y: x < hx - 1.5 or y > hy + 3.5 + head_tilt)
    c.ellipse(hx - 2 + head_tilt, hy + 7, 3.2, 2.8, "hair")
    c.capsule((hx - 4, hy), (hx - 6, hy - 9), 1.4, "hair")
    # face: a red eye with its light, dark brow, lips
    c.detail(hx + 1, hy + 0, "e")
    c.detail(hx + 2, hy + 0, "e")
    c.detail(hx + 2, hy + 1, "x")
    c.detail(hx + 1, hy + 2, "n")
    c.detail(hx + 2, hy + 2, "n")
    c.detail(hx + 3, hy + 2, "n")
    c.detail(hx + 4, hy - 1, "z")
    c.detail(hx + 3, hy - 3, "r")
    c.detail(hx + 4, hy - 3, "q")
    # a thin gold circlet in the hair
    for i in range(-2, 3):
        c.detail(hx - 1 + i, hy + 5, "Y" if i % 2 == 0 else "y")
    if cut:
        for y in range(H):
            for x in range(W):
                if c.m[y][x] is not None and not cut(x, y):
                    c.m[y][x] = None
        for key in [k for k in c.d if not cut(*k)]:
            del c.d[key]


def aura(c, strength, seed):
    """A flickering ring of blood light two pixels out from her, and drops rising off it."""
    rnd = random.Random(seed)
    for y in range(H):
        for x in range(W):
            if c.m[y][x] is not None:
                continue
            near2 = any(c.get(x + dx, y + dy) is not None for dx in (-2, -1, 0, 1, 2) for dy in (-2, -1, 0, 1, 2))
            near1 = any(c.get(x + dx, y + dy) is not None for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            if near2 and not near1 and rnd.random() < strength:
                c.loose(x, y, "G" if rnd.random() < 0.7 else "e")
    for _ in range(int(strength * 30)):
        x, y = rnd.randrange(6, W - 6), rnd.randrange(20, H - 2)
        if c.m[y][x] is None:
            c.loose(x, y, "O")
            c.loose(x, y - 1, "G")


def puff_cloud(c, puffs, seed, eyes=None, sparks=0):
    rnd = random.Random(seed)
    for (x, y, r, dark) in puffs:
        c.ellipse(x, y, r, r * 0.8, "mistdark" if dark else "mist")
    c.ragged(("mist", "mistdark"), seed, 0.45)
    # trailing wisps off both ends, and a few swirls of light inside
    xs = [x for (x, _, _, _) in puffs]
    ys = [y for (_, y, _, _) in puffs]
    if xs:
        lo, hi, mid = min(xs), max(xs), sum(ys) / len(ys)
        for k in range(3):
            y = mid - 3 + k * 3 + rnd.randrange(-1, 2)
            for i in range(rnd.randrange(3, 7)):
                if i % 2 == 0 or i < 2:
                    c.loose(lo - 5 - i, y - i * 0.2, "r" if i < 3 else "q")
                    c.loose(hi + 5 + i, y + i * 0.2, "r" if i < 3 else "q")
    for _ in range(sparks):
        x, y = rnd.randrange(W), rnd.randrange(H)
        if c.get(x, y) == "mist":
            c.detail(x, y, "G")
            if c.get(x + 1, y) == "mist":
                c.detail(x + 1, y, "R")
    if eyes:
        ex, ey = eyes
        for dx in (0, 3):
            c.detail(ex + dx, ey, "e")
            c.detail(ex + dx, ey + 1, "O")


def cloud(phase, cx=CX + 2, base_y=26):
    """The mist: a drifting red-black cloud; `phase` moves its puffs round."""
    puffs = []
    for i in range(9):
        a = phase * 0.7 + i * 0.8
        x = cx - 14 + i * 3.6 + math.sin(a) * 1.5
        y = base_y + math.cos(a * 1.3) * 2.5 + (4 if i % 2 else 0)
        r = 5.2 + (i % 3) * 1.3
        puffs.append((x, y, r, i % 3 == 1))
    puffs.append((cx + 1, base_y + 6, 6.5, False))
    return puffs


def pose(name):
    c = Canvas()
    arm_rest_f = [(2, -7), (3, -13)]
    arm_rest_b = [(-1, -7), (0, -13)]
    if name == "idle_0":
        figure(c, front=arm_rest_f, back=arm_rest_b)
    elif name == "idle_1":
        figure(c, bob=-1, front=[(2, -7), (3, -12)], back=[(-1, -7), (0, -12)])
    elif name.startswith("walk_"):
        i = int(name[-1])
        sway = [1, 0, -1, 0][i]
        bob = [0, -1, 0, -1][i]
        swing = [2, 0, -2, 0][i]
        figure(c, bob=bob, sway=sway, skirt=[0, 1, 2, 1][i], front=[(2 + swing, -7), (3 + swing * 2, -12)],
               back=[(-1 - swing, -7), (-swing * 2, -12)])
    elif name == "atk_0":  # wind-up: the clawed hand drawn back and up
        figure(c, lean=-1, front=[(-3, 6), (-6, 12)], back=arm_rest_b)
    elif name == "atk_1":  # over her head and forward
        figure(c, lean=0, front=[(3, 7), (7, 12)], back=[(-2, -6), (-2, -12)])
        c.swipe(CX + 10, 46, 14, 110, 70, width=1)
    elif name == "atk_2":  # the blow: raked down at the hero before her
        figure(c, lean=2, front=[(6, -4), (12, -12)], back=[(-3, -6), (-4, -11)], skirt=1)
        c.swipe(CX + 8, 40, 16, 75, -45)
    elif name == "atk_3":  # recovery, the hand low
        figure(c, lean=1, front=[(4, -7), (7, -14)], back=arm_rest_b)
        c.swipe(CX + 8, 40, 16, -20, -50, width=1)
    elif name == "slash_0":  # the heavy second blow: both hands high
        figure(c, lean=-2, front=[(1, 7), (-1, 14)], back=[(-3, 7), (-5, 13)])
    elif name == "slash_1":
        figure(c, lean=-1, front=[(4, 8), (9, 13)], back=[(1, 8), (5, 14)], glow_hands=True)
    elif name == "slash_2":  # both claws come down in a great red arc
        figure(c, lean=3, front=[(6, -3), (13, -10)], back=[(5, -1), (12, -7)], skirt=2)
        c.swipe(CX + 8, 40, 18, 85, -50, width=3)
        c.swipe(CX + 8, 40, 14, 80, -40)
    elif name == "slash_3":
        figure(c, lean=2, front=[(5, -6), (9, -13)], back=[(4, -5), (7, -12)], skirt=1)
        c.swipe(CX + 8, 40, 18, -25, -55, width=1)
    elif name == "end_0":
        figure(c, lean=1, front=[(4, -6), (6, -12)], back=[(0, -7), (1, -13)])
    elif name == "end_1":
        figure(c, lean=0, front=[(3, -7), (4, -13)], back=[(-1, -7), (0, -13)], bob=-1)
    elif name.startswith("cast_"):  # ranged: blood gathers into an orb before her, at the hero's height
        i = int(name[-1])
        orb = (CX + 18, 19)
        if i == 0:
            figure(c, lean=-1, front=[(-2, -6), (-4, -12)], back=arm_rest_b)
        elif i == 1:
            figure(c, front=[(5, -4), (11, -9)], back=[(-2, -5), (-3, -10)], glow_hands=True)
            c.ellipse(orb[0], orb[1], 1.6, 1.6, "glow")
            for k in range(1, 5):
                c.loose(CX + 15 + k * 0.4, 33 - k * 3, "G" if k % 2 else "e")
        elif i == 2:
            figure(c, lean=1, front=[(6, -4), (12, -10)], back=[(-2, -5), (-3, -10)])
            c.ellipse(orb[0], orb[1], 3.2, 3.0, "glow")
            c.detail(orb[0] - 1, orb[1] + 1, "x")
            for k in range(1, 4):
                c.loose(CX + 16 + k * 0.3, 33 - k * 3, "G")
        else:
            figure(c, lean=1, front=[(6, -5), (12, -11)], back=arm_rest_b)
            for k in range(6):
                c.loose(orb[0] + 2 + k, orb[1] + (k % 2), "G" if k % 2 else "O")
    elif name.startswith("mistin_"):  # she comes apart from the hem up into the cloud
        i = int(name[-1])
        if i < 2:
            level = [16, 36][i]
            figure(c, front=[(3, -5), (5, -10)], back=[(-2, -5), (-3, -10)], cut=lambda x, y: y > level)
        puff_cloud(c, cloud(i, base_y=8 + i * 16)[: 4 + i * 3], seed=11 + i, sparks=6 + i * 4,
                   eyes=(CX + 6, 44) if i == 2 else None)
    elif name.startswith("mist_"):
        i = int(name[-1])
        puff_cloud(c, cloud(i * 1.6, base_y=10), seed=21 + i, eyes=(CX + 6, 14 + (i % 2)), sparks=10)
    elif name.startswith("mistout_"):  # the cloud gathers and she stands out of it
        i = int(name[-1])
        if i > 0:
            level = [0, 38, 14][i]
            figure(c, front=[(2, -6), (3, -12)], back=[(-1, -6), (0, -12)], cut=lambda x, y: y > level)
        puff_cloud(c, cloud(2.5 + i, base_y=[10, 28, 6][i])[: 10 - i * 3], seed=31 + i, sparks=10 - i * 3,
                   eyes=(CX + 6, 16) if i == 0 else None)
    elif name.startswith("special_"):  # arms raised to the sky, blood glowing round her
        i = int(name[-1])
        up = [0, 1, 2][i]
        figure(c, front=[(3, 7 + up), (5, 14 + up)], back=[(-3, 7 + up), (-5, 14 + up)], glow_hands=True)
        aura(c, [0.25, 0.4, 0.32][i], seed=41 + i)
    elif name.startswith("spend_"):
        i = int(name[-1])
        if i == 0:
            figure(c, front=[(4, 3), (7, 8)], back=[(-3, 3), (-6, 8)])
            aura(c, 0.12, seed=51)
        else:
            figure(c, front=[(3, -4), (5, -9)], back=[(-2, -4), (-3, -9)])
    elif name == "hit_0":
        figure(c, lean=-3, head_tilt=1, front=[(-2, -6), (-4, -11)], back=[(-4, -5), (-7, -9)], skirt=2)
    elif name == "hit_1":
        figure(c, lean=-2, front=[(1, -7), (1, -12)], back=[(-3, -6), (-4, -11)], skirt=1)
    elif name == "die_0":
        figure(c, lean=-3, head_tilt=1, front=[(3, 6), (6, 12)], back=[(-4, 4), (-8, 9)], skirt=2)
    elif name == "die_1":  # sinking to her knees
        figure(c, bob=-10, lean=-1, front=[(4, -4), (7, -8)], back=[(-3, -4), (-5, -8)], skirt=3,
               cut=lambda x, y: True)
    elif name == "die_2":  # crumbling into blood mist from the head down
        figure(c, bob=-14, front=[(4, -3), (7, -6)], back=[(-3, -3), (-5, -6)], skirt=3,
               cut=lambda x, y: y < 36)
        puff_cloud(c, cloud(4, base_y=38)[:7], seed=61, sparks=8)
    elif name == "die_3":  # all that is left: the gown in a pool of blood
        c.ellipse(CX + 2, 2, 18, 2.6, "red")
        c.poly([(CX - 10, 1), (CX + 12, 1), (CX + 6, 7), (CX - 6, 8)], "black")
        c.poly([(CX - 7, 7), (CX - 9, 13), (CX - 3, 15), (CX + 4, 15), (CX + 8, 12), (CX + 5, 7)], "lining")
        for x in range(CX - 6, CX + 7, 2):
            c.detail(x, 2, "Y")
    return c.render()


FRAMES = [
    "idle_0", "idle_1", "walk_0", "walk_1", "walk_2", "walk_3",
    "atk_0", "atk_1", "atk_2", "atk_3", "slash_0", "slash_1", "slash_2", "slash_3",
    "end_0", "end_1", "cast_0", "cast_1", "cast_2", "cast_3",
    "mistin_0", "mistin_1", "mistin_2", "mist_0", "mist_1", "mist_2", "mist_3",
    "mistout_0", "mistout_1", "mistout_2", "special_0", "special_1", "special_2", "spend_0", "spend_1",
    "hit_0", "hit_1", "die_0", "die_1", "die_2", "die_3",
]
PER_BAND = 7


def sheet(frames, paint, w, h, per_band):
    bands = []
    for b in range(0, len(frames), per_band):
        cells = [paint(f) for f in frames[b:b + per_band]]
        while len(cells) < per_band:
            cells.append(["." * w] * h)
        for y in range(h):
            bands.append(" ".join(cell[y] for cell in cells))
        if b + per_band < len(frames):
            bands.append(" " * len(bands[-1]))
    return bands


# ---- the blood bullet and the blood light -----------------------------------------------------

def bullet(i):
    """A glob of blood flying right, its tail behind it; two pulsing frames."""
    global W, H
    W, H = 14, 8
    c = Canvas()
    c.ellipse(9.5, 4, 3.6 + 0.4 * i, 3.0, "red")
    c.poly([(2 - i, 4), (7, 6.2), (7, 1.8)], "red")
    c.detail(9, 5, "O")
    c.detail(10, 5, "x")
    c.detail(4 - i, 4, "G")
    out = c.render()
    W, H = 56, 76
    return out


def mote(i):
    """The blood light: a glowing red mote, its heart white-hot."""
    global W, H
    W, H = 10, 10
    c = Canvas()
    r = [3.2, 3.8, 2.7][i]
    c.ellipse(5, 5, r, r, "glow")
    c.detail(4, 5, "x")
    c.detail(5, 5, "x" if i != 2 else "O")
    c.detail(4, 6, "O")
    out = c.render()
    W, H = 56, 76
    return out


def main():
    countess = {
        "cell": [W, H],
        "gap": 1,
        "pivot": [CX / W + 0.5 / W, 0],
        "frames": ["enemies/countess/" + f for f in FRAMES],
        "rows": sheet(FRAMES, pose, W, H, PER_BAND),
    }
    blood_bullet = {
        "cell": [14, 8],
        "gap": 1,
        "pivot": [0.5, 0.5],
        "frames": ["enemies/blood_bullet_0", "enemies/blood_bullet_1"],
        "rows": sheet([0, 1], bullet, 14, 8, 2),
    }
    blood_light = {
        "cell": [10, 10],
        "gap": 1,
        "pivot": [0.5, 0.5],
        "frames": ["enemies/blood_light_0", "enemies/blood_light_1", "enemies/blood_light_2"],
        "rows": sheet([0, 1, 2], mote, 10, 10, 3),
    }
    doc = {
        "format": 1,
        "pixelsPerUnit": 16,
        "palette": PALETTE,
        "sheets": {
            "enemies/countess": countess,
            "enemies/blood_bullet": blood_bullet,
            "enemies/blood_light": blood_light,
        },
        "sprites": {
            "enemies/blood_glow": {"size": [24, 24], "pivot": [0.5, 0.5], "shapes": [
                {"circle": [12, 12, 7], "color": "#ff2a3e20"},
                {"circle": [12, 12, 5], "color": "#ff4a5c40"},
                {"circle": [12, 12, 3], "color": "#ffb0b870"}]},
            "enemies/blood_burst": {"size": [24, 24], "pivot": [0.5, 0.5], "shapes": [
                {"circle": [12, 12, 10], "color": "#9c183060"},
                {"circle": [12, 12, 10], "width": 2, "color": "#ff4a5cc0"},
                {"circle": [12, 12, 5], "color": "#ffd0d6a0"}]},
        },
    }
    header = ("// The Undead Countess, realm 1's boss: every pose of her sheet (idle, walk, the blow and\n"
              "// the heavy double blow, the blow's end, the blood cast, turning into mist, the mist\n"
              "// itself, coming out of it, the blood-light rite and its end, hit, death), her blood\n"
              "// bullet and the blood light. Written by tools/generate/countess_art.py; edit that, not this.\n")
    with open("data/characters/enemies/countess/art.json", "w") as f:
        f.write(header)
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
