"""Realms 5 to 9: the frozen pass, the sunken temple, the sky island, the storm peak and the dark
god's void."""

import math

from paint import (NEAR_FOLLOW, W, Sprite, alpha, dead_tree, glow, ground_strip, hill, layer, motes, ridge, seeded, shade,
                   sky, spikes, stars, stone)


def y_at(top, x):
    return next(y for px, y in top if px >= x)


# ---- realm 5: the frozen pass ---------------------------------------------------------------


def frozen():
    rng = seeded("frozen")
    out = []
    s = sky(["#3e6a9c", "#4a78a8", "#5886b2", "#6894bc", "#7ca4c6", "#92b4d0", "#a8c4da", "#c0d4e4"])
    for k, (c, y0) in enumerate((("#7af0c0", 30), ("#8ad8f0", 44), ("#b0f0d0", 22))):  # aurora ribbons
        pts = []
        ph = rng.uniform(0, 6.28)
        for x in range(0, W + 1, 10):
            pts.append((x, y0 + 8 * math.sin(x / 40 + ph)))
        s.poly(pts + [(x, y + 10 + 4 * k) for x, y in reversed(pts)], alpha(c, 0.16))
        s.poly(pts + [(x, y + 3) for x, y in reversed(pts)], alpha(c, 0.22))
    stars(s, rng, 30, 60, [alpha("#ffffff", 0.7)])
    out.append(layer("sky", s, 0.0, 0.01, 0))

    far = Sprite(W, 100, [0.5, 0.0])
    top = ridge(rng, W, 40, 22, step=10, rough=0.5, waves=((1.0, 2), (0.6, 5), (0.25, 11)))
    hill(far, top, "#8aa6c4")
    peaks = sorted(top, key=lambda p: p[1])[:6]
    for px, py in peaks:  # snow on the peaks, the shadow side bluer
        far.poly([(px - 14, py + 14), (px, py), (px + 14, py + 14), (px + 6, py + 11), (px, py + 15),
                  (px - 7, py + 10)], "#e6eef6")
        far.poly([(px, py), (px + 14, py + 14), (px + 6, py + 11), (px + 1, py + 13)], "#bccce0")
    hill(far, ridge(rng, W, 78, 6), "#7a96b6", light="#9ab2cc")
    out.append(layer("far", far, -3.6, 0.03, 2))

    mid = Sprite(W, 72, [0.5, 0.0])
    hill(mid, ridge(rng, W, 58, 4), "#5a7a92", light="#e4ecf4", rim=3)
    for x in range(6, W, 13):
        pine(mid, x + rng.randint(-3, 3), 62, rng.randint(26, 40))
    out.append(layer("mid", mid, -3.6, 0.06, 3))

    near = Sprite(W, 48, [0.5, 0.0])
    g = 47
    for x in (40, 130, 230, 300):  # snowdrifts
        near.ellipse(x, g, 26, 7, "#c8d8e8")
        near.ellipse(x - 4, g - 1, 20, 5, "#e8f0f8")
    for x in (80, 190, 262):  # ice spikes
        for dx, h in ((-4, 10), (0, 18), (5, 12)):
            near.poly([(x + dx - 3, g), (x + dx, g - h - 1), (x + dx + 3, g)], "#3a5a7a")
            near.poly([(x + dx - 2, g), (x + dx, g - h), (x + dx + 2, g)], "#a8d8f0")
            near.line(x + dx - 1, g - 1, x + dx, g - h + 2, "#e8f8ff")
    for x in (18, 160, 280):
        stone(near, x, g, 14, 8, "#2a3a4c", "#6a7a8c", "#8a9aac", "#4a5a6c")
        near.ellipse(x - 1, g - 7, 6, 2, "#eef4fa")
    out.append(layer("near", near, -3.6, NEAR_FOLLOW, 4))

    gr = Sprite(W, 40, [0.5, 1.0])
    ground_strip(gr, rng, "#dce8f2", "#f6fafe", "#a8bcd0", "#7a90a8", "#66798e", "#526274",
                 ["#9ab0c6", "#5a6e84", "#c8dcec"])
    out.append(layer("ground", gr, -3.5, 0.0, 6))
    out.append(layer("snow", motes(rng, ["#ffffff", "#e8f0f8"], 150, 70, 0.85), 0.0, 0.03, 5, drift=0.4))
    return out


def pine(sp, x, ground, h):
    from paint import pine as draw

    draw(sp, x, ground, h, "#2a4456", "#3a5a6a", "#4e7080", snow="#e8f0f8")


# ---- realm 6: the sunken temple -------------------------------------------------------------


def column(sp, x, ground, w, h, o, base, light, dark, broken=False):
    top = ground - h
    sp.rect(x - w // 2 - 1, top - 1, w + 2, h + 1, o)
    sp.rect(x - w // 2, top, w, h, base)
    for fx in range(x - w // 2 + 1, x + w // 2, 3):  # fluting
        sp.rect(fx, top + 3, 1, h - 3, dark)
    sp.rect(x - w // 2, top, 1, h, light)
    if broken:
        sp.poly([(x - w // 2, top), (x - 1, top - 4), (x + 2, top - 1), (x + w // 2, top - 3), (x + w // 2, top)], base)
    else:
        sp.rect(x - w // 2 - 3, top - 4, w + 6, 4, o)
        sp.rect(x - w // 2 - 2, top - 3, w + 4, 3, light)
        sp.rect(x - w // 2 - 2, top - 1, w + 4, 1, dark)


def temple():
    rng = seeded("temple")
    out = []
    s = sky(["#3c9aa8", "#338c9c", "#2a7c8e", "#226c80", "#1c5e72", "#175064", "#134458", "#10394c"])
    for x in (30, 110, 190, 260):  # light falling through the water
        s.poly([(x, 0), (x + 18, 0), (x + 70, 160), (x + 40, 160)], alpha("#c8f4f0", 0.07))
    s.rect(0, 0, W, 3, alpha("#d8fcf8", 0.4))
    out.append(layer("sky", s, 0.0, 0.01, 0))

    far = Sprite(W, 100, [0.5, 0.0])
    body, lit = "#1f5a6a", "#2a6a7a"
    tx = 170
    for i, (w, h) in enumerate(((140, 14), (110, 12), (80, 10))):  # the temple's steps and hall
        y = 100 - 14 * i - h
        far.rect(tx - w // 2, y, w, h + 14 * i + 2, body)
        far.rect(tx - w // 2, y, w, 1, lit)
    far.rect(tx - 34, 34, 68, 26, body)
    for cx in range(tx - 30, tx + 31, 10):
        far.rect(cx, 36, 4, 24, lit)
    far.poly([(tx - 40, 34), (tx, 18), (tx + 40, 34)], body)
    far.poly([(tx - 40, 34), (tx, 18), (tx, 22), (tx - 32, 34)], lit)
    hill(far, ridge(rng, W, 88, 4), "#1a5060", light="#22606e")
    out.append(layer("far", far, -3.6, 0.03, 2))

    mid = Sprite(W, 72, [0.5, 0.0])
    hill(mid, ridge(rng, W, 64, 3), "#174656", light="#1f5464")
    for x, h, broken in ((30, 44, False), (66, 30, True), (250, 52, False), (286, 22, True)):
        column(mid, x, 66, 10, h, "#0e3240", "#2a6274", "#3a7888", "#1e4e5e", broken)
    mid.rect(244, 10, 50, 4, "#0e3240")  # a lintel still lying over two columns
    mid.rect(245, 11, 48, 2, "#3a7888")
    for x in range(0, W, 17):  # kelp swaying up
        ph = rng.uniform(0, 6.28)
        h = rng.randint(28, 56)
        pts = [(x + 3 * math.sin(ph + k / 3), 66 - k) for k in range(0, h, 4)]
        for a, b in zip(pts, pts[1:]):
            mid.line(a[0], a[1], b[0], b[1], "#1e5a48", 2)
            mid.px(a[0] - 1, a[1], "#2e7458")
    out.append(layer("mid", mid, -3.6, 0.06, 3))

    near = Sprite(W, 48, [0.5, 0.0])
    g = 47
    for x in (46, 180, 300):  # muted coral, so the foes keep the warm colours
        for k in range(5):
            a = -1.2 + k * 0.6
            near.line(x, g, x + 10 * math.sin(a), g - 12 + abs(a) * 3, "#7a4a5a", 2)
            near.px(x + 10 * math.sin(a), g - 13 + abs(a) * 3, "#a86a78")
    near.rect(112, g - 8, 22, 8, "#0e3240")  # a fallen drum of a column
    near.rect(113, g - 7, 20, 7, "#3a7888")
    near.rect(113, g - 7, 20, 1, "#5a98a4")
    for fx in range(115, 133, 3):
        near.rect(fx, g - 6, 1, 6, "#2a6274")
    for x in (90, 232, 262):
        stone(near, x, g, 10, 6, "#0e2a34", "#3a5a64", "#5a7a84", "#26404a")
    for x in (150, 206):  # shells
        near.ellipse(x, g - 2, 4, 3, "#3a2a30")
        near.ellipse(x, g - 2, 3, 2, "#c8a890")
        near.px(x - 1, g - 3, "#f0dcc8")
    out.append(layer("near", near, -3.6, NEAR_FOLLOW, 4))

    gr = Sprite(W, 40, [0.5, 1.0])
    ground_strip(gr, rng, "#b8a47a", "#d4c294", "#947f5a", "#8e7a56", "#7a6848", "#62543a",
                 ["#c8b488", "#6a5a42", "#a0907a"])
    out.append(layer("ground", gr, -3.5, 0.0, 6))
    bub = Sprite(W, 140, [0.5, 0.5])
    for _ in range(24):
        x, y, r = rng.randint(2, W - 3), rng.randint(2, 137), rng.choice((1, 1, 2))
        bub.circle(x, y, r, alpha("#d8fcff", 0.35), width=1)
        bub.px(x - 1, y - 1, alpha("#ffffff", 0.8))
    out.append(layer("bubbles", bub, 0.3, 0.03, 5, drift=0.12))
    return out


# ---- realm 7: the sky island ----------------------------------------------------------------


def cloud(sp, rng, x, y, w, shadow, base, light):
    for k in range(6):
        cx = x - w / 2 + w * k / 5
        r = w / 6 + rng.randint(0, 4)
        sp.ellipse(cx, y + 2, r, r * 0.6, shadow)
    for k in range(6):
        cx = x - w / 2 + w * k / 5
        r = w / 6 + rng.randint(-1, 3)
        sp.ellipse(cx, y, r, r * 0.55, base)
        sp.ellipse(cx - 2, y - r * 0.25, r * 0.5, r * 0.25, light)


def island(sp, x, y, w, rock, rock_lit, grass, grass_lit, fall=None):
    sp.poly([(x - w / 2, y), (x - w / 4, y + w * 0.35), (x, y + w * 0.6), (x + w / 5, y + w * 0.3), (x + w / 2, y)],
            rock)
    sp.poly([(x - w / 2, y), (x - w / 4, y + w * 0.35), (x - w / 8, y + w * 0.4), (x - w / 4, y)], rock_lit)
    sp.rect(x - w / 2, y - 2, w, 3, grass)
    sp.rect(x - w / 2, y - 2, w, 1, grass_lit)
    if fall:
        sp.rect(x + w / 6, y, 2, w * 0.8, fall)


def sky_island():
    rng = seeded("sky island")
    out = []
    s = sky(["#3a76cc", "#4684d4", "#5492dc", "#64a2e2", "#78b2e8", "#8cc2ee", "#a4d2f2", "#c0e2f6"])
    glow(s, 60, 34, 14, "#fff4c8", ((3.0, 0.08), (2.0, 0.14), (1.4, 0.22)))
    s.circle(60, 34, 14, "#fff6d8")
    s.circle(58, 32, 10, "#fffcf0")
    out.append(layer("sky", s, 0.0, 0.01, 0))

    far = Sprite(W, 100, [0.5, 0.0])
    for x, y, w in ((40, 40, 34), (130, 24, 22), (210, 50, 40), (290, 30, 26)):
        island(far, x, y, w, "#7a90b8", "#8ca2c6", "#8ab4a0", "#a0c8b0", fall=alpha("#e8f4ff", 0.7))
    for x in range(0, W + 40, 46):  # the sea of clouds below
        cloud(far, rng, x, 92, 60, "#a8c4e4", "#d4e6f6", "#f0f8ff")
    far.rect(0, 94, W, 6, "#d4e6f6")
    out.append(layer("far", far, -3.6, 0.03, 2))

    mid = Sprite(W, 72, [0.5, 0.0])
    for x in range(-10, W + 40, 38):
        cloud(mid, rng, x, 62, 54, "#b8d0ec", "#e4f0fa", "#ffffff")
    mid.rect(0, 64, W, 8, "#e4f0fa")
    out.append(layer("mid", mid, -3.6, 0.06, 3))

    near = Sprite(W, 48, [0.5, 0.0])
    g = 47
    ox = 246  # a rune obelisk
    near.poly([(ox - 7, g), (ox - 5, g - 30), (ox, g - 36), (ox + 5, g - 30), (ox + 7, g)], "#2a3040")
    near.poly([(ox - 6, g), (ox - 4, g - 29), (ox, g - 34), (ox + 4, g - 29), (ox + 6, g)], "#8a8ea0")
    near.poly([(ox - 6, g), (ox - 4, g - 29), (ox, g - 34), (ox - 1, g)], "#a8acbc")
    for k in range(4):
        near.rect(ox - 1, g - 26 + k * 6, 3, 2, "#60b8e8")
    for x in (40, 130, 300):  # round little trees
        near.rect(x - 1, g - 10, 3, 10, "#4a3424")
        near.circle(x, g - 16, 9, "#2a4a2a")
        near.circle(x - 1, g - 17, 8, "#4a8a40")
        near.circle(x - 3, g - 19, 4, "#6aaa50")
    for x in range(0, W, 6):
        if rng.random() < 0.5:
            near.poly([(x, g), (x + 1, g - rng.randint(2, 5)), (x + 2, g)], "#4a8a40")
        if rng.random() < 0.12:
            c = rng.choice(("#f0e8a0", "#e8b0d0", "#ffffff"))
            near.px(x + 1, g - 4, c)
    out.append(layer("near", near, -3.6, NEAR_FOLLOW, 4))

    gr = Sprite(W, 40, [0.5, 1.0])
    ground_strip(gr, rng, "#5aa044", "#84c45c", "#3e7834", "#8a7a66", "#72645a", "#5a4e48",
                 ["#a09080", "#6a5e54", "#bcae9c"])
    out.append(layer("ground", gr, -3.5, 0.0, 6))
    cl = Sprite(W, 40, [0.5, 0.5])
    for x in (40, 180, 260):
        cloud(cl, rng, x, 24, 44, alpha("#c8dcf0", 0.7), alpha("#f4faff", 0.85), "#ffffff")
    out.append(layer("clouds", cl, 2.8, 0.02, 1, drift=0.2))
    return out


# ---- realm 8: the storm peak ----------------------------------------------------------------


def storm():
    rng = seeded("storm")
    out = []
    s = sky(["#161a24", "#1c212d", "#232937", "#2b3242", "#343c4e", "#3e475a", "#4a5466", "#566072"])
    for _ in range(14):
        s.ellipse(rng.randint(0, W), rng.randint(8, 70), rng.randint(30, 56), rng.randint(6, 12),
                  alpha("#10131a", 0.45))
        s.ellipse(rng.randint(0, W), rng.randint(8, 70), rng.randint(20, 40), rng.randint(3, 6),
                  alpha("#4a5468", 0.3))
    pts = [(250, 40)]  # a bolt in the distance
    for _ in range(6):
        pts.append((pts[-1][0] + rng.randint(-8, 8), pts[-1][1] + rng.randint(8, 14)))
    for a, b in zip(pts, pts[1:]):
        s.line(a[0], a[1], b[0], b[1], alpha("#a8b8ff", 0.35), 4)
        s.line(a[0], a[1], b[0], b[1], "#e8eeff")
    out.append(layer("sky", s, 0.0, 0.01, 0))

    far = Sprite(W, 100, [0.5, 0.0])
    top = ridge(rng, W, 36, 26, step=6, rough=0.9, waves=((1.0, 2), (0.7, 6), (0.4, 13)))
    hill(far, top, "#3a4254", light="#4e576c")
    out.append(layer("far", far, -3.6, 0.03, 2))

    mid = Sprite(W, 72, [0.5, 0.0])
    top = ridge(rng, W, 50, 10, step=8, rough=0.8, waves=((1.0, 3), (0.5, 8)))
    hill(mid, top, "#262c38", light="#363e4e")
    tx = 88
    ty = int(y_at(top, tx)) + 2  # a ruined watchtower on the crag
    mid.rect(tx - 7, ty - 34, 14, 34, "#1e232e")
    mid.poly([(tx - 7, ty - 34), (tx - 4, ty - 38), (tx - 1, ty - 34), (tx + 2, ty - 40), (tx + 7, ty - 34)],
             "#1e232e")
    mid.rect(tx - 7, ty - 34, 2, 34, "#2e3544")
    mid.rect(tx - 1, ty - 26, 2, 3, "#e8c070")
    out.append(layer("mid", mid, -3.6, 0.06, 3))

    near = Sprite(W, 48, [0.5, 0.0])
    g = 47
    spikes(near, rng, 0, W, g, 6, 14, 10, 20, "#30363f", light="#444c58", gap=(14, 40))
    for x in (60, 200, 290):  # shrubs bent by the wind
        dead_tree(near, rng, x, g, rng.randint(14, 20), "#1a1e26", 2)
    pole = 150  # a torn banner
    near.rect(pole, g - 34, 2, 34, "#2a2420")
    near.poly([(pole + 2, g - 33), (pole + 16, g - 30), (pole + 11, g - 27), (pole + 15, g - 23), (pole + 2, g - 25)],
              "#5a5870")
    near.poly([(pole + 2, g - 33), (pole + 16, g - 30), (pole + 2, g - 30)], "#726f88")
    for x in (30, 120, 244):
        stone(near, x, g, 16, 9, "#14171e", "#4a5060", "#646c7c", "#343a46")
    out.append(layer("near", near, -3.6, NEAR_FOLLOW, 4))

    gr = Sprite(W, 40, [0.5, 1.0])
    ground_strip(gr, rng, "#565c6a", "#767c8c", "#3c414c", "#3a3e4a", "#2e313c", "#24262f",
                 ["#5a6070", "#484c58", "#6e7484"])
    out.append(layer("ground", gr, -3.5, 0.0, 6))
    rain = Sprite(W, 160, [0.5, 0.5])
    for _ in range(110):
        x, y = rng.randint(0, W - 1), rng.randint(0, 150)
        rain.line(x, y, x - 3, y + 8, alpha("#a8b4cc", 0.35))
    out.append(layer("rain", rain, 0.0, 0.02, 5, drift=1.2))
    return out


# ---- realm 9: the dark god's void -----------------------------------------------------------


def void():
    rng = seeded("void")
    out = []
    s = sky(["#07040c", "#0c0616", "#12081f", "#180a2a", "#1e0c34", "#250e3e", "#2c1048", "#331250"])
    stars(s, rng, 50, 150, [alpha("#b8a0e0", 0.5), alpha("#e0c8ff", 0.6)])
    cx, cy = 170, 56
    for r, c, a in ((62, "#6a2a9a", 0.08), (48, "#8a3ab0", 0.12), (34, "#a040c0", 0.16), (22, "#c050d0", 0.22)):
        s.circle(cx, cy, r, alpha(c, a), width=3)
    s.ellipse(cx, cy, 16, 6, "#1a0620")  # the god's eye, half open
    s.ellipse(cx, cy, 14, 4, "#7a1a4a")
    s.ellipse(cx, cy, 3, 4, "#ff5a8a")
    s.px(cx - 1, cy - 2, "#ffd0e0")
    out.append(layer("sky", s, 0.0, 0.01, 0))

    far = Sprite(W, 100, [0.5, 0.0])
    for x, y, w in ((30, 30, 16), (90, 56, 10), (240, 24, 20), (300, 62, 12), (140, 14, 8)):  # floating shards
        far.poly([(x - w / 2, y), (x + w / 2, y - 2), (x + w / 5, y + w * 1.4)], "#2a1640")
        far.poly([(x - w / 2, y), (x + w / 2, y - 2), (x, y + 1)], "#4a2a6a")
    hill(far, ridge(rng, W, 84, 8, rough=0.7), "#1e1030", light="#2e1a46")
    out.append(layer("far", far, -3.6, 0.03, 2))

    mid = Sprite(W, 72, [0.5, 0.0])
    hill(mid, ridge(rng, W, 62, 4), "#160c24", light="#24143a")
    for x in (24, 100, 200, 276):  # twisted spires veined with light
        h = rng.randint(40, 62)
        bend = rng.choice((-1, 1)) * rng.randint(4, 9)
        pts = [(x - 7, 64), (x - 3 + bend * 0.5, 64 - h * 0.5), (x + bend, 64 - h), (x + 3 + bend * 0.5, 64 - h * 0.5),
               (x + 7, 64)]
        mid.poly(pts, "#1a0e2a")
        mid.poly(pts[:3] + [(x - 1 + bend * 0.5, 64 - h * 0.5), (x - 4, 64)], "#2a1840")
        mid.line(x + 1, 62, x + bend * 0.6, 64 - h * 0.6, alpha("#b040d0", 0.7))
    out.append(layer("mid", mid, -3.6, 0.06, 3))

    near = Sprite(W, 48, [0.5, 0.0])
    g = 47
    for x, h in ((50, 26), (170, 18), (290, 30)):  # broken pillars with runes
        near.rect(x - 6, g - h, 12, h, "#0c0814")
        near.rect(x - 5, g - h + 1, 10, h - 1, "#2e2440")
        near.rect(x - 5, g - h + 1, 2, h - 1, "#423658")
        near.poly([(x - 6, g - h), (x - 2, g - h - 4), (x + 1, g - h - 1), (x + 6, g - h - 3), (x + 6, g - h)],
                  "#2e2440")
        for k in range(0, h - 6, 6):
            near.rect(x - 1, g - h + 4 + k, 3, 2, "#c060ff")
            near.px(x, g - h + 4 + k, "#f0c8ff")
    spikes(near, rng, 0, W, g, 4, 10, 4, 8, "#1a1226", light="#3a2a52", gap=(10, 34))
    out.append(layer("near", near, -3.6, NEAR_FOLLOW, 4))

    gr = Sprite(W, 40, [0.5, 1.0])
    ground_strip(gr, rng, "#2a2236", "#463a58", "#1a1424", "#160f20", "#120c1a", "#0e0a16",
                 ["#2a2236", "#3a2a50", "#1e1630"])
    x = 6
    while x < W:
        y = rng.randint(9, 30)
        x2 = x + rng.randint(6, 14)
        gr.line(x, y, x2, y + rng.randint(-3, 3), "#8a2ab0")
        gr.px(x, y, "#e090ff")
        x += rng.randint(22, 48)
    out.append(layer("ground", gr, -3.5, 0.0, 6))
    out.append(layer("motes", motes(rng, ["#c070ff", "#ff70c0", "#9080ff"], 150, 40, 0.7), 0.0, 0.04, 5,
                     drift=0.2))
    return out


REALMS = {5: frozen, 6: temple, 7: sky_island, 8: storm, 9: void}
