"""Effects: hits, explosions, smoke, debris, flames, exhausts, muzzle flashes, bullets and
the car's shadow. Animated effects come as numbered frames (_0, _1, ...); directional
ones point right from their left-centre point (where a nozzle or muzzle is)."""
import math
import random

from .palette import (BRASS, BRASS_DARK, COPPER, FLAME, FLAME_CORE, FLAME_EDGE, FLAME_HOT,
                      IRON, IRON_DARK, PLASMA, PLASMA_CORE, SMOKE, SMOKE_LIGHT, STEEL,
                      STEEL_DARK, STEEL_LIGHT, WHITE)
from .svg import OUTLINE, Art, Circle, Ellipse, Path, Poly, Rect, fmt, regular, star


def _blob(cx, cy, r, n, rng, wobble=0.22):
    """A lumpy round cloud outline."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1 + rng.uniform(-wobble, wobble))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = ""
    for i in range(n):
        p0 = pts[i]
        p1 = pts[(i + 1) % n]
        mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
        # bulge each segment outwards
        ox, oy = mx - cx, my - cy
        k = 0.35
        cxp, cyp = mx + ox * k, my + oy * k
        if i == 0:
            d += f"M{fmt(p0[0])} {fmt(p0[1])}"
        d += f" Q{fmt(cxp)} {fmt(cyp)} {fmt(p1[0])} {fmt(p1[1])}"
    return Path(d + "z")


def hit(frame):
    a = Art(128, 128)
    c = 64
    s = [0.55, 1.0, 0.8][frame]
    rng = random.Random(7 + frame)
    a.draw(star(c, c, 58 * s, 20 * s, 8, 10 * frame), FLAME_HOT, OUTLINE, 4)
    a.draw(star(c, c, 40 * s, 14 * s, 8, 10 * frame + 22), FLAME_CORE, None)
    a.draw(Circle(c, c, 12 * s), WHITE, None)
    if frame:
        for i in range(7):
            ang = rng.uniform(0, 2 * math.pi)
            r0 = 40 * s + rng.uniform(0, 14)
            x, y = c + r0 * math.cos(ang), c + r0 * math.sin(ang)
            a.draw(Circle(x, y, rng.uniform(2.5, 4.5) * (1.3 - 0.3 * frame)), FLAME_HOT, OUTLINE, 2)
    return a


EXPLOSION = [
    # scale, fire share, smoke share, opacity
    (0.35, 1.0, 0.0, 1.0),
    (0.62, 1.0, 0.25, 1.0),
    (0.85, 0.75, 0.55, 1.0),
    (1.0, 0.4, 0.85, 0.95),
    (1.08, 0.1, 1.0, 0.75),
    (1.12, 0.0, 1.0, 0.45),
]


def explosion(frame):
    a = Art(256, 256)
    c = 128
    s, fire, smoke, op = EXPLOSION[frame]
    rng = random.Random(11)
    if smoke:
        for i in range(7):
            ang = 2 * math.pi * i / 7 + 0.3
            r = 78 * s
            a.draw(_blob(c + r * math.cos(ang) * 0.6, c + r * math.sin(ang) * 0.55, 34 * s * smoke + 8, 9, rng),
                   SMOKE, OUTLINE, 4, opacity=op)
        a.draw(_blob(c, c, 70 * s * smoke + 10, 12, rng), SMOKE_LIGHT, OUTLINE, 4, opacity=op)
    if fire:
        a.draw(_blob(c, c, 100 * s * fire + 6, 14, rng, 0.28), FLAME_EDGE, OUTLINE, 5)
        a.draw(_blob(c, c, 78 * s * fire + 4, 12, rng, 0.25), FLAME, None)
        a.draw(_blob(c, c, 54 * s * fire + 3, 10, rng, 0.2), FLAME_HOT, None)
        a.draw(_blob(c, c, 30 * s * fire + 2, 9, rng, 0.2), FLAME_CORE, None)
    if 1 <= frame <= 4:
        for i in range(9):
            ang = rng.uniform(0, 2 * math.pi)
            r = (60 + 40 * frame) * s * rng.uniform(0.7, 1.0)
            x, y = c + r * math.cos(ang), c + r * math.sin(ang)
            if 8 < x < 248 and 8 < y < 248:
                a.draw(Circle(x, y, rng.uniform(3, 6)), FLAME_HOT, OUTLINE, 2)
    return a


def smoke(frame):
    a = Art(128, 128)
    rng = random.Random(21 + frame)
    s = [0.6, 0.85, 1.0][frame]
    op = [0.95, 0.8, 0.55][frame]
    a.draw(_blob(64, 68, 46 * s, 10, rng), SMOKE, OUTLINE, 4, opacity=op)
    a.draw(_blob(58, 60, 30 * s, 9, rng), SMOKE_LIGHT, None, opacity=op)
    return a


def spark():
    a = Art(32, 32)
    a.draw(star(16, 16, 15, 5, 4), FLAME_HOT, None)
    a.draw(Circle(16, 16, 5), WHITE, None)
    return a


def ember():
    a = Art(24, 24)
    a.draw(Circle(12, 12, 9), FLAME, OUTLINE, 2.5)
    a.draw(Circle(11, 11, 4.5), FLAME_CORE, None)
    return a


def debris(n):
    a = Art(48, 48)
    rng = random.Random(31 + n)
    if n == 0:
        pts = [(6, 14), (30, 6), (42, 20), (36, 40), (14, 42)]
        a.draw(Poly([(x + rng.uniform(-2, 2), y + rng.uniform(-2, 2)) for x, y in pts]), STEEL, OUTLINE, 3.5)
        a.draw(Circle(22, 22, 3.5), IRON_DARK, None)
    elif n == 1:
        a.draw(Poly([(4, 30), (20, 8), (44, 16), (30, 40)]), IRON, OUTLINE, 3.5)
        a.draw(Poly([(12, 28), (22, 14), (34, 18)]), STEEL_DARK, None)
    elif n == 2:
        a.draw(regular(24, 24, 16, 6), STEEL_LIGHT, OUTLINE, 3.5)
        a.draw(Circle(24, 24, 7), IRON_DARK, OUTLINE, 2.5)
    else:
        a.draw(star(24, 24, 20, 14, 8), STEEL, OUTLINE, 3)
        a.draw(Circle(24, 24, 8), IRON_DARK, OUTLINE, 2.5)
    return a


def _tongue(x0, y, length, r0, r1, rng, wiggle=0.15, lobes=5):
    """A flame tongue from (x0, y) to the right: narrow at the root, lobed along its sides."""
    top, bot = [], []
    for i in range(lobes + 1):
        t = i / lobes
        w = r0 + (r1 - r0) * math.sin(min(1, t * 1.3) * math.pi / 2) * (1 - t ** 3)
        w *= 1 + rng.uniform(-wiggle, wiggle)
        x = x0 + length * t
        top.append((x, y - w))
        bot.append((x, y + w))
    d = f"M{fmt(x0)} {fmt(y)}"
    for i in range(1, len(top)):
        p0, p1 = top[i - 1], top[i]
        d += f" Q{fmt((p0[0] + p1[0]) / 2)} {fmt(min(p0[1], p1[1]) - 6)} {fmt(p1[0])} {fmt(p1[1])}"
    tip = (x0 + length + 8, y + rng.uniform(-4, 4))
    d += f" L{fmt(tip[0])} {fmt(tip[1])}"
    for i in range(len(bot) - 1, 0, -1):
        p0, p1 = bot[i], bot[i - 1]
        d += f" Q{fmt((p0[0] + p1[0]) / 2)} {fmt(max(p0[1], p1[1]) + 6)} {fmt(p1[0])} {fmt(p1[1])}"
    return Path(d + "z")


def flame(frame, inferno=False):
    w, h = (320, 160) if inferno else (256, 128)
    a = Art(w, h)
    y = h / 2
    rng = random.Random(41 + frame + (100 if inferno else 0))
    grow = [0.8, 1.0, 0.92][frame]
    length = (w - 24) * grow
    spread = h / 2 - 10
    cols = [(FLAME_EDGE, 1.0), (FLAME, 0.74), (FLAME_HOT, 0.5), (FLAME_CORE, 0.26)]
    if inferno:
        cols = [(FLAME_EDGE, 1.0), (FLAME, 0.78), (FLAME_HOT, 0.55), (PLASMA, 0.32), (PLASMA_CORE, 0.16)]
    for i, (col, k) in enumerate(cols):
        shape = _tongue(2, y, length * (0.55 + 0.45 * k), 6 * k + 2, spread * k, rng)
        a.draw(shape, col, OUTLINE if i == 0 else None, 4)
    # loose flame drops past the tip
    for i in range(3):
        x = length * rng.uniform(0.65, 0.95)
        yy = y + rng.uniform(-spread * 0.7, spread * 0.7)
        if x + 10 < w and 8 < yy < h - 8:
            a.draw(Circle(x, yy, rng.uniform(4, 7)), FLAME_HOT, OUTLINE, 2.5)
    return a


def thrust(frame, blue=False):
    w, h = 192, 96
    a = Art(w, h)
    y = h / 2
    rng = random.Random(51 + frame + (9 if blue else 0))
    length = (w - 16) * [0.8, 1.0, 0.9][frame]
    cols = ([(PLASMA, 1.0), (PLASMA_CORE, 0.5), (WHITE, 0.22)] if blue else
            [(FLAME_EDGE, 1.0), (FLAME, 0.72), (FLAME_HOT, 0.45), (FLAME_CORE, 0.22)])
    for i, (col, k) in enumerate(cols):
        a.draw(_tongue(0, y, length * (0.45 + 0.55 * k), 16 * k + 6, 36 * k + 4, rng, 0.08, 4), col,
               OUTLINE if i == 0 else None, 4)
    if blue:
        for i in range(3):
            x = 30 + i * 38
            a.draw(Ellipse(x, y, 7, 14 - i * 2), WHITE, None, opacity=0.8)
    return a


def wind(frame):
    a = Art(160, 128)
    rng = random.Random(61 + frame)
    for i in range(5):
        y = 20 + i * 22 + rng.uniform(-4, 4)
        x0 = 4 + ((i + frame) % 3) * 14
        x1 = x0 + 90 + rng.uniform(0, 40)
        d = f"M{fmt(x0)} {fmt(y)} Q{fmt((x0 + x1) / 2)} {fmt(y - 10)} {fmt(x1)} {fmt(y)} q10 6 0 12"
        a.draw(Path(d), "none", OUTLINE, 9, opacity=0.6)
        a.draw(Path(d), "none", WHITE, 4.5, opacity=0.85)
    return a


def muzzle(frame):
    a = Art(96, 96)
    y = 48
    k = [1.0, 0.72][frame]
    a.draw(star(30 * k, y, 30 * k, 11 * k, 6, 30), FLAME, OUTLINE, 3.5)
    a.draw(Poly([(20 * k, y - 12 * k), (92 * k, y), (20 * k, y + 12 * k)]), FLAME, OUTLINE, 3.5)
    a.draw(star(30 * k, y, 20 * k, 8 * k, 6, 30), FLAME_HOT, None)
    a.draw(Poly([(26 * k, y - 6 * k), (78 * k, y), (26 * k, y + 6 * k)]), FLAME_HOT, None)
    a.draw(Circle(30 * k, y, 9 * k), FLAME_CORE, None)
    return a


def bullet(heavy=False):
    w, h = (56, 24) if heavy else (36, 16)
    a = Art(w, h)
    y = h / 2
    r = h / 2 - 3
    # a short speed trail behind the round
    a.draw(Poly([(0, y - 1.5), (w * 0.45, y - r * 0.8), (w * 0.45, y + r * 0.8), (0, y + 1.5)]), FLAME_HOT, None,
           opacity=0.6)
    body = Path(f"M{fmt(w * 0.35)} {fmt(y - r)} L{fmt(w - r * 2)} {fmt(y - r)} "
                f"Q{fmt(w - 2)} {fmt(y - r)} {fmt(w - 2)} {fmt(y)} Q{fmt(w - 2)} {fmt(y + r)} {fmt(w - r * 2)} {fmt(y + r)} "
                f"L{fmt(w * 0.35)} {fmt(y + r)}z")
    a.draw(body, COPPER if heavy else BRASS, OUTLINE, 2.5)
    a.draw(Rect(w * 0.35 + 3, y - r + 2, w * 0.3, 2.5, 1), "#ffe9a8", None)
    if heavy:
        a.draw(Rect(w * 0.35, y - r, 6, 2 * r), BRASS_DARK, OUTLINE, 2)
    return a


def shadow():
    """A soft shadow for under a car (8 cells wide): stacked see-through ellipses."""
    a = Art(1024, 96)
    for i in range(6):
        a.draw(Ellipse(512, 48, 500 - i * 40, 40 - i * 5), "#000000", None, opacity=0.09)
    return a


def pictures():
    out = [("VFX_Hit.svg", hit(1))]
    out += [(f"VFX_Hit_{i}.svg", hit(i)) for i in range(3)]
    out += [(f"Explosion_{i}.svg", explosion(i)) for i in range(len(EXPLOSION))]
    out += [(f"Smoke_{i}.svg", smoke(i)) for i in range(3)]
    out += [("Spark.svg", spark()), ("Ember.svg", ember())]
    out += [(f"Debris_{i}.svg", debris(i)) for i in range(4)]
    out += [(f"Flame_{i}.svg", flame(i)) for i in range(3)]
    out += [(f"FlameInferno_{i}.svg", flame(i, True)) for i in range(3)]
    out += [(f"Thrust_{i}.svg", thrust(i)) for i in range(3)]
    out += [(f"ThrustBlue_{i}.svg", thrust(i, True)) for i in range(3)]
    out += [(f"Wind_{i}.svg", wind(i)) for i in range(2)]
    out += [(f"MuzzleFlash_{i}.svg", muzzle(i)) for i in range(2)]
    out += [("Bullet.svg", bullet()), ("BulletHeavy.svg", bullet(True)), ("Shadow.svg", shadow())]
    return out
