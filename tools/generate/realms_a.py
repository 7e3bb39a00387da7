"""Realms 1 to 4: the moonlit graveyard, the swamp, the caverns and the burning waste."""

from paint import (NEAR_FOLLOW, W, Sprite, alpha, dead_tree, fog, glow, ground_strip, hill, layer, motes, ridge, seeded, shade,
                   sky, sprinkle, spikes, stars, stone)

# ---- realm 1: the moonlit graveyard ---------------------------------------------------------


def tombstone(sp, x, ground, w, h, o, base, light, dark, cross=False):
    if cross:
        sp.rect(x - 2, ground - h - 1, 5, h + 1, o)
        sp.rect(x - w // 2 - 1, ground - h * 0.75 - 1, w + 2, 5, o)
        sp.rect(x - 1, ground - h, 3, h, base)
        sp.rect(x - w // 2, ground - h * 0.75, w, 3, base)
        sp.rect(x - 1, ground - h, 1, h, light)
        sp.rect(x - w // 2, ground - h * 0.75, w, 1, light)
        return
    sp.ellipse(x, ground - h + w // 2, w // 2 + 1, w // 2 + 1, o)
    sp.rect(x - w // 2 - 1, ground - h + w // 2, w + 2, h - w // 2, o)
    sp.ellipse(x, ground - h + w // 2, w // 2, w // 2, base)
    sp.rect(x - w // 2, ground - h + w // 2, w, h - w // 2, base)
    sp.rect(x - w // 2, ground - h + w // 2, 1, h - w // 2, light)
    sp.rect(x + w // 2 - 1, ground - h + w // 2, 1, h - w // 2, dark)
    sp.rect(x - w // 4, ground - h + w // 2 + 2, w // 2, 1, dark)  # the worn inscription
    sp.rect(x - w // 4, ground - h + w // 2 + 4, w // 3, 1, dark)


def graveyard():
    rng = seeded("graveyard")
    out = []
    s = sky(["#120e26", "#1a1532", "#221b3f", "#2c224c", "#372a58", "#433264", "#4f3b6e", "#5d4678"])
    stars(s, rng, 90, 100, ["#d8d0f0", "#a89ed0", "#fff8e0"])
    glow(s, 236, 40, 18, "#d8d0f0")
    s.circle(236, 40, 18, "#e9e4f2")
    s.circle(240, 38, 16, "#f6f3fa")
    for cx, cy, r in ((230, 34, 4), (243, 47, 3), (228, 48, 2), (246, 32, 2)):
        s.circle(cx, cy, r, "#cfc8df")
    s.ellipse(120, 70, 60, 3, alpha("#8a7aa8", 0.35))  # thin moonlit cloud streaks
    s.ellipse(290, 86, 46, 2, alpha("#8a7aa8", 0.3))
    out.append(layer("sky", s, 0.0, 0.01, 0))

    far = Sprite(W, 100, [0.5, 0.0])
    top = ridge(rng, W, 66, 10, waves=((1.0, 1), (0.4, 3)))
    hill(far, top, "#3a2e58", light="#4a3c6a")
    # the castle on its hill, lit windows as warm points
    cx, cy = 96, int(next(y for x, y in top if x >= 96)) + 2
    body = "#2f2549"
    for tx, tw, th in ((-22, 8, 30), (-10, 10, 44), (4, 8, 36), (14, 7, 26)):
        far.rect(cx + tx, cy - th, tw, th, body)
        far.poly([(cx + tx - 1, cy - th), (cx + tx + tw / 2, cy - th - 10), (cx + tx + tw + 1, cy - th)], body)
        far.rect(cx + tx + 1, cy - th, 1, th, "#3d3160")
    far.rect(cx - 24, cy - 16, 46, 16, body)
    for wx, wy in ((-19, 22), (-6, 36), (-6, 28), (7, 28), (16, 18), (-14, 10), (1, 12)):
        far.rect(cx + wx, cy - wy, 1, 2, "#e8b860")
    out.append(layer("far", far, -3.6, 0.03, 2))

    mid = Sprite(W, 72, [0.5, 0.0])
    top = ridge(rng, W, 52, 6, waves=((1.0, 2), (0.3, 7)))
    hill(mid, top, "#262040", light="#332a52")
    for x in (18, 64, 140, 182, 262, 300):
        dead_tree(mid, rng, x, int(next(y for px, y in top if px >= x)) + 2, rng.randint(30, 46), "#1b1630", 3)
    out.append(layer("mid", mid, -3.6, 0.06, 3))

    near = Sprite(W, 48, [0.5, 0.0])
    g = 47
    fence = "#1a1628"
    near.rect(0, g - 22, W, 1, fence)
    near.rect(0, g - 12, W, 1, fence)
    for x in range(2, W, 7):
        near.rect(x, g - 26, 1, 26, fence)
        near.poly([(x - 1, g - 26), (x, g - 29), (x + 1, g - 26)], fence)
    o, base, light, dark = "#1f1a2e", "#6a6482", "#8a84a2", "#4c4662"
    # the mausoleum
    mx = 250
    near.rect(mx - 19, g - 30, 38, 30, o)
    near.poly([(mx - 22, g - 29), (mx, g - 42), (mx + 22, g - 29)], o)
    near.rect(mx - 18, g - 29, 36, 29, base)
    near.poly([(mx - 19, g - 30), (mx, g - 40), (mx + 19, g - 30)], light)
    near.poly([(mx, g - 40), (mx + 19, g - 30), (mx, g - 33)], base)
    near.rect(mx - 18, g - 29, 2, 29, light)
    near.rect(mx + 16, g - 29, 2, 29, dark)
    for px in (mx - 13, mx + 9):
        near.rect(px, g - 27, 4, 27, shade(base, 1.12))
        near.rect(px + 3, g - 27, 1, 27, dark)
    near.ellipse(mx, g - 12, 5, 6, "#141020")
    near.rect(mx - 5, g - 12, 11, 12, "#141020")
    for i, (x, cross) in enumerate(((22, False), (40, True), (58, False), (92, False), (118, True), (150, False),
                                    (176, False), (198, True), (290, False), (308, True))):
        h = rng.randint(12, 18) if not cross else rng.randint(16, 21)
        tombstone(near, x, g, rng.choice((8, 10)), h, o, base, light, dark, cross)
    for x in range(0, W, 4):
        if rng.random() < 0.6:
            near.poly([(x, g), (x + 1, g - rng.randint(2, 5)), (x + 2, g)], "#2f3a4c")
    out.append(layer("near", near, -3.6, NEAR_FOLLOW, 4))

    gr = Sprite(W, 40, [0.5, 1.0])
    ground_strip(gr, rng, "#3e4a5e", "#56667c", "#2c3446", "#2e2838", "#261f30", "#1c1724",
                 ["#8a84a0", "#5a5470", "#4a4360"])
    out.append(layer("ground", gr, -3.5, 0.0, 6))

    out.append(layer("drift", fog(rng, "#b8b0d8", 0.12), -3.0, 0.02, 5, drift=0.3))
    return out


# ---- realm 2: the swamp ---------------------------------------------------------------------


def willow(sp, rng, x, ground, h, dark, base, light):
    sp.rect(x - 2, ground - h * 0.5, 4, h * 0.5, shade(dark, 0.8))
    sp.ellipse(x, ground - h * 0.7, h * 0.45, h * 0.3, dark)
    sp.ellipse(x - 2, ground - h * 0.75, h * 0.38, h * 0.22, base)
    sp.ellipse(x - h * 0.15, ground - h * 0.85, h * 0.18, h * 0.1, light)
    for i in range(9):
        dx = -h * 0.4 + i * h * 0.1
        sp.line(x + dx, ground - h * 0.6, x + dx + rng.uniform(-1, 1), ground - h * rng.uniform(0.18, 0.35), dark, 2)


def swamp():
    rng = seeded("swamp")
    out = []
    s = sky(["#1b2b28", "#223530", "#2b4037", "#364c3e", "#435944", "#52664b", "#647252", "#7a8058"])
    glow(s, 90, 92, 12, "#e0e0a8", ((3.0, 0.06), (2.0, 0.1), (1.4, 0.18)))
    s.circle(90, 92, 12, "#d8daa8")
    s.circle(88, 90, 9, "#e8eac0")
    for y, a in ((74, 0.22), (100, 0.28), (118, 0.3)):
        s.ellipse(rng.randint(40, 280), y, rng.randint(70, 120), 3, alpha("#a8b488", a))
    out.append(layer("sky", s, 0.0, 0.01, 0))

    far = Sprite(W, 100, [0.5, 0.0])
    top = ridge(rng, W, 74, 6, waves=((1.0, 2), (0.5, 5)))
    hill(far, top, "#33473a", light="#3d5240")
    for x in range(8, W, 26):
        willow(far, rng, x + rng.randint(-6, 6), 78, rng.randint(26, 40), "#2e4032", "#34493a", "#3d5240")
    out.append(layer("far", far, -3.6, 0.03, 2))

    mid = Sprite(W, 72, [0.5, 0.0])
    mid.rect(0, 60, W, 12, "#243428")
    for x in (30, 110, 196, 280):
        h = rng.randint(52, 66)
        trunk, lit = "#1f2b22", "#2c3c2e"
        for r in (-12, -5, 5, 12):  # the roots arching into the water
            mid.line(x, 72 - h * 0.35, x + r, 71, trunk, 2)
        mid.poly([(x - 4, 72 - h * 0.3), (x - 2, 72 - h), (x + 3, 72 - h), (x + 4, 72 - h * 0.3)], trunk)
        mid.line(x - 3, 72 - h * 0.35, x - 2, 72 - h + 2, lit)
        mid.ellipse(x, 72 - h, 22, 9, trunk)
        mid.ellipse(x - 3, 72 - h - 2, 16, 6, "#2a3a2c")
        for i in range(7):
            mx = x - 18 + i * 6
            mid.line(mx, 72 - h + 4, mx + 1, 72 - h + rng.randint(14, 26), "#3f5e3c")
    out.append(layer("mid", mid, -3.6, 0.06, 3))

    near = Sprite(W, 48, [0.5, 0.0])
    g = 47
    for x in range(0, W, 5):
        if rng.random() < 0.55:
            h = rng.randint(10, 24)
            tip = x + rng.randint(-2, 2)
            near.line(x, g, tip, g - h, "#3a5a34")
            if rng.random() < 0.4:  # a cattail's head
                near.rect(tip - 1, g - h - 1, 3, 5, "#2a1c14")
                near.rect(tip, g - h, 2, 4, "#6a4a2c")
                near.px(tip, g - h, "#8a6a40")
    for x in (70, 168, 236):  # pale toadstools, cool so the foes stand out
        h = rng.randint(8, 12)
        near.rect(x - 2, g - h, 5, h, "#1c2418")
        near.rect(x - 1, g - h, 3, h, "#b0b49a")
        near.ellipse(x, g - h, 8, 4, "#1c2418")
        near.ellipse(x, g - h, 7, 3, "#6a7a8c")
        near.ellipse(x - 2, g - h - 1, 3, 1, "#98a8b8")
        near.px(x + 3, g - h, "#d0d8e0")
    out.append(layer("near", near, -3.6, NEAR_FOLLOW, 4))

    gr = Sprite(W, 40, [0.5, 1.0])
    ground_strip(gr, rng, "#45553a", "#5e7048", "#303c2a", "#3a3424", "#2f2a1e", "#241f16",
                 ["#5a5038", "#4a6a4a", "#2a4a3a"])
    for x in (20, 130, 240):  # still pools of green water
        gr.ellipse(x + 30, 18, 26, 4, "#1e3428")
        gr.ellipse(x + 30, 18, 24, 3, "#2f5a44")
        gr.rect(x + 16, 17, 8, 1, "#6a9a70")
        gr.rect(x + 34, 19, 5, 1, "#5a8a62")
    out.append(layer("ground", gr, -3.5, 0.0, 6))

    out.append(layer("drift", fog(rng, "#c8d8a0", 0.1, h=40), -2.9, 0.02, 5, drift=0.15))
    out.append(layer("motes", motes(rng, ["#d8f070", "#f0f8a0"], 60, 22, 0.8), -1.6, 0.04, 5, drift=0.1))
    return out


# ---- realm 3: the caverns -------------------------------------------------------------------


def crystal(sp, x, ground, h, o, dark, base, light, lean=0):
    pts = [(x - 3, ground), (x - 3 + lean, ground - h + 3), (x + lean, ground - h), (x + 3 + lean, ground - h + 3),
           (x + 3, ground)]
    sp.poly([(px + (1 if px > x + lean else -1 if px < x + lean else 0), py - (1 if py < ground else 0))
             for px, py in pts], o)
    sp.poly(pts, base)
    sp.poly([(x - 2, ground), (x - 2 + lean, ground - h + 3), (x + lean, ground - h), (x + lean, ground)], light)
    sp.line(x + 2, ground - 1, x + 2 + lean, ground - h + 4, dark)


def caverns():
    rng = seeded("caverns")
    out = []
    s = sky(["#0e0c14", "#13111b", "#181622", "#1e1b2a", "#242132", "#2a273a", "#302c42", "#36324a"])
    glow(s, 170, 110, 30, "#5a9ab8", ((2.0, 0.05), (1.4, 0.08), (1.0, 0.1)))
    x = 0
    while x < W:  # the ceiling and its stalactites
        w, h = rng.randint(8, 22), rng.randint(14, 46)
        tip = x + w * rng.uniform(0.4, 0.6)
        s.poly([(x, 0), (tip, h), (x + w, 0)], "#0a080e")
        s.poly([(x + 1, 0), (tip, h - 4), (tip - 1, 0)], "#17141e")
        x += w - rng.randint(0, 4)
    sprinkle(s, rng, 18, 0, 20, W, 120, [alpha("#60c8d8", 0.6), alpha("#a0e8f0", 0.5)])
    out.append(layer("sky", s, 0.0, 0.01, 0))

    far = Sprite(W, 100, [0.5, 0.0])
    for cx in (40, 150, 250):  # rock columns from floor to ceiling
        w = rng.randint(24, 34)
        far.poly([(cx - w, 100), (cx - w * 0.45, 40), (cx - w * 0.6, 0), (cx + w * 0.6, 0), (cx + w * 0.45, 40),
                  (cx + w, 100)], "#2a2636")
        far.poly([(cx - w, 100), (cx - w * 0.45, 40), (cx - w * 0.6, 0), (cx - w * 0.4, 0), (cx - w * 0.25, 40),
                  (cx - w * 0.7, 100)], "#342f42")
    hill(far, ridge(rng, W, 82, 6), "#262232", light="#302b3e")
    out.append(layer("far", far, -3.6, 0.03, 2))

    mid = Sprite(W, 72, [0.5, 0.0])
    hill(mid, ridge(rng, W, 62, 4), "#1e1b28", light="#29253a")
    spikes(mid, rng, 0, W, 64, 18, 46, 8, 16, "#1e1b28", light="#2c2839", gap=(4, 22))
    out.append(layer("mid", mid, -3.6, 0.06, 3))

    near = Sprite(W, 48, [0.5, 0.0])
    g = 47
    spikes(near, rng, 0, W, g, 6, 16, 6, 12, "#2a2534", light="#3a3447", gap=(10, 40))
    o, dark, base, light = "#0e2230", "#1a5a70", "#2e8aa0", "#78c4d4"
    for x in (28, 120, 214, 296):
        glow(near, x, g - 8, 8, "#60d0e0", ((2.0, 0.06), (1.4, 0.1)))
        for dx, h, lean in ((-5, 9, -2), (0, 15, 0), (5, 11, 2)):
            crystal(near, x + dx, g, h, o, dark, base, light, lean)
    for x in (72, 168, 262):  # glowing cave mushrooms
        near.rect(x, g - 6, 2, 6, "#8a9ab0")
        near.ellipse(x + 1, g - 6, 4, 2, "#1a3040")
        near.ellipse(x + 1, g - 6, 3, 1, "#5ab8b0")
    out.append(layer("near", near, -3.6, NEAR_FOLLOW, 4))

    gr = Sprite(W, 40, [0.5, 1.0])
    ground_strip(gr, rng, "#4a4454", "#625b70", "#34303e", "#2e2a36", "#26222e", "#1c1922",
                 ["#4a4454", "#3a6a7a", "#5a5468"])
    out.append(layer("ground", gr, -3.5, 0.0, 6))
    out.append(layer("motes", motes(rng, ["#7ad8e8", "#b0f0f8"], 80, 26, 0.55), -0.8, 0.04, 5, drift=0.05))
    return out


# ---- realm 4: the burning waste -------------------------------------------------------------


def waste():
    rng = seeded("waste")
    out = []
    s = sky(["#1e0a0a", "#2c0e0c", "#3e140e", "#561c10", "#722612", "#903416", "#ac461c", "#c85e24"])
    for _ in range(10):  # ash clouds
        s.ellipse(rng.randint(0, W), rng.randint(10, 80), rng.randint(30, 60), rng.randint(4, 8),
                  alpha("#1a0a08", 0.35))
    glow(s, 60, 120, 14, "#ff8a40", ((2.6, 0.06), (1.8, 0.1), (1.3, 0.16)))
    s.circle(60, 120, 14, "#f0a050")
    s.circle(58, 118, 11, "#ffc878")
    out.append(layer("sky", s, 0.0, 0.01, 0))

    far = Sprite(W, 100, [0.5, 0.0])
    hill(far, ridge(rng, W, 80, 5), "#5a1e14", light="#6e2818")
    vx = 210
    far.poly([(vx - 70, 100), (vx - 14, 22), (vx + 14, 22), (vx + 70, 100)], "#4a1812")
    far.poly([(vx - 70, 100), (vx - 14, 22), (vx - 6, 22), (vx - 40, 100)], "#5c2216")
    glow(far, vx, 22, 10, "#ff7030", ((2.0, 0.1), (1.3, 0.2)))
    far.rect(vx - 13, 21, 26, 3, "#ff9a40")
    for dx, end in ((-6, 60), (4, 74), (9, 50)):  # lava running down
        far.line(vx + dx, 24, vx + dx * 3, end, "#e8602a")
        far.line(vx + dx, 24, vx + dx * 2, end * 0.6 + 10, "#ffb050")
    out.append(layer("far", far, -3.6, 0.03, 2))

    mid = Sprite(W, 72, [0.5, 0.0])
    hill(mid, ridge(rng, W, 60, 5, waves=((1.0, 3), (0.6, 7))), "#2a1210", light="#5a2414")
    spikes(mid, rng, 0, W, 62, 16, 40, 10, 22, "#2a1210", light="#6a2a16", gap=(6, 26))
    out.append(layer("mid", mid, -3.6, 0.06, 3))

    near = Sprite(W, 48, [0.5, 0.0])
    g = 47
    for x in (30, 150, 270):  # charred stumps with a glowing core
        h = rng.randint(12, 18)
        near.poly([(x - 6, g), (x - 4, g - h), (x - 1, g - h + 3), (x + 2, g - h - 2), (x + 5, g - h + 2),
                   (x + 6, g)], "#140a08")
        near.poly([(x - 4, g), (x - 3, g - h + 2), (x - 1, g - h + 4), (x - 1, g)], "#2e1a14")
        near.line(x + 1, g - 2, x + 2, g - h + 4, "#c84818")
    for x in (90, 210):  # a beast's ribs
        for i in range(5):
            near.line(x + i * 5, g, x + i * 5 + 4, g - 12 + abs(i - 2) * 2, "#8a7a6a")
        near.line(x - 2, g - 1, x + 26, g - 1, "#6a5a4e", 2)
    for x in (60, 180, 300):
        stone(near, x, g, 12, 7, "#140a08", "#3a2420", "#54342a", "#24140e")
    out.append(layer("near", near, -3.6, NEAR_FOLLOW, 4))

    gr = Sprite(W, 40, [0.5, 1.0])
    ground_strip(gr, rng, "#3a2824", "#543a32", "#281a18", "#2a1e1c", "#221816", "#1a1210",
                 ["#3a2824", "#4a3028", "#2a1a14"])
    x = 4
    while x < W:  # glowing fissures
        y = rng.randint(9, 30)
        pts = [(x, y)]
        for _ in range(rng.randint(2, 4)):
            pts.append((pts[-1][0] + rng.randint(3, 8), pts[-1][1] + rng.randint(-3, 3)))
        for a, b in zip(pts, pts[1:]):
            gr.line(a[0], a[1], b[0], b[1], "#b83c14")
            gr.px(a[0], a[1], "#ffa040")
        x += rng.randint(20, 44)
    out.append(layer("ground", gr, -3.5, 0.0, 6))
    out.append(layer("motes", motes(rng, ["#ff9a40", "#ffd070", "#ff6a20"], 100, 34, 0.8), 0.5, 0.04, 5,
                     drift=0.35))
    return out


REALMS = {1: graveyard, 2: swamp, 3: caverns, 4: waste}
