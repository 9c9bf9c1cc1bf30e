"""Arenas: wide landscape backgrounds (sky above, the land the cars fight on below), a
tileable ground strip for each, and the side border wall with its spikes.

Backgrounds are 2560 x 1080: the lower fifth is the land, so the ground strip laid along
the arena floor meets it."""
import math
import random

from .kit import clip_poly
from .palette import (CONCRETE, CONCRETE_DARK, DIRT, DIRT_DARK, GRASS, GRASS_DARK, HAZARD,
                      ICE, IRON, IRON_DARK, ROCK, ROCK_DARK, RUBBER, SAND, SAND_DARK,
                      SKY_DAY_LOW, SKY_DAY_TOP, SKY_DUSK_LOW, SKY_DUSK_TOP, SKY_NIGHT_LOW,
                      SKY_NIGHT_TOP, SNOW, STEEL, STEEL_DARK, STEEL_LIGHT, WHITE)
from .svg import OUTLINE, Art, Circle, Ellipse, Path, Poly, Rect, fmt, mix, shade

W, H = 2560, 1080
HORIZON = 860  # where the land starts


def _sky(a, top, low):
    g = a.gradient("linear", [(0, top), (1, low)], x1=0, y1=0, x2=0, y2=HORIZON)
    a.draw(Rect(0, 0, W, H), g, None)


def _ridge(rng, base, amp, step, jag=0.5):
    pts = [(0, H)]
    x = 0
    y = base
    while x <= W + step:
        y = base - amp * (0.5 + 0.5 * math.sin(x / (step * 3.1) + rng.uniform(0, 0.3))) * rng.uniform(1 - jag, 1)
        pts.append((x, y))
        x += step * rng.uniform(0.6, 1.4)
    pts.append((W, H))
    return Poly(pts)


def _cloud(a, x, y, s, col="#ffffff", op=0.9):
    for dx, dy, r in ((0, 0, 40), (44, -18, 50), (96, 0, 42), (48, 12, 44)):
        a.draw(Circle(x + dx * s, y + dy * s, r * s), col, None, opacity=op)


def desert():
    a = Art(W, H)
    rng = random.Random(1)
    _sky(a, SKY_DAY_TOP, SKY_DAY_LOW)
    a.draw(Circle(2050, 220, 110), "#fff3b0", None, opacity=0.5)
    a.draw(Circle(2050, 220, 80), "#fff8d6", None)
    for x, y, s in ((240, 180, 1.2), (900, 120, 0.9), (1500, 240, 1.1)):
        _cloud(a, x, y, s)
    a.draw(_ridge(rng, 700, 180, 90), mix(ROCK, SKY_DAY_LOW, 0.6), None)
    # mesas: flat-topped rocks with bands
    for x0, w, top in ((120, 420, 520), (820, 300, 600), (1500, 520, 470), (2200, 280, 580)):
        pts = [(x0, HORIZON), (x0 + 30, top + 40), (x0 + 60, top), (x0 + w - 60, top), (x0 + w - 30, top + 40),
               (x0 + w, HORIZON)]
        a.draw(Poly(pts), ROCK, OUTLINE, 6)
        for k in range(1, 4):
            yy = top + (HORIZON - top) * k / 4
            c = clip_poly([(x0, yy), (x0 + w, yy), (x0 + w, yy + 18), (x0, yy + 18)], x0 + 20 + k * 6, top,
                          x0 + w - 20 - k * 6, HORIZON)
            if len(c) >= 3:
                a.draw(Poly(c), ROCK_DARK, None)
        a.draw(Poly([(x0 + 60, top), (x0 + w - 60, top), (x0 + w - 50, top + 16), (x0 + 70, top + 16)]),
               shade(ROCK, 0.25), None)
    a.draw(_ridge(rng, HORIZON + 10, 40, 160, 0.3), SAND_DARK, OUTLINE, 6)
    a.draw(Rect(0, HORIZON + 40, W, H - HORIZON - 40), SAND, None)
    # cacti
    for x, hgt in ((420, 150), (1320, 110), (1980, 170)):
        _cactus(a, x, HORIZON + 60, hgt)
    return a


def _cactus(a, x, y, h):
    g = "#5aa64a"
    a.draw(Rect(x - 16, y - h, 32, h, 16), g, OUTLINE, 5)
    a.draw(Path(f"M{x - 14} {y - h * 0.5} h-26 q-10 0 -10 -10 v-{h * 0.25} q0 -12 12 -12 q12 0 12 12 v{h * 0.12} h12z"),
           g, OUTLINE, 5)
    a.draw(Path(f"M{x + 14} {y - h * 0.62} h22 q10 0 10 -10 v-{h * 0.2} q0 -12 -12 -12 q-12 0 -12 12 v{h * 0.08} h-8z"),
           g, OUTLINE, 5)
    a.draw(Rect(x - 6, y - h + 12, 6, h - 24, 3), "#7cc46a", None)


def junkyard():
    a = Art(W, H)
    rng = random.Random(2)
    _sky(a, SKY_DUSK_TOP, SKY_DUSK_LOW)
    a.draw(Circle(700, 700, 230), "#ffcf7a", None, opacity=0.55)
    a.draw(Circle(700, 700, 170), "#ffe29a", None)
    for x, y, s in ((1300, 200, 1.3), (300, 300, 0.8), (2000, 140, 1.0)):
        _cloud(a, x, y, s, "#f7b3a0", 0.7)
    # far scrap heaps
    a.draw(_ridge(rng, 760, 160, 70, 0.7), "#6b4f77", None)
    # cranes
    for x, hgt in ((380, 520), (1900, 600)):
        _crane(a, x, HORIZON, hgt)
    # wrecks half sunk in the near heaps: small, dim and behind the heap line, so that they
    # read as scenery and never as more fighters
    for x, y in ((260, 800), (1100, 780), (1560, 820), (2300, 790)):
        _wreck(a, x, y, rng)
    a.draw(_ridge(rng, 840, 120, 60, 0.8), "#4b3a55", OUTLINE, 6)
    for x, y in ((760, 850), (820, 830), (2060, 855)):
        a.draw(Circle(x, y, 34), RUBBER, OUTLINE, 5)
        a.draw(Circle(x, y, 14), "#4b3a55", OUTLINE, 4)
    a.draw(Rect(0, HORIZON + 20, W, H - HORIZON - 20), DIRT, OUTLINE, 6)
    return a


def _crane(a, x, base, h):
    col = HAZARD
    a.draw(Rect(x - 18, base - h, 36, h), col, OUTLINE, 6)
    for k in range(int(h / 60)):
        y = base - h + k * 60
        a.draw(Path(f"M{x - 18} {y} L{x + 18} {y + 60} M{x + 18} {y} L{x - 18} {y + 60}"), "none", OUTLINE, 4)
    a.draw(Rect(x - 40, base - h - 30, 360, 30), col, OUTLINE, 6)
    a.draw(Rect(x - 60, base - h - 70, 70, 50, 6), "#ffffff", OUTLINE, 6)
    a.draw(Rect(x - 50, base - h - 62, 30, 22, 3), "#8fd8ff", OUTLINE, 3)
    a.draw(Path(f"M{x + 280} {base - h} v160"), "none", OUTLINE, 5)
    a.draw(Rect(x + 250, base - h + 160, 60, 40, 6), STEEL_DARK, OUTLINE, 5)


def _wreck(a, x, y, rng):
    heap = "#4b3a55"
    col = mix(rng.choice(["#c9534a", "#4f7fc4", "#d6a53a", "#6aa35a"]), heap, 0.65)
    glass = mix("#9fd3e8", heap, 0.65)
    line = mix(OUTLINE, heap, 0.4)
    ang = rng.uniform(-14, 14)
    with a.group(f"translate({x} {y}) scale(0.36) rotate({fmt(ang)}) translate({-x} {-y})"):
        a.draw(Path(f"M{x - 110} {y} v-50 q0 -10 10 -10 h60 l30 -36 h90 l24 36 h36 q10 0 10 10 v50z"),
               col, line, 6)
        a.draw(Poly([(x - 10, y - 56), (x + 14, y - 84), (x + 70, y - 84), (x + 88, y - 56)]), glass, line, 5)
        for wx in (x - 70, x + 90):
            a.draw(Circle(wx, y, 28), mix(RUBBER, heap, 0.4), line, 5)
            a.draw(Circle(wx, y, 10), mix(STEEL, heap, 0.6), line, 3)


def factory():
    a = Art(W, H)
    rng = random.Random(3)
    _sky(a, SKY_NIGHT_TOP, SKY_NIGHT_LOW)
    for i in range(70):
        x, y = rng.uniform(0, W), rng.uniform(0, 560)
        a.draw(Circle(x, y, rng.uniform(1.5, 4)), "#ffffff", None, opacity=rng.uniform(0.4, 0.9))
    a.draw(Circle(1900, 200, 90), "#f4f0d8", None)
    a.draw(Circle(1870, 180, 18), "#dcd6b8", None)
    a.draw(Circle(1930, 230, 12), "#dcd6b8", None)
    a.draw(_ridge(rng, 720, 120, 120, 0.4), "#2c3566", None)
    # factory blocks with lit windows and chimneys
    x = 40
    while x < W:
        w = rng.uniform(220, 380)
        top = rng.uniform(480, 640)
        a.draw(Rect(x, top, w, HORIZON - top + 20), "#262c52", OUTLINE, 6)
        # saw-tooth roof
        teeth = int(w // 70)
        pts = [(x, top)]
        for k in range(teeth):
            pts += [(x + k * w / teeth, top - 40), (x + (k + 1) * w / teeth, top)]
        a.draw(Poly(pts + [(x + w, top)]), "#2f3766", OUTLINE, 5)
        for wy in range(int(top + 40), HORIZON - 40, 70):
            for wx in range(int(x + 30), int(x + w - 40), 70):
                lit = rng.random() < 0.55
                a.draw(Rect(wx, wy, 34, 40, 4), "#ffd66b" if lit else "#1a1f3d", OUTLINE, 3)
        if rng.random() < 0.7:
            cx = x + w * rng.uniform(0.2, 0.8)
            ch = rng.uniform(200, 300)
            a.draw(Rect(cx - 24, top - ch, 48, ch), "#3a2f4a", OUTLINE, 6)
            a.draw(Rect(cx - 30, top - ch - 10, 60, 22, 4), "#4a3d5c", OUTLINE, 5)
            for k, (dx, dy, r) in enumerate(((0, -60, 36), (40, -110, 48), (100, -150, 60))):
                a.draw(Circle(cx + dx, top - ch + dy, r), "#5d6690", None, opacity=0.55 - k * 0.12)
        x += w + rng.uniform(30, 90)
    a.draw(Rect(0, HORIZON + 20, W, H - HORIZON - 20), CONCRETE_DARK, OUTLINE, 6)
    return a


def snow():
    a = Art(W, H)
    rng = random.Random(4)
    _sky(a, "#6fb3e8", "#e3f3ff")
    for x, y, s in ((500, 160, 1.1), (1600, 100, 1.4), (2300, 260, 0.9)):
        _cloud(a, x, y, s)
    for x0, w, top, col in ((-100, 1100, 260, "#8fa8c8"), (700, 1200, 200, "#7d97bb"), (1600, 1100, 300, "#8fa8c8")):
        peak = x0 + w / 2
        pts = [(x0, HORIZON), (peak, top), (x0 + w, HORIZON)]
        a.draw(Poly(pts), col, OUTLINE, 6)
        cap = [(peak - (w / 2) * 0.28, top + (HORIZON - top) * 0.28), (peak, top),
               (peak + (w / 2) * 0.28, top + (HORIZON - top) * 0.28),
               (peak + 40, top + (HORIZON - top) * 0.22), (peak, top + (HORIZON - top) * 0.3),
               (peak - 50, top + (HORIZON - top) * 0.22)]
        a.draw(Poly(cap), SNOW, OUTLINE, 5)
    a.draw(_ridge(rng, 800, 60, 110, 0.3), ICE, OUTLINE, 6)
    for i in range(26):
        x = rng.uniform(0, W)
        _pine(a, x, 840 + rng.uniform(-10, 20), rng.uniform(90, 160))
    a.draw(Rect(0, HORIZON + 20, W, H - HORIZON - 20), SNOW, OUTLINE, 6)
    return a


def _pine(a, x, y, h):
    a.draw(Rect(x - 8, y - 20, 16, 26), "#6b4a2f", OUTLINE, 4)
    for k in range(3):
        w = h * (0.5 - k * 0.12)
        yy = y - 14 - k * h * 0.28
        a.draw(Poly([(x - w / 2, yy), (x, yy - h * 0.42), (x + w / 2, yy)]), "#2f7a57", OUTLINE, 4)
    a.draw(Poly([(x - h * 0.1, y - 14 - 2 * h * 0.28 - h * 0.26), (x, y - 14 - 2 * h * 0.28 - h * 0.42),
                 (x + h * 0.1, y - 14 - 2 * h * 0.28 - h * 0.26)]), SNOW, None)


BACKGROUNDS = [desert, junkyard, factory, snow]


# ---------------------------------------------------------------- ground strips

def ground(theme):
    """A strip 512 x 192 that tiles left to right: the surface line on top, the soil below."""
    w, h = 512, 192
    a = Art(w, h)
    rng = random.Random(10 + theme)
    top_col, soil, soil_dark, edge = {
        0: (SAND_DARK, SAND, SAND_DARK, "#f3cf92"),
        1: ("#5a4a3a", DIRT, DIRT_DARK, "#a07a55"),
        2: (IRON, CONCRETE, CONCRETE_DARK, STEEL_LIGHT),
        3: (ICE, SNOW, "#c9dcea", WHITE),
    }[theme]
    a.draw(Rect(0, 0, w, h), soil, None)
    for i in range(10):
        x = rng.uniform(20, w - 60)
        y = rng.uniform(60, h - 30)
        a.draw(Ellipse(x, y, rng.uniform(14, 34), rng.uniform(7, 14)), soil_dark, None)
    if theme == 2:
        # concrete slabs with seams and a hazard edge
        for x in (0, 128, 256, 384):
            a.draw(Rect(x, 0, 128, h), "none", CONCRETE_DARK, 4)
        for x in range(0, w, 32):
            a.draw(Poly([(x, 0), (x + 16, 0), (x + 4, 22), (x - 12, 22)]), HAZARD, None)
            a.draw(Poly([(x + 16, 0), (x + 32, 0), (x + 20, 22), (x + 4, 22)]), IRON_DARK, None)
        a.draw(Rect(0, 22, w, 4), OUTLINE, None)
        return a
    a.draw(Rect(0, 0, w, 26), top_col, None)
    a.draw(Rect(0, 0, w, 9), edge, None)
    a.draw(Rect(0, 24, w, 5), OUTLINE, None, opacity=0.8)
    if theme == 1:
        # a tyre track and bits of scrap in the dirt
        for x in range(8, w, 32):
            a.draw(Rect(x, 40, 18, 8, 3), DIRT_DARK, None)
        for x, y in ((90, 120), (300, 150), (430, 96)):
            a.draw(Rect(x, y, 26, 10, 3), STEEL_DARK, OUTLINE, 3)
    return a


# ---------------------------------------------------------------- borders and spikes

def border():
    """The side wall: 1 x 8 cells of stacked steel plates between hazard ends."""
    w, h = 128, 1024
    a = Art(w, h)
    a.draw(Rect(4, 0, w - 8, h), STEEL_DARK, OUTLINE, 6)
    for y in range(0, h, 128):
        a.draw(Rect(14, y + 10, w - 28, 108, 8), STEEL, OUTLINE, 4)
        a.draw(Rect(20, y + 16, 12, 96, 4), STEEL_LIGHT, None)
        for bx in (26, w - 26):
            for by in (y + 24, y + 104):
                a.draw(Circle(bx, by, 5), STEEL_LIGHT, OUTLINE, 2.5)
    for y0 in (0, h - 64):
        a.draw(Rect(4, y0, w - 8, 64), HAZARD, OUTLINE, 5)
        for k in range(-2, 6):
            c = clip_poly([(k * 40, y0 + 64), (k * 40 + 20, y0 + 64), (k * 40 + 84, y0), (k * 40 + 64, y0)],
                          4, y0, w - 4, y0 + 64)
            if len(c) >= 3:
                a.draw(Poly(c), IRON_DARK, None)
        a.draw(Rect(4, y0, w - 8, 64), "none", OUTLINE, 5)
    return a


def spikes():
    """The spikes a border pushes out: a rail with spikes pointing right (mirror it for
    the border on the right)."""
    w, h = 96, 1024
    a = Art(w, h)
    for y in range(0, h, 64):
        c = y + 32
        a.draw(Poly([(12, c - 26), (w - 4, c), (12, c + 26)]), STEEL, OUTLINE, 5)
        a.draw(Poly([(12, c - 26), (w - 4, c), (12, c - 4)]), STEEL_LIGHT, None)
        a.draw(Poly([(12, c - 26), (w - 4, c), (12, c + 26)]), "none", OUTLINE, 5)
    a.draw(Rect(0, 0, 22, h, 6), IRON, OUTLINE, 5)
    for y in range(32, h, 64):
        a.draw(Circle(11, y, 5), STEEL_LIGHT, OUTLINE, 2.5)
    return a


def pictures():
    out = []
    for i, bg in enumerate(BACKGROUNDS, start=1):
        out.append((f"T_BattleZone_{i}.svg", bg()))
        out.append((f"Ground_{i}.svg", ground(i - 1)))
    out.append(("Border.svg", border()))
    out.append(("Spikes.svg", spikes()))
    return out
