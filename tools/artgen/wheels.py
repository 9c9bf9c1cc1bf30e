"""Wheels: a suspension mount (the body, linked on its top) and the wheel that turns on it.

Sizes and sturdiness read at a glance: small and racing wheels are light with thin tyres,
off-road, tractor and monster wheels are big with deep treads, the heavy wheel is armoured.
"""
import math

from .kit import CELL, INSET, bolt, bolt_holes, coil, hex_bolt
from .model import Piece
from .palette import (DEEP, GOLD, IRON, IRON_DARK, LIT, MID, RUBBER, RUBBER_LIGHT, STEEL,
                      STEEL_DARK, STEEL_LIGHT)
from .svg import OUTLINE, Circle, Path, Poly, Rect, regular

LOOKS = {
    #          radius tyre  tread      rim
    "small":   (40, 11, "notch", "holes"),
    "basic":   (50, 14, "notch", "holes"),
    "offroad": (57, 17, "knobs", "steel"),
    "racing":  (48, 9, "slick", "spokes"),
    "heavy":   (59, 18, "blocks", "armour"),
    "tractor": (61, 19, "chevron", "steel"),
    "monster": (60, 21, "spikes", "spokes"),
}


def _mount(a, radius):
    # plate bolted to the car (left, turned to the top), a damper and coil to the axle
    c = CELL / 2
    a.draw(Rect(20, c - 7, 46, 14, 5), STEEL_DARK, OUTLINE, 4)
    a.draw(Rect(20, c - 3, 46, 4), STEEL_LIGHT, None, opacity=0.6)
    coil(a, 22, c, 58, c, turns=4, width=30, sw=5, painted=True)
    a.paint(Rect(INSET, 26, 18, 76, 6), MID, holes=bolt_holes([(17, 38), (17, 90)], 4))
    bolt(a, 17, 38, 4)
    bolt(a, 17, 90, 4)
    axle = Circle(c, c, 5)
    a.paint(Circle(c, c, 13), LIT, holes=[axle])
    a.draw(axle, IRON_DARK, OUTLINE, 3)


def _tread(a, cx, cy, r, t, kind):
    if kind == "notch":
        n = 14 if r > 45 else 10
        for i in range(n):
            ang = 360 * i / n
            a.draw(_radial_rect(cx, cy, r - t * 0.55, 3.5, t * 0.55, ang), RUBBER_LIGHT, None)
    elif kind == "slick":
        a.draw(Circle(cx, cy, r - t * 0.45), "none", RUBBER_LIGHT, 2)
    elif kind == "blocks":
        n = 12
        for i in range(n):
            ang = 360 * i / n + 15
            a.draw(_radial_rect(cx, cy, r - t + 3, 9, t - 6, ang), RUBBER_LIGHT, OUTLINE, 2)
    elif kind == "chevron":
        n = 11
        for i in range(n):
            ang = math.radians(360 * i / n)
            pts = []
            for da, rr in ((-0.16, r - 2), (0.0, r - t + 4), (0.16, r - 2), (0.09, r - 2), (0.0, r - t + 10),
                           (-0.09, r - 2)):
                pts.append((cx + rr * math.cos(ang + da), cy + rr * math.sin(ang + da)))
            a.draw(Poly(pts), RUBBER_LIGHT, None)


def _radial_rect(cx, cy, r0, w, length, ang_deg):
    """A rectangle pointing out from the centre, inner edge at r0."""
    ang = math.radians(ang_deg)
    ux, uy = math.cos(ang), math.sin(ang)
    nx, ny = -uy, ux
    p0 = (cx + ux * r0, cy + uy * r0)
    p1 = (cx + ux * (r0 + length), cy + uy * (r0 + length))
    return Poly([(p0[0] + nx * w / 2, p0[1] + ny * w / 2), (p1[0] + nx * w / 2, p1[1] + ny * w / 2),
                 (p1[0] - nx * w / 2, p1[1] - ny * w / 2), (p0[0] - nx * w / 2, p0[1] - ny * w / 2)])


def _lugs(a, cx, cy, r, kind):
    """Parts of the tread that stick out past the tyre, drawn before it."""
    if kind == "knobs":
        n = 14
        for i in range(n):
            a.draw(_radial_rect(cx, cy, r - 8, 12, 13, 360 * i / n), RUBBER, OUTLINE, 4)
    elif kind == "spikes":
        n = 12
        for i in range(n):
            ang = math.radians(360 * i / n)
            ux, uy = math.cos(ang), math.sin(ang)
            nx, ny = -uy, ux
            base = r - 4
            pts = [(cx + ux * base + nx * 8, cy + uy * base + ny * 8), (cx + ux * (r + 11), cy + uy * (r + 11)),
                   (cx + ux * base - nx * 8, cy + uy * base - ny * 8)]
            a.draw(Poly(pts), STEEL, OUTLINE, 3.5)
            a.draw(Poly([pts[0], pts[1], (cx + ux * base, cy + uy * base)]), STEEL_LIGHT, None)


def _rim(a, cx, cy, rr, kind):
    if kind == "holes":
        holes = [Circle(cx + rr * 0.55 * math.cos(math.radians(72 * i - 90)),
                        cy + rr * 0.55 * math.sin(math.radians(72 * i - 90)), rr * 0.17) for i in range(5)]
        hub = Circle(cx, cy, rr * 0.28)
        a.paint(Circle(cx, cy, rr), LIT, holes=holes + [hub])
        for h in holes:
            a.draw(h, IRON_DARK, OUTLINE, 2.5)
        a.draw(hub, STEEL, OUTLINE, 3)
        a.draw(Circle(cx, cy, rr * 0.1), IRON_DARK, None)
    elif kind == "spokes":
        a.draw(Circle(cx, cy, rr), IRON_DARK, OUTLINE, 4)
        n = 6
        for i in range(n):
            ang = math.radians(360 * i / n)
            ux, uy = math.cos(ang), math.sin(ang)
            nx, ny = -uy, ux
            w0, w1, r0 = rr * 0.16, rr * 0.1, rr * 0.26
            # spokes start under the hub's rim so the hub's gold cap has no paint beneath it
            a.paint(Poly([(cx + ux * r0 + nx * w0, cy + uy * r0 + ny * w0),
                          (cx + ux * rr * 0.92 + nx * w1, cy + uy * rr * 0.92 + ny * w1),
                          (cx + ux * rr * 0.92 - nx * w1, cy + uy * rr * 0.92 - ny * w1),
                          (cx + ux * r0 - nx * w0, cy + uy * r0 - ny * w0)]), LIT, OUTLINE, 2.5)
        a.draw(Circle(cx, cy, rr), "none", OUTLINE, 4)
        dot = Circle(cx, cy, rr * 0.13)
        a.paint(Circle(cx, cy, rr * 0.34), MID, OUTLINE, 3, holes=[dot])
        a.draw(dot, GOLD, OUTLINE, 2)
    elif kind == "steel":
        a.draw(Circle(cx, cy, rr), STEEL, OUTLINE, 4)
        a.draw(Circle(cx, cy, rr * 0.78), STEEL_DARK, OUTLINE, 2.5)
        holes = [Circle(cx + rr * 0.52 * math.cos(math.radians(60 * i)), cy + rr * 0.52 * math.sin(math.radians(60 * i)),
                        3.2) for i in range(6)]
        hub = Circle(cx, cy, rr * 0.22)
        a.paint(Circle(cx, cy, rr * 0.66), LIT, OUTLINE, 3, holes=holes + [hub])
        for h in holes:
            bolt(a, h.cx, h.cy, 3.2)
        a.draw(hub, IRON_DARK, OUTLINE, 3)
    elif kind == "armour":
        a.draw(Circle(cx, cy, rr), IRON, OUTLINE, 4)
        spots = [(cx + rr * 0.71 * math.cos(math.radians(45 * i)), cy + rr * 0.71 * math.sin(math.radians(45 * i)))
                 for i in range(8)]
        a.paint(regular(cx, cy, rr * 0.92, 8, 22.5), MID, OUTLINE, 4, holes=[Circle(x, y, 4.4) for x, y in spots])
        cap = regular(cx, cy, rr * 0.26, 6, 0)
        a.paint(Circle(cx, cy, rr * 0.55), LIT, OUTLINE, 3, holes=[cap])
        for x, y in spots:
            hex_bolt(a, x, y, 4)
        a.draw(cap, STEEL, OUTLINE, 3)
        a.draw(Circle(cx, cy, rr * 0.1), IRON_DARK, None)


def _wheel(a, look, cx, cy):
    r, t, tread, rim = LOOKS[look]
    _lugs(a, cx, cy, r, tread)
    a.draw(Circle(cx, cy, r), RUBBER, OUTLINE, 5)
    _tread(a, cx, cy, r, t, tread)
    a.draw(Circle(cx, cy, r - t), "none", OUTLINE, 3)
    _rim(a, cx, cy, r - t, rim)


def build(uid, params):
    look = params.get("look", "basic")
    r = LOOKS[look][0]
    reach = r + (12 if LOOKS[look][2] in ("spikes", "knobs") else 0) + 4
    size = 2 * reach
    body = Piece("", CELL, CELL, lambda a: _mount(a, r))
    wheel = Piece("Wheel", size, size, lambda a: _wheel(a, look, reach, reach),
                  pivot=(reach, reach), anchor=(CELL / 2, CELL / 2), z=1,
                  joint="wheel: turns on the body's axle",
                  collider={"Shape": "circle", "Radius": round(r / CELL, 4)})
    return [body, wheel], []
