"""Drawing helpers for the realm backgrounds: colours, shape sprites and the few props the
realms share (ridges with a lit rim, dead trees, pines, stones). Coordinates are recipe pixels
from the top left, 16 to a world unit."""

import math
import random

W = 320  # every layer is this wide: 20 units, the field and the parallax margin


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def hexc(t, alpha=None):
    s = "#" + "".join("%02x" % max(0, min(255, int(round(v)))) for v in t)
    if alpha is not None:
        s += "%02x" % max(0, min(255, int(round(alpha * 255))))
    return s


def mix(a, b, t):
    """Colour a moved a share t of the way to colour b."""
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1, towards white) tone of c."""
    r = rgb(c)
    if f <= 1:
        return hexc(tuple(v * f for v in r))
    return mix(c, "#ffffff", min(1.0, f - 1))


def alpha(c, a):
    return hexc(rgb(c), a)


class Sprite:
    def __init__(self, w, h, pivot):
        self.w, self.h, self.pivot, self.shapes = w, h, pivot, []

    def rect(self, x, y, w, h, c):
        x, y, w, h = int(round(x)), int(round(y)), int(round(w)), int(round(h))
        if w > 0 and h > 0:
            self.shapes.append({"rect": [x, y, w, h], "color": c})

    def px(self, x, y, c):
        self.rect(x, y, 1, 1, c)

    def circle(self, x, y, r, c, width=None):
        s = {"circle": [int(round(x)), int(round(y)), r], "color": c}
        if width:
            s["width"] = width
        self.shapes.append(s)

    def ellipse(self, x, y, rx, ry, c):
        self.shapes.append({"ellipse": [int(round(x)), int(round(y)), rx, ry], "color": c})

    def poly(self, pts, c):
        self.shapes.append({"polygon": [[int(round(x)), int(round(y))] for x, y in pts], "color": c})

    def line(self, x0, y0, x1, y1, c, width=1):
        s = {"line": [int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))], "color": c}
        if width != 1:
            s["width"] = width
        self.shapes.append(s)

    def json(self):
        return {"size": [self.w, self.h], "pivot": self.pivot, "shapes": compact(self.shapes)}


def single_pixel(shape):
    r = shape.get("rect")
    return r is not None and r[2] == 1 and r[3] == 1


def compact(shapes):
    """The same picture in fewer shapes: each stretch of single pixels (stars, motes, speckles)
    becomes one "pixels" shape per colour. Pixels at different places do not touch one another, so
    within a stretch their order is free; a place painted twice ends the stretch there."""
    out, group, seen = [], {}, set()

    def flush():
        for colour, pts in group.items():
            if len(pts) == 2:
                out.append({"rect": [pts[0], pts[1], 1, 1], "color": colour})
            else:
                out.append({"pixels": pts, "color": colour})
        group.clear()
        seen.clear()

    for shape in shapes:
        if not single_pixel(shape):
            flush()
            out.append(shape)
            continue
        x, y = shape["rect"][0], shape["rect"][1]
        if (x, y) in seen:
            flush()
        seen.add((x, y))
        group.setdefault(shape["color"], []).extend([x, y])
    flush()
    return out


def bands(sp, colours, top=0, height=None):
    """A vertical gradient in flat bands, the pixel-art way."""
    height = sp.h - top if height is None else height
    n = len(colours)
    for i, c in enumerate(colours):
        y0 = top + height * i // n
        y1 = top + height * (i + 1) // n
        sp.rect(0, y0, sp.w, y1 - y0 + (1 if i < n - 1 else 0), c)


def ridge(rng, w, base, amp, step=8, rough=0.35, waves=((1.0, 2), (0.5, 5)), seamless=True):
    """Points of a skyline from x = 0 to w: a few sines (whole periods over w when seamless,
    so a drifting or wrapping layer meets itself) and a little roughness."""
    phases = [rng.uniform(0, 2 * math.pi) for _ in waves]
    pts = []
    for x in range(0, w + 1, step):
        y = 0.0
        for (a, k), ph in zip(waves, phases):
            y += a * math.sin(2 * math.pi * k * x / w + ph)
        y = y / sum(a for a, _ in waves)
        j = rng.uniform(-rough, rough) if 0 < x < w or not seamless else 0.0
        pts.append((x, base - amp * (y + j)))
    if seamless:
        pts[-1] = (w, pts[0][1])
    return pts


def hill(sp, top, base, light=None, dark=None, rim=2, bottom=None):
    """A filled silhouette under the skyline `top`, with a lit rim along its top (light from
    above) and a darker foot."""
    bottom = sp.h if bottom is None else bottom
    close = [(sp.w, bottom), (0, bottom)]
    if light:
        sp.poly(top + close, light)
        sp.poly([(x, y + rim) for x, y in top] + close, base)
    else:
        sp.poly(top + close, base)
    if dark:
        depth = max(2, (bottom - min(y for _, y in top)) // 3)
        sp.poly([(x, y + rim + depth) for x, y in top] + close, dark)


def spikes(sp, rng, x0, x1, ground, hmin, hmax, wmin, wmax, colour, light=None, gap=(2, 10)):
    """Upward spikes (stalagmites, rocks, crags) along the ground, lit on their left face."""
    x = x0 + rng.randint(0, gap[1])
    while x < x1:
        w = rng.randint(wmin, wmax)
        h = rng.randint(hmin, hmax)
        tip = x + w * rng.uniform(0.35, 0.6)
        sp.poly([(x, ground), (tip, ground - h), (x + w, ground)], colour)
        if light:
            sp.poly([(x, ground), (tip, ground - h), (tip - 1, ground - h + 3), (x + w * 0.3, ground)], light)
        x += w + rng.randint(*gap)


def dead_tree(sp, rng, x, ground, h, colour, width=3, light=None):
    """A bare tree: a trunk that narrows and a few forked branches."""

    def branch(x0, y0, ang, length, wd, depth):
        x1 = x0 + math.cos(ang) * length
        y1 = y0 - math.sin(ang) * length
        sp.line(x0, y0, x1, y1, colour, wd)
        if depth <= 0:
            return
        for d in (-1, 1):
            if rng.random() < 0.85:
                branch(x1, y1, ang + d * rng.uniform(0.35, 0.8), length * rng.uniform(0.5, 0.7), max(1, wd - 1),
                       depth - 1)

    sp.poly([(x - width, ground), (x - 1, ground - h * 0.55), (x + 1, ground - h * 0.55), (x + width, ground)],
            colour)
    if light:
        sp.line(x - width + 1, ground - 1, x - 1, ground - h * 0.5, light)
    branch(x, ground - h * 0.5, math.pi / 2 + rng.uniform(-0.2, 0.2), h * 0.45, max(1, width - 1), 3)


def pine(sp, x, ground, h, dark, base, light, snow=None):
    """A fir of stacked tiers, lit on the left, snow on each tier's top if given."""
    sp.rect(x - 1, ground - h * 0.2, 3, h * 0.2, shade(dark, 0.8))
    tiers = 4
    for i in range(tiers):
        t = i / tiers
        top = ground - h + h * 0.22 * i
        half = h * (0.16 + 0.1 * i)
        bot = top + h * 0.34
        sp.poly([(x - half, bot), (x, top), (x + half, bot)], dark)
        sp.poly([(x - half, bot), (x, top), (x + 1, bot - 1), (x - half * 0.3, bot)], base)
        sp.poly([(x - half + 1, bot - 1), (x - 1, top + 2), (x - half * 0.4, bot - 1)], light)
        if snow:
            sp.poly([(x - half * 0.55, top + h * 0.2), (x, top), (x + half * 0.55, top + h * 0.2),
                     (x + half * 0.2, top + h * 0.16), (x, top + h * 0.19), (x - half * 0.3, top + h * 0.15)], snow)
        del t


def stone(sp, x, y, w, h, outline, base, light, dark):
    """A small outlined stone lying on the ground (its bottom at y)."""
    sp.ellipse(x, y - h / 2, w / 2 + 1, h / 2 + 1, outline)
    sp.ellipse(x, y - h / 2, w / 2, h / 2, base)
    sp.ellipse(x + w * 0.15, y - h * 0.35, w * 0.3, h * 0.25, dark)
    sp.ellipse(x - w * 0.15, y - h * 0.65, w * 0.25, h * 0.2, light)


def sprinkle(sp, rng, n, x0, y0, x1, y1, colours, size=(1, 1)):
    for _ in range(n):
        sp.rect(rng.randint(x0, x1 - 1), rng.randint(y0, y1 - 1), size[0], size[1], rng.choice(colours))


def stars(sp, rng, n, y1, colours):
    for _ in range(n):
        x, y = rng.randint(0, sp.w - 1), rng.randint(0, y1)
        c = rng.choice(colours)
        sp.px(x, y, c)
        if rng.random() < 0.12:  # a few bright ones with a cross
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                sp.px(x + dx, y + dy, alpha(c, 0.5))


def ground_strip(sp, rng, top, top_light, top_dark, soil, soil_dark, soil_deep, bits, lip=5):
    """The field's ground: a lit top edge the hero stands on, soil in three bands, and bits
    (pebbles, roots) scattered in it."""
    sp.rect(0, 0, sp.w, sp.h, soil)
    sp.rect(0, 14, sp.w, 10, soil_dark)
    sp.rect(0, 24, sp.w, sp.h - 24, soil_deep)
    sp.rect(0, 0, sp.w, lip, top)
    sp.rect(0, 0, sp.w, 2, top_light)
    sp.rect(0, lip, sp.w, 2, top_dark)
    for x in range(0, sp.w, 3):
        if rng.random() < 0.35:
            sp.px(x, lip + 2, top_dark)
        if rng.random() < 0.25:
            sp.px(x, 0, shade(top_light, 1.2))
    for _ in range(28):
        x, y = rng.randint(2, sp.w - 6), rng.randint(lip + 5, sp.h - 4)
        c = rng.choice(bits)
        w = rng.randint(2, 5)
        sp.rect(x, y, w, 2, c)
        sp.rect(x, y, w, 1, shade(c, 1.15))
        sp.rect(x + 1, y + 2, w - 1, 1, shade(c, 0.7))


def seeded(name):
    return random.Random(sum(ord(ch) * (i + 1) for i, ch in enumerate(name)))



# The near layers' parallax: the most a layer of W pixels may follow the hero and still cover the
# whole view (17.8 units, and the hit shake) with the hero at either spawn point, 10.5 units out.
NEAR_FOLLOW = 0.08


def layer(key, sp, y, follow, order, drift=0.0):
    return {"key": key, "sprite": sp, "y": y, "follow": follow, "order": order, "drift": drift}


def sky(colours, h=160):
    sp = Sprite(W, h, [0.5, 0.5])
    bands(sp, colours)
    return sp


def glow(sp, x, y, r, colour, rings=((2.2, 0.08), (1.6, 0.14), (1.25, 0.25))):
    for f, a in rings:
        sp.circle(x, y, int(r * f), alpha(colour, a))


def fog(rng, colour, a, h=36, n=14):
    sp = Sprite(W, h, [0.5, 0.5])
    for i in range(n):
        x = (i + rng.random() * 0.5) * W / n
        for dx in (-W, 0, W):  # drawn wrapped, so the two copies meet
            sp.ellipse(x + dx, h * rng.uniform(0.45, 0.7), rng.randint(18, 34), rng.randint(4, 8), alpha(colour, a))
    return sp


def motes(rng, colours, h, n, a=0.7):
    sp = Sprite(W, h, [0.5, 0.5])
    for _ in range(n):
        x, y = rng.randint(1, W - 2), rng.randint(1, h - 2)
        c = rng.choice(colours)
        sp.px(x, y, alpha(c, a))
        if rng.random() < 0.3:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                sp.px(x + dx, y + dy, alpha(c, a * 0.35))
    return sp
