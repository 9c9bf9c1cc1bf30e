"""Force parts: thrusters, jets, rockets and fans. Drawn linked on the left with the
exhaust blowing right; the part pushes the other way. "Exhaust" names where the flame
or the air blast picture goes."""
from .kit import CELL, INSET, bolt, bolt_holes, hazard_band
from .model import Attach, Piece
from .palette import (DEEP, FLAME_HOT, GLASS, IRON, IRON_DARK, LIT, MID, RED, RUBBER,
                      STEEL, STEEL_DARK, STEEL_LIGHT)
from .svg import OUTLINE, Circle, Ellipse, Line, Path, Poly, Rect

LO, HI = INSET, CELL - INSET
C = CELL / 2


def _bell(a, x0, x1, r0, r1, y=C):
    """A nozzle bell opening to the right."""
    a.draw(Path(f"M{x0} {y - r0} C{x0 + (x1 - x0) * 0.6} {y - r0} {x1 - 4} {y - r1 * 0.8} {x1} {y - r1} "
                f"L{x1} {y + r1} C{x1 - 4} {y + r1 * 0.8} {x0 + (x1 - x0) * 0.6} {y + r0} {x0} {y + r0}z"),
           STEEL, OUTLINE, 4)
    a.draw(Ellipse(x1, y, 6, r1 - 2), IRON_DARK, OUTLINE, 3)
    a.draw(Ellipse(x1 + 1, y, 3, r1 * 0.6), FLAME_HOT, None, opacity=0.8)
    a.stroke(Line((x0 + 4, y - r0 + 4), (x1 - 8, y - r1 + 6)), STEEL_LIGHT, 3)


def _thruster_small(a):
    _bell(a, 62, 118, 14, 30)
    holes = bolt_holes([(24, 40), (24, 88)], 4)
    a.paint(Circle(46, C, 36), MID)
    a.paint(Circle(44, C - 3, 28), LIT, OUTLINE, 3, holes=holes)
    for h in holes:
        bolt(a, h.cx, h.cy, 3.8)
    a.detail(Path(f"M20 {C + 10} Q46 {C + 24} 72 {C + 10}"), MID, OUTLINE, 3)


def thruster(uid, params):
    return [Piece("", CELL, CELL, _thruster_small)], [Attach("Exhaust", 120, C, "fx/Thrust")]


def _jet(a):
    _bell(a, 92, 120, 22, 20)
    intake = Ellipse(25, C, 6, 19)
    a.paint(Rect(LO, 30, 94, 68, 26), MID, holes=[intake])
    a.draw(intake, IRON_DARK, OUTLINE, 3.5)
    a.draw(Ellipse(26, C, 2.5, 12), STEEL_DARK, None)
    a.paint(Rect(36, 36, 58, 24, 10), LIT, OUTLINE, 2.5)
    for x in (44, 62, 80):
        a.detail(Rect(x, 32, 8, 64, 3), DEEP, OUTLINE, 2.5)


def jet(uid, params):
    return [Piece("", CELL, CELL, _jet)], [Attach("Exhaust", 120, C, "fx/ThrustBlue")]


def _rocket(a):
    _bell(a, 100, 122, 14, 18)
    # fins behind the tube
    a.paint(Poly([(78, 36), (104, 14), (112, 14), (100, 44)]), MID, OUTLINE, 4)
    a.paint(Poly([(78, 92), (104, 114), (112, 114), (100, 84)]), MID, OUTLINE, 4)
    band = Rect(60, 42, 16, 44)
    port = Circle(40, 56, 7)
    a.paint(Path(f"M{LO + 26} 42 L102 42 L102 86 L{LO + 26} 86 Q{LO} 86 {LO} {C} Q{LO} 42 {LO + 26} 42z"),
            LIT, holes=[band, port])
    a.detail(Rect(LO + 20, 72, 32, 10, 4), MID, None)
    a.detail(Rect(76, 72, 26, 10, 0), MID, None)
    hazard_band(a, band.x, band.y, band.w, band.h, 9)
    a.draw(port, GLASS, OUTLINE, 3)
    a.paint(Poly([(88, C - 4), (112, C - 4), (112, C + 4), (88, C + 4)]), DEEP, OUTLINE, 3)


def rocket(uid, params):
    return [Piece("", CELL, CELL, _rocket)], [Attach("Exhaust", 122, C, "fx/Thrust")]


def _fan(a):
    # a motor on the linking side drives a ducted fan blowing right
    a.draw(Rect(LO, 48, 34, 32, 6), STEEL_DARK, OUTLINE, 4)
    a.draw(Rect(LO + 4, 52, 26, 6, 3), STEEL, None)
    a.draw(Rect(40, 58, 30, 12, 3), STEEL, OUTLINE, 3)
    # rotor blades seen edge on, inside the duct
    a.draw(Rect(62, 20, 40, 88, 10), IRON_DARK, OUTLINE, 4)
    for y, h in ((26, 30), (49, 30), (72, 30)):
        a.draw(Ellipse(82, y + h / 2, 9, h / 2 - 1), STEEL_LIGHT, OUTLINE, 3)
    a.draw(Circle(82, C, 8), STEEL, OUTLINE, 3)
    # the duct's two painted lips
    a.paint(Rect(56, 10, 52, 18, 8), LIT)
    a.paint(Rect(56, 100, 52, 18, 8), LIT)
    a.paint(Rect(96, 10, 18, 108, 7), MID, holes=[Rect(100, 30, 10, 68, 3)])
    for i in range(5):
        a.stroke(Line((100, 34 + i * 15), (110, 34 + i * 15)), STEEL, 3)


def fan(uid, params):
    return [Piece("", CELL, CELL, _fan)], [Attach("Exhaust", 118, C, "fx/Wind")]


def _jumpjet(a):
    # three nozzles on a heavy manifold
    for y in (30, 64, 98):
        _bell(a, 78, 120, 10, 15, y)
    holes = bolt_holes([(22, 24), (22, 104), (62, 24), (62, 104)], 4)
    a.paint(Rect(LO, 12, 76, 104, 14), MID)
    a.paint(Rect(LO + 6, 18, 64, 92, 9), LIT, OUTLINE, 3, holes=holes + [Rect(20, 40, 44, 48, 6)])
    for h in holes:
        bolt(a, h.cx, h.cy, 3.8)
    a.draw(Rect(20, 40, 44, 48, 6), IRON, OUTLINE, 3)
    for i in range(4):
        a.stroke(Line((26, 48 + i * 11), (58, 48 + i * 11)), RED if i == 0 else IRON_DARK, 3.5)


def jumpjet(uid, params):
    return [Piece("", CELL, CELL, _jumpjet)], [Attach("Exhaust", 120, C, "fx/ThrustBlue")]
