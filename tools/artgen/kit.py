"""Shared drawing pieces: bolts, brackets, hazard stripes, coils, simple geometry."""
import math

from .palette import (DEEP, HAZARD, IRON, IRON_DARK, LIT, MID, STEEL, STEEL_DARK,
                      STEEL_LIGHT)
from .svg import OUTLINE, Circle, Line, Path, Poly, Rect, fmt

CELL = 128
INSET = 8  # body margin inside the cell; brackets show through it on the linking sides


def clip_poly(points, x0, y0, x1, y1):
    """Sutherland-Hodgman clip of a polygon to an axis-aligned box."""
    def clip(pts, inside, cross):
        out = []
        for i, cur in enumerate(pts):
            prev = pts[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
        return out

    def at_x(x):
        return lambda p, q: (x, p[1] + (q[1] - p[1]) * (x - p[0]) / (q[0] - p[0]))

    def at_y(y):
        return lambda p, q: (p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]), y)

    pts = list(points)
    for inside, cross in ((lambda p: p[0] >= x0, at_x(x0)), (lambda p: p[0] <= x1, at_x(x1)),
                          (lambda p: p[1] >= y0, at_y(y0)), (lambda p: p[1] <= y1, at_y(y1))):
        if not pts:
            break
        pts = clip(pts, inside, cross)
    return pts


def bolt(a, x, y, r=4.5, color=STEEL_LIGHT):
    """An unpainted bolt head. On paint, cut Circle(x, y, r) from the paint first."""
    a.draw(Circle(x, y, r), color, OUTLINE, 2.5)
    a.draw(Circle(x - r * 0.3, y - r * 0.3, r * 0.32), "#ffffff", None)


def hex_bolt(a, x, y, r=7, color=STEEL):
    from .svg import regular
    a.draw(regular(x, y, r, 6, 30), color, OUTLINE, 3)
    a.draw(Circle(x, y, r * 0.42), STEEL_DARK, OUTLINE, 2)


def bolt_holes(points, r=4.5):
    return [Circle(x, y, r + 0.5) for x, y in points]


def bracket(a, side):
    """The linking bracket at one side of the cell, drawn behind the body: an iron plate
    reaching the cell edge with two bolts, so the garage shows where a part links."""
    w, d = 46, 14
    c = CELL / 2
    if side == "LEFT":
        r = Rect(-1, c - w / 2, d + 6, w, 4)
        bolts = [(5.5, c - 12), (5.5, c + 12)]
    elif side == "RIGHT":
        r = Rect(CELL - d - 5, c - w / 2, d + 6, w, 4)
        bolts = [(CELL - 5.5, c - 12), (CELL - 5.5, c + 12)]
    elif side == "TOP":
        r = Rect(c - w / 2, -1, w, d + 6, 4)
        bolts = [(c - 12, 5.5), (c + 12, 5.5)]
    else:
        r = Rect(c - w / 2, CELL - d - 5, w, d + 6, 4)
        bolts = [(c - 12, CELL - 5.5), (c + 12, CELL - 5.5)]
    a.draw(r, IRON, OUTLINE, 4)
    for x, y in bolts:
        a.draw(Circle(x, y, 3.4), STEEL_LIGHT, OUTLINE, 2)


def hazard_band(a, x, y, w, h, stripe=14, slope=1.0):
    """A yellow and black warning band (unpainted), cut out of the paint below it."""
    a.cut(Rect(x, y, w, h))
    a.draw(Rect(x, y, w, h), HAZARD, None)
    k = -int(h * slope / stripe) - 2
    while k * stripe < w + h:
        x0 = x + k * stripe
        p = [(x0, y + h), (x0 + stripe / 2, y + h), (x0 + stripe / 2 + h * slope, y), (x0 + h * slope, y)]
        c = clip_poly(p, x, y, x + w, y + h)
        if len(c) >= 3:
            a.draw(Poly(c), IRON_DARK, None)
        k += 1
    a.draw(Rect(x, y, w, h), "none", OUTLINE, 3)


def coil(a, x0, y0, x1, y1, turns=5, width=26, color=STEEL, sw=7, painted=False):
    """A coil spring between two points, drawn as a zig-zag of rounded strokes."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    pts = [(x0, y0)]
    n = turns * 2
    for i in range(1, n + 1):
        t = (i - 0.5) / n
        s = width / 2 * (1 if i % 2 else -1)
        pts.append((x0 + dx * t + nx * s, y0 + dy * t + ny * s))
    pts.append((x1, y1))
    line = Line(*pts)
    a.stroke(line, OUTLINE, sw + 5, painted)
    if painted:
        # The coil takes the car's colour.
        from .svg import element, grey
        a.painted = True
        a.base.append(element(line, "none", grey(0.9), sw))
        a.mask.append(element(line, "none", grey(LIT), sw))
    else:
        a.stroke(line, color, sw)
        a.stroke(line, STEEL_LIGHT, sw * 0.35, opacity=0.8)


def pipe(a, points, w=10, color=STEEL, edge=OUTLINE):
    line = Line(*points)
    a.stroke(line, edge, w + 5)
    a.stroke(line, color, w)
    a.stroke(line, STEEL_LIGHT, w * 0.3, opacity=0.7)


def bevel_box(a, x, y, w, h, r=10, level=LIT, bolts=(), bevel=9):
    """A painted armour panel: a shaded rim round a lighter face, bolts cut into the face."""
    a.paint(Rect(x, y, w, h, r), MID)
    face = Rect(x + bevel, y + bevel, w - 2 * bevel, h - 2 * bevel, max(2, r - 5))
    a.paint(face, level, OUTLINE, 3, holes=bolt_holes(bolts))
    for bx, by in bolts:
        bolt(a, bx, by)
    return face
