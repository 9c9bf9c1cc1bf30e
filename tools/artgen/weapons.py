"""Weapons. Each is drawn facing right, linked on its left; the piece that hurts (or moves
on its joint) is its own picture: blades, saw discs, hammer arms, rams and drill bits.
Flamethrowers and guns keep one body and name the point their flame or shot comes from."""
import math

from .kit import CELL, INSET, bolt, bolt_holes, hazard_band, hex_bolt, pipe
from .model import Attach, Piece
from .palette import (BRASS, CYAN, DEEP, FLAME, FLAME_HOT, GLASS, GLASS_LIGHT, GOLD, IRON,
                      IRON_DARK, LIT, MID, PLASMA, RED, RUBBER, STEEL, STEEL_DARK,
                      STEEL_LIGHT)
from .svg import OUTLINE, Circle, Line, Path, Poly, Rect, regular, star

LO, HI = INSET, CELL - INSET
C = CELL / 2


def _mount_block(a, x1=84, y0=30, y1=98, bolts=True, holes=()):
    """A painted base block on the linking side; `holes` are cut from its face."""
    pts = [(LO + 12, y0 + 12), (LO + 12, y1 - 12)] if bolts else []
    a.paint(Rect(LO, y0, x1 - LO, y1 - y0, 10), MID)
    a.paint(Rect(LO + 6, y0 + 6, x1 - LO - 12, y1 - y0 - 12, 6), LIT, OUTLINE, 3,
            holes=bolt_holes(pts, 4) + list(holes))
    for x, y in pts:
        bolt(a, x, y, 3.8)


# ---------------------------------------------------------------- blades

def _blade_shape(a, x0, y, length, half, curve=0.0, serrate=False):
    tip = (x0 + length, y - curve)
    top = [(x0, y - half), (x0 + length * 0.72, y - half - curve * 0.5)]
    bottom = [(x0 + length * 0.8, y + half * 0.9 - curve * 0.6), (x0, y + half)]
    if serrate:
        teeth = []
        n = 6
        for i in range(n):
            t0 = 0.12 + 0.55 * i / n
            t1 = 0.12 + 0.55 * (i + 0.5) / n
            teeth += [(x0 + length * t0, y - half - curve * t0 * 0.7),
                      (x0 + length * t1, y - half - 7 - curve * t1 * 0.7)]
        top = [top[0]] + teeth + [top[1]]
    blade = Poly(top + [tip] + bottom)
    a.draw(blade, STEEL, OUTLINE, 4)
    # the ground edge along the bottom
    a.draw(Poly([(x0, y + half * 0.35), (x0 + length * 0.8, y + half * 0.3 - curve * 0.6), tip,
                 (x0 + length * 0.8, y + half * 0.9 - curve * 0.6), (x0, y + half)]), STEEL_LIGHT, None)
    a.stroke(Line((x0 + 4, y - half * 0.2), (x0 + length * 0.7, y - half * 0.3 - curve * 0.5)), STEEL_DARK, 2.5)
    a.draw(blade, "none", OUTLINE, 4)


def _blade_piece(look):
    if look == "double":
        w, h = 150, 132
        py = h / 2

        def draw(a):
            for ang in (-24, 24):
                with a.group(f"rotate({ang} 18 {py})"):
                    _blade_shape(a, 8, py, 128, 13, curve=6)
            a.draw(Rect(0, py - 20, 30, 40, 6), IRON, OUTLINE, 4)
            bolt(a, 12, py, 4.5)
        return Piece("Blade", w, h, draw, pivot=(12, py), anchor=(104, C), z=1,
                     joint="fixed: the blade is welded to the clamp and deals the damage",
                     collider={"Shape": "box", "Size": [round(130 / CELL, 3), round(h / CELL, 3)]})
    length, half, curve, serr = (96, 15, 3, False) if look == "short" else (166, 14, 10, True)
    w, h = length + 24, 2 * half + 26
    py = h / 2 + (3 if curve else 0)

    def draw(a):
        _blade_shape(a, 10, py, length, half, curve, serr)
        a.draw(Rect(0, py - half - 6, 24, 2 * half + 12, 5), IRON, OUTLINE, 4)
        bolt(a, 12, py, 4.2)
    return Piece("Blade", w, h, draw, pivot=(12, py), anchor=(104, C), z=1,
                 joint="fixed: the blade is welded to the clamp and deals the damage",
                 collider={"Shape": "box", "Size": [round((length + 12) / CELL, 3), round(2 * half / CELL, 3)]})


def _clamp_body(a):
    a.draw(Rect(80, 38, 38, 52, 8), STEEL_DARK, OUTLINE, 4)
    a.draw(Rect(84, 42, 30, 8, 4), STEEL, None)
    _mount_block(a, 86)
    for y in (46, 82):
        hex_bolt(a, 110, y, 5)


def blade(uid, params):
    return [Piece("", CELL, CELL, _clamp_body), _blade_piece(params.get("look", "short"))], []


# ---------------------------------------------------------------- saws

SAWS = {"small": (58, 16, False), "big": (78, 22, False), "diamond": (88, 24, True)}


def _saw_disc(a, r, teeth, diamond, c):
    pts = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        a1 = a0 + 2 * math.pi / teeth * 0.72
        pts += [(c + r * math.cos(a0), c + r * math.sin(a0)),
                (c + (r - 12) * math.cos(a1), c + (r - 12) * math.sin(a1))]
    a.draw(Poly(pts), STEEL, OUTLINE, 4)
    if diamond:
        for i in range(teeth):
            a0 = 2 * math.pi * i / teeth
            x, y = c + (r - 3) * math.cos(a0), c + (r - 3) * math.sin(a0)
            a.draw(regular(x, y, 5, 4, math.degrees(a0)), CYAN, OUTLINE, 2)
    a.draw(Circle(c, c, r - 14), STEEL_LIGHT, OUTLINE, 3)
    a.draw(Circle(c, c, r - 22), "none", STEEL, 3)
    for i in range(4 if r > 60 else 3):
        ang = 2 * math.pi * i / (4 if r > 60 else 3) + 0.4
        a.draw(Path(f"M{c + (r - 30) * math.cos(ang)} {c + (r - 30) * math.sin(ang)} "
                    f"A{r - 30} {r - 30} 0 0 1 {c + (r - 30) * math.cos(ang + 0.8)} {c + (r - 30) * math.sin(ang + 0.8)}"),
               "none", STEEL_DARK, 6)
    hub = Circle(c, c, 10)
    a.paint(Circle(c, c, 22 if r > 60 else 18), LIT, OUTLINE, 4, holes=[hub])
    a.draw(hub, GOLD if diamond else STEEL, OUTLINE, 3)
    a.draw(Circle(c, c, 4), IRON_DARK, None)


def _saw_body(a):
    a.draw(Rect(60, 50, 66, 28, 10), STEEL_DARK, OUTLINE, 4)
    a.draw(Rect(64, 54, 58, 6, 3), STEEL, None)
    # motor fins
    for i in range(4):
        a.draw(Rect(28 + i * 11, 18, 7, 16, 2), STEEL, OUTLINE, 2.5)
    _mount_block(a, 78, 32, 96)
    a.draw(Circle(116, 64, 12), IRON, OUTLINE, 4)


def saw(uid, params):
    r, teeth, diamond = SAWS[params.get("look", "small")]
    size = 2 * r + 8
    c = size / 2
    disc = Piece("Blade", size, size, lambda a: _saw_disc(a, r, teeth, diamond, c), pivot=(c, c),
                 anchor=(116, C), z=1, joint="hinge with a motor: the disc spins and deals the damage",
                 collider={"Shape": "circle", "Radius": round(r / CELL, 4)})
    return [Piece("", CELL, CELL, _saw_body), disc], []


# ---------------------------------------------------------------- pendulum hammers

def _hammer_body(a):
    # a pedestal on the linking side, the hinge boss where the arm swings
    a.draw(Rect(42, 44, 40, 40, 8), STEEL_DARK, OUTLINE, 4)
    a.paint(Poly([(LO, 22), (52, 34), (52, 94), (LO, 106)]), MID)
    a.paint(Poly([(LO + 6, 32), (44, 40), (44, 88), (LO + 6, 96)]), LIT, OUTLINE, 3,
            holes=bolt_holes([(22, 48), (22, 80)], 4))
    bolt(a, 22, 48, 3.8)
    bolt(a, 22, 80, 3.8)
    a.draw(Circle(64, 64, 20), STEEL, OUTLINE, 4)
    a.draw(Circle(64, 64, 9), IRON_DARK, OUTLINE, 3)


def _hammer_arm(look):
    length = 150 if look == "hammer" else 178
    hw, hh = (50, 92) if look == "hammer" else (70, 70)
    spikes = 14 if look == "mace" else 0
    w = 18 + length + hw / 2 + spikes + 4
    h = max(hh, 2 * (hh / 2 + spikes)) + 8
    py = h / 2

    def draw(a):
        hx = 18 + length
        # the rod stops short of the head (its round end reaching the head's edge), so the
        # steel head carries no paint under it
        end = hx - (hw / 2 if look == "hammer" else hh / 2) - 10
        a.paint_line(Line((30, py), (end, py)), 18, MID)
        a.stroke(Line((34, py - 3), (end - 4, py - 3)), "#ffffff", 3, opacity=0.35)
        if look == "hammer":
            a.draw(Rect(hx - hw / 2, py - hh / 2, hw, hh, 6), STEEL, OUTLINE, 5)
            a.draw(Rect(hx - hw / 2 + 5, py - hh / 2 + 5, 8, hh - 10, 3), STEEL_LIGHT, None)
            band = Rect(hx - hw / 2 - 3, py - 12, hw + 6, 24, 4)
            a.paint(band, LIT, OUTLINE, 4)
            a.draw(Rect(hx - hw / 2 - 6, py - hh / 2 - 4, hw + 12, 12, 4), STEEL_DARK, OUTLINE, 4)
            a.draw(Rect(hx - hw / 2 - 6, py + hh / 2 - 8, hw + 12, 12, 4), STEEL_DARK, OUTLINE, 4)
        else:
            a.draw(star(hx, py, hh / 2 + spikes, hh / 2 - 4, 8, 22.5), STEEL, OUTLINE, 4)
            a.draw(Circle(hx, py, hh / 2), IRON, OUTLINE, 5)
            a.draw(Circle(hx - 9, py - 9, 9), STEEL_DARK, None)
            ring = Circle(hx, py, 14)
            a.paint(ring, LIT, OUTLINE, 4)
        axle = Circle(18, py, 6)
        a.paint(Circle(18, py, 16), LIT, OUTLINE, 4, holes=[axle])
        a.draw(axle, IRON_DARK, OUTLINE, 2.5)
    collider = {"Shape": "circle" if look == "mace" else "box",
                "Offset": [round(length / CELL, 4), 0]}
    if look == "mace":
        collider["Radius"] = round((hh / 2 + spikes * 0.5) / CELL, 4)
    else:
        collider["Size"] = [round(hw / CELL, 4), round(hh / CELL, 4)]
    return Piece("Arm", w, h, draw, pivot=(18, py), anchor=(64, 64), z=1,
                 joint="hinge with a motor: swings between two angles; the head deals the damage",
                 collider=collider)


def hammer(uid, params):
    look = params.get("look", "hammer")
    return [Piece("", CELL, CELL, _hammer_body), _hammer_arm(look)], []


# ---------------------------------------------------------------- hydraulic rams

def _ram_body(a):
    a.draw(Rect(LO, 54, 20, 20, 4), STEEL_DARK, OUTLINE, 4)
    a.draw(Rect(100, 48, 22, 32, 5), STEEL_DARK, OUTLINE, 4)
    a.paint(Rect(18, 34, 92, 60, 14), MID)
    a.paint(Rect(22, 40, 84, 18, 9), LIT, OUTLINE, 2.5)
    for x in (34, 94):
        a.detail(Rect(x - 5, 32, 10, 64, 3), DEEP, OUTLINE, 3)
    pipe(a, [(46, 34), (46, 18), (78, 18), (78, 34)], 6, RUBBER)


def _ram_piece():
    rod = 74
    w, h = rod + 30 + 18, 104
    py = h / 2

    def draw(a):
        a.draw(Rect(0, py - 9, rod + 4, 18, 4), STEEL_LIGHT, OUTLINE, 4)
        a.draw(Rect(4, py - 4, rod - 6, 4, 2), "#ffffff", None)
        hx = rod
        for i in range(5):
            y = py - 40 + i * 20
            a.draw(Poly([(hx + 24, y - 7), (w - 2, y), (hx + 24, y + 7)]), STEEL, OUTLINE, 3)
        holes = bolt_holes([(hx + 14, py - 30), (hx + 14, py + 30)], 4)
        a.paint(Rect(hx, py - 48, 28, 96, 6), MID, OUTLINE, 5, holes=holes)
        a.detail(Rect(hx + 6, py - 42, 8, 84, 3), LIT, None)
        for c in holes:
            bolt(a, c.cx, c.cy, 3.8)
    return Piece("Ram", w, h, draw, pivot=(0, py), anchor=(100, C), z=1,
                 joint="relative joint moving along X: slides out and back; the head deals the damage",
                 collider={"Shape": "box", "Size": [round(46 / CELL, 4), round(96 / CELL, 4)],
                           "Offset": [round((rod + 23) / CELL, 4), 0]})


def ram(uid, params):
    return [Piece("", CELL, CELL, _ram_body), _ram_piece()], []


# ---------------------------------------------------------------- drills

def _drill_body(a):
    a.draw(Rect(70, 40, 46, 48, 8), STEEL_DARK, OUTLINE, 4)
    gear = Circle(42, 64, 14)
    _mount_block(a, 80, 28, 100, holes=[gear])
    for i in range(3):
        a.draw(Rect(86 + i * 10, 36, 6, 56, 3), STEEL, OUTLINE, 2.5)
    a.draw(gear, IRON, OUTLINE, 3)
    a.draw(regular(42, 64, 9, 6), STEEL_DARK, None)
    a.draw(Circle(42, 64, 4), STEEL, None)


def _drill_piece(look):
    length, rad = (100, 30) if look == "basic" else (132, 36)
    w, h = length + 16, 2 * rad + 10
    py = h / 2

    def draw(a):
        base = 8
        a.draw(Rect(0, py - rad * 0.6, base + 6, rad * 1.2, 4), IRON, OUTLINE, 4)
        cone = Poly([(base, py - rad), (base + length, py), (base, py + rad)])
        a.draw(cone, STEEL, OUTLINE, 4.5)
        a.draw(Poly([(base, py + rad * 0.1), (base + length, py), (base, py + rad)]), STEEL_DARK, None)
        # spiral flutes
        n = 5 if look == "basic" else 6
        for i in range(n):
            t0 = i / n
            t1 = (i + 0.6) / n
            x0 = base + length * t0
            x1 = base + length * t1
            r0 = rad * (1 - t0)
            r1 = rad * (1 - t1)
            a.draw(Poly([(x0, py - r0), (x0 + 8, py - r0 + 2), (x1 + 8, py + r1), (x1, py + r1)]),
                   STEEL_LIGHT, OUTLINE, 2.5)
        if look == "titan":
            a.draw(Poly([(base + length * 0.72, py - rad * 0.28), (base + length, py),
                         (base + length * 0.72, py + rad * 0.28)]), GOLD, OUTLINE, 3)
        a.draw(cone, "none", OUTLINE, 4.5)
    return Piece("Drill", w, h, draw, pivot=(4, py), anchor=(112, C), z=1,
                 joint="relative joint: shakes along and around X; the bit deals the damage",
                 collider={"Shape": "polygon", "Points": [[0, round(rad / CELL, 4)],
                                                          [round(length / CELL, 4), 0],
                                                          [0, round(-rad / CELL, 4)]]})


def drill(uid, params):
    look = params.get("look", "basic")
    return [Piece("", CELL, CELL, _drill_body), _drill_piece(look)], []


# ---------------------------------------------------------------- flamethrowers

def _flame_basic(a):
    # a fuel tank on a pump block, a nozzle with a pilot flame
    a.paint(Rect(LO, 74, 82, 40, 8), MID)
    a.paint(Rect(LO + 5, 79, 72, 30, 5), LIT, OUTLINE, 3, holes=bolt_holes([(24, 94), (68, 94)], 4))
    bolt(a, 24, 94, 3.8)
    bolt(a, 68, 94, 3.8)
    band = Rect(36, 22, 14, 40)
    a.paint(Rect(LO + 4, 18, 84, 48, 24), LIT, holes=[band])
    a.detail(Rect(LO + 12, 48, 16, 12, 6), MID, None)
    a.detail(Rect(52, 48, 36, 12, 6), MID, None)
    hazard_band(a, band.x, band.y, band.w, band.h, 10)
    a.draw(Rect(80, 8, 14, 14, 3), STEEL_DARK, OUTLINE, 3)
    pipe(a, [(95, 42), (106, 42), (106, 56)], 8, STEEL)
    a.draw(Rect(100, 54, 18, 20, 4), STEEL_DARK, OUTLINE, 4)
    a.draw(Poly([(112, 50), (122, 46), (122, 82), (112, 78)]), STEEL, OUTLINE, 4)
    a.draw(Path("M116 44 q-5 -6 0 -12 q5 6 0 12z"), PLASMA, OUTLINE, 2)


def _flame_inferno(a):
    # twin tanks, a pressure gauge and a wide flared nozzle
    for x in (LO + 2, 44):
        band = Rect(x + 4, 56, 28, 12)
        a.paint(Rect(x, 14, 36, 96, 18), LIT, holes=[band])
        a.detail(Rect(x + 20, 22, 10, 32, 5), MID, None)
        a.detail(Rect(x + 20, 70, 10, 32, 5), MID, None)
        hazard_band(a, band.x, band.y, band.w, band.h, 9)
    a.paint(Rect(LO, 100, 80, 18, 5), DEEP, OUTLINE, 4)
    a.draw(Circle(97, 24, 11), "#f4f1e6", OUTLINE, 3.5)
    a.stroke(Line((97, 24), (102, 18)), RED, 3)
    pipe(a, [(82, 86), (90, 86), (90, 66), (96, 66)], 9, BRASS)
    a.draw(Rect(92, 50, 18, 28, 4), STEEL_DARK, OUTLINE, 4)
    a.draw(Poly([(106, 50), (124, 38), (124, 90), (106, 78)]), STEEL, OUTLINE, 4)
    a.draw(Poly([(110, 52), (120, 46), (120, 52), (110, 56)]), STEEL_LIGHT, None)


def flamethrower(uid, params):
    inferno = params.get("look") == "inferno"
    body = Piece("", CELL, CELL, _flame_inferno if inferno else _flame_basic)
    fx = "fx/FlameInferno" if inferno else "fx/Flame"
    return [body], [Attach("Flame", 124, C, fx)]


# ---------------------------------------------------------------- guns

def _gun_pistol(a):
    shells = [Rect(32, 84, 8, 14, 2), Rect(42, 84, 8, 14, 2)]
    _mount_block(a, 70, 66, 110, holes=shells)
    for sh in shells:
        a.draw(sh, BRASS, OUTLINE, 2.5)
    a.draw(Rect(58, 48, 62, 16, 4), STEEL_DARK, OUTLINE, 4)
    a.draw(Rect(60, 51, 58, 4, 2), STEEL, None)
    a.draw(Rect(108, 44, 14, 24, 3), IRON, OUTLINE, 4)
    sight = Rect(40, 24, 12, 8, 2)
    a.paint(Circle(46, 60, 28), LIT, holes=[Circle(46, 60, 9)])
    a.draw(Circle(46, 60, 9), IRON_DARK, OUTLINE, 3)
    a.draw(sight, STEEL_DARK, OUTLINE, 3)


def _gun_rifle(a):
    _mount_block(a, 64, 70, 114)
    # long barrel with a cooling jacket, a scope on top, a box magazine below
    a.draw(Rect(40, 52, 82, 12, 3), STEEL_DARK, OUTLINE, 4)
    for i in range(3):
        a.draw(Rect(80 + i * 11, 48, 7, 20, 2), STEEL, OUTLINE, 2.5)
    a.draw(Rect(112, 48, 12, 20, 3), IRON, OUTLINE, 4)
    a.paint(Rect(LO + 4, 44, 62, 32, 8), LIT)
    a.draw(Rect(24, 20, 44, 14, 6), IRON, OUTLINE, 4)
    a.draw(Circle(68, 27, 8), GLASS, OUTLINE, 3)
    a.draw(Circle(66, 25, 3), GLASS_LIGHT, None)
    a.draw(Rect(34, 32, 8, 12, 2), IRON_DARK, OUTLINE, 3)
    a.draw(Rect(68, 74, 14, 30, 3), IRON, OUTLINE, 4)


def gun(uid, params):
    rifle = params.get("look") == "rifle"
    body = Piece("", CELL, CELL, _gun_rifle if rifle else _gun_pistol)
    y = 58 if rifle else 56
    return [body], [Attach("Muzzle", 124, y, "fx/MuzzleFlash"),
                    Attach("Projectile", 124, y, "fx/BulletHeavy" if rifle else "fx/Bullet")]
