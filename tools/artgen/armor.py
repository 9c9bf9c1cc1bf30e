"""Armour: crates, boxes, plates, wedges, blocks, metal springs and engines."""
import math

from .kit import (CELL, INSET, bevel_box, bolt, bolt_holes, coil, hazard_band, hex_bolt,
                  pipe)
from .model import Piece
from .palette import (BRASS, COPPER, DEEP, IRON, IRON_DARK, LIT, MID, RUBBER, STEEL,
                      STEEL_DARK, STEEL_LIGHT, WOOD, WOOD_DARK, WOOD_LIGHT)
from .svg import OUTLINE, Circle, Line, Path, Poly, Rect, regular

LO, HI = INSET, CELL - INSET  # body extent


def _body(draw):
    return [Piece("", CELL, CELL, draw)], []


# ---------------------------------------------------------------- boxes

def _wood(a):
    a.draw(Rect(LO, LO, HI - LO, HI - LO, 5), WOOD, OUTLINE, 5)
    for y in (44, 64, 84):
        a.stroke(Line((26, y), (102, y)), WOOD_DARK, 3)
    # diagonal brace inside the frame
    a.draw(Poly([(26, 92), (92, 26), (102, 26), (102, 36), (36, 102), (26, 102)]), WOOD_LIGHT, OUTLINE, 3.5)
    for x0, y0, w, h in ((LO, LO, HI - LO, 18), (LO, HI - 18, HI - LO, 18), (LO, LO, 18, HI - LO),
                         (HI - 18, LO, 18, HI - LO)):
        a.draw(Rect(x0, y0, w, h), WOOD_LIGHT, OUTLINE, 3.5)
    for x, y in ((40, 17), (88, 17), (40, 111), (88, 111)):
        a.stroke(Path(f"M{x - 8} {y} q8 -3 16 0"), WOOD_DARK, 2)
    # painted steel corner caps
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        x = LO if sx == 0 else HI
        y = LO if sy == 0 else HI
        dx = 1 if sx == 0 else -1
        dy = 1 if sy == 0 else -1
        cap = Poly([(x, y), (x + dx * 34, y), (x + dx * 34, y + dy * 12), (x + dx * 12, y + dy * 12),
                    (x + dx * 12, y + dy * 34), (x, y + dy * 34)])
        hole = Circle(x + dx * 6.5, y + dy * 6.5, 3.8)
        a.paint(cap, LIT, OUTLINE, 3.5, holes=[hole])
        bolt(a, hole.cx, hole.cy, 3.4)


def _metal(a):
    pts = [(24, 24), (104, 24), (24, 104), (104, 104)]
    face = bevel_box(a, LO, LO, HI - LO, HI - LO, 12, LIT, pts, bevel=9)
    a.detail(Rect(36, 36, 56, 56, 7), MID, OUTLINE, 3)
    slots = [Rect(46, 48 + 11 * i, 36, 5, 2.5) for i in range(3)]
    a.paint(Rect(40, 42, 48, 44, 5), LIT, OUTLINE, 3, holes=slots)
    for s in slots:
        a.draw(s, IRON_DARK, OUTLINE, 2)
    return face


def _titan(a):
    bolts = [(26, 26), (64, 24), (102, 26), (26, 102), (64, 104), (102, 102)]
    a.paint(Rect(LO, LO, HI - LO, HI - LO, 14), DEEP)
    band = Rect(20, 52, 88, 24)
    a.paint(Rect(LO + 7, LO + 7, HI - LO - 14, HI - LO - 14, 9), MID, OUTLINE, 3,
            holes=bolt_holes(bolts, 5.4) + [band])
    for x, y in bolts:
        hex_bolt(a, x, y, 5.4)
    # sloped armour faces above and below the band
    a.detail(Poly([(36, 36), (92, 36), (98, 46), (30, 46)]), LIT, OUTLINE, 2.5)
    a.detail(Poly([(30, 82), (98, 82), (92, 92), (36, 92)]), DEEP, OUTLINE, 2.5)
    hazard_band(a, band.x, band.y, band.w, band.h, 13)


def box(uid, params):
    return _body({"wood": _wood, "titan": _titan}.get(params.get("look"), _metal))


# ---------------------------------------------------------------- plates, corners, wedges

def _girder(a):
    top, bot = 36, 92
    holes_top = bolt_holes([(x, top + 7) for x in (22, 46, 70, 94, 118 - 12)], 3.2)
    web = Rect(LO, top + 13, HI - LO, bot - top - 26)
    tris = []
    n = 4
    w = (HI - LO - 12) / n
    for i in range(n):
        x = LO + 6 + i * w
        if i % 2 == 0:
            tris.append(Poly([(x + 4, web.y + 4), (x + w - 4, web.y + 4), (x + w / 2, web.y + web.h - 4)]))
        else:
            tris.append(Poly([(x + 4, web.y + web.h - 4), (x + w - 4, web.y + web.h - 4), (x + w / 2, web.y + 4)]))
    a.paint(web, MID, OUTLINE, 4, holes=tris)
    for t in tris:
        a.draw(t, IRON_DARK, OUTLINE, 2.5)
    a.paint(Rect(LO, top, HI - LO, 14, 4), LIT, OUTLINE, 4, holes=holes_top)
    for h in holes_top:
        bolt(a, h.cx, h.cy, 3)
    holes_bot = bolt_holes([(x, bot - 7) for x in (22, 46, 70, 94, 106)], 3.2)
    a.paint(Rect(LO, bot - 14, HI - LO, 14, 4), DEEP, OUTLINE, 4, holes=holes_bot)
    for h in holes_bot:
        bolt(a, h.cx, h.cy, 3)


def plate(uid, params):
    return _body(_girder)


def _corner(a):
    r = 64
    outer = Path(f"M{LO} {LO + 6} Q{LO} {LO} {LO + 6} {LO} L{HI - r} {LO} "
                 f"A{r} {r} 0 0 1 {HI} {HI - r} L{HI} {HI - 6} Q{HI} {HI} {HI - 6} {HI} "
                 f"L{LO + 6} {HI} Q{LO} {HI} {LO} {HI - 6}z")
    a.paint(outer, MID)
    ri = r - 10
    i0, i1 = LO + 10, HI - 10
    pts = [(26, 26), (26, 102), (102, 102), (60, 26), (102, 68)]
    inner = Path(f"M{i0} {i0} L{i1 - ri} {i0} A{ri} {ri} 0 0 1 {i1} {i1 - ri} L{i1} {i1} L{i0} {i1}z")
    a.paint(inner, LIT, OUTLINE, 3, holes=bolt_holes(pts, 4.2))
    for x, y in pts:
        bolt(a, x, y, 4)
    a.paint_line(Path(f"M40 {i1 - 10} L{i1 - 10} 40"), 5, DEEP, edge_w=0)
    a.paint_line(Path(f"M56 {i1 - 10} L{i1 - 10} 56"), 5, DEEP, edge_w=0)


def corner(uid, params):
    return _body(_corner)


def _wedge(a):
    # the slope faces up and right; a steel edge guards it
    a.draw(Poly([(LO, LO), (LO + 16, LO), (HI, HI - 16), (HI, HI)]), STEEL, OUTLINE, 4)
    a.draw(Poly([(LO + 6, LO + 2), (LO + 12, LO + 2), (HI - 2, HI - 12), (HI - 2, HI - 6)]), STEEL_LIGHT, None)
    body = Poly([(LO, LO), (HI, HI), (LO, HI)])
    a.paint(body, MID)
    pts = [(24, 48), (24, 100), (72, 100)]
    a.paint(Poly([(LO + 9, LO + 24), (HI - 24, HI - 9), (LO + 9, HI - 9)]), LIT, OUTLINE, 3,
            holes=bolt_holes(pts, 4.2))
    for x, y in pts:
        bolt(a, x, y, 4)
    a.paint_line(Line((LO + 9, 74), (54, HI - 9)), 5, DEEP, edge_w=0)


def wedge(uid, params):
    return _body(_wedge)


def _block(a):
    a.paint(Rect(LO - 2, LO - 2, HI - LO + 4, HI - LO + 4, 10), DEEP)
    bars = [Rect(22, 38, 84, 12, 3), Rect(22, 78, 84, 12, 3)]
    corners = [(22, 22), (106, 22), (22, 106), (106, 106)]
    a.paint(Rect(LO + 6, LO + 6, HI - LO - 12, HI - LO - 12, 7), MID, OUTLINE, 3.5,
            holes=bars + bolt_holes(corners, 6.6))
    a.detail(Rect(32, 56, 64, 16, 3), LIT, OUTLINE, 3)
    for b in bars:
        a.draw(b, STEEL, OUTLINE, 3.5)
        a.draw(Rect(b.x + 3, b.y + 2, b.w - 6, 3), STEEL_LIGHT, None)
        for x in (b.x + 8, b.x + b.w / 2, b.x + b.w - 8):
            a.draw(Circle(x, b.y + b.h / 2, 2.6), IRON_DARK, None)
    for x, y in corners:
        hex_bolt(a, x, y, 6.2)


def block(uid, params):
    return _body(_block)


# ---------------------------------------------------------------- metal springs

def _pad(a, x, y, w, h, vertical):
    holes = bolt_holes([(x + w / 2, y + 12), (x + w / 2, y + h - 12)] if vertical else
                       [(x + 12, y + h / 2), (x + w - 12, y + h / 2)], 3.4)
    a.paint(Rect(x, y, w, h, 5), MID, OUTLINE, 4, holes=holes)
    for hcirc in holes:
        bolt(a, hcirc.cx, hcirc.cy, 3.2)


def _single_parts(a, which):
    c = CELL / 2
    if which in ("all", "coil"):
        a.draw(Rect(28, c - 5, 72, 10, 4), STEEL_DARK, OUTLINE, 3.5)
        coil(a, 28, c, 100, c, turns=5, width=42, sw=7)
    if which in ("all", "near"):
        _pad(a, LO, 22, 20, 84, True)
    if which in ("all", "far"):
        _pad(a, HI - 20, 22, 20, 84, True)


def _quad_parts(a, which):
    c = CELL / 2
    if which in ("all", "coil"):
        for x0, y0, x1, y1 in ((26, c, 50, c), (78, c, 102, c), (c, 26, c, 50), (c, 78, c, 102)):
            coil(a, x0, y0, x1, y1, turns=3, width=22, sw=5)
    if which in ("all", "near"):
        _pad(a, LO, 30, 18, 68, True)
    if which in ("all", "far"):
        _pad(a, HI - 18, 30, 18, 68, True)
    if which in ("all", "top"):
        _pad(a, 30, LO, 68, 18, False)
    if which in ("all", "bottom"):
        _pad(a, 30, HI - 18, 68, 18, False)
    if which in ("all", "hub"):
        a.paint(regular(c, c, 17, 8, 22.5), LIT, OUTLINE, 4, holes=[Circle(c, c, 6)])
        a.draw(Circle(c, c, 6), IRON_DARK, OUTLINE, 3)


def spring(uid, params):
    """The body is the whole spring at rest. The pads (one per linking side, named by the
    side after turning) and the coil are also given alone, for a template that moves them."""
    quad = params.get("look") == "quad"
    parts = _quad_parts if quad else _single_parts
    body = Piece("", CELL, CELL, lambda a: parts(a, "all"))
    pieces = [body]
    c = CELL / 2
    pads = [("near", "LEFT", (LO + 9, c), 22, 88), ("far", "RIGHT", (HI - 9, c), 22, 88)]
    if quad:
        pads = [("near", "LEFT", (LO + 9, c), 22, 72), ("far", "RIGHT", (HI - 9, c), 22, 72),
                ("top", "TOP", (c, LO + 9), 72, 22), ("bottom", "BOTTOM", (c, HI - 9), 72, 22)]
    for which, side, (ax, ay), w, h in pads:
        def draw(a, which=which, ax=ax, ay=ay, w=w, h=h):
            with a.group(f"translate({w / 2 - ax},{h / 2 - ay})"):
                parts(a, which)
        pieces.append(Piece("Pad_{" + side + "}", w, h, draw, pivot=(w / 2, h / 2), anchor=(ax, ay), z=1,
                            joint="spring: one of the spring's side bodies",
                            collider={"Shape": "box", "Size": [round(w / CELL, 4), round(h / CELL, 4)]}))
    if quad:
        pieces.append(Piece("Hub", 40, 40, lambda a: (a.push("translate(-44,-44)"), parts(a, "hub"), a.pop()),
                            pivot=(20, 20), anchor=(c, c), z=1, joint="spring: the centre the coils meet"))
    else:
        pieces.append(Piece("Coil", 80, 48, lambda a: (a.push("translate(-24,-40)"), parts(a, "coil"), a.pop()),
                            pivot=(40, 24), anchor=(c, c), z=-1,
                            note="the coil between the pads; stretch it along its length"))
    return pieces, []


# ---------------------------------------------------------------- engines

def _engine_basic(a):
    # crankcase, a finned cylinder, a pulley and a stubby exhaust
    a.paint(Rect(LO, 66, HI - LO, HI - 66, 10), MID)
    holes = bolt_holes([(24, 106), (104, 106)], 3.6)
    pulleys = [Circle(36, 90, 14), Circle(92, 90, 9)]
    a.paint(Rect(LO + 8, 72, HI - LO - 16, 40, 6), LIT, OUTLINE, 3, holes=holes + pulleys)
    for h in holes:
        bolt(a, h.cx, h.cy, 3.4)
    a.draw(Rect(42, 14, 44, 52, 4), STEEL_DARK, OUTLINE, 3.5)
    for i in range(6):
        a.draw(Rect(26, 18 + i * 8, 76, 5, 2.5), STEEL, OUTLINE, 2.5)
    a.draw(Rect(58, LO - 2, 12, 10, 2), "#f4f1e6", OUTLINE, 2.5)
    a.draw(Rect(61, LO - 6, 6, 5, 1), COPPER, OUTLINE, 2)
    a.draw(Circle(36, 90, 14), RUBBER, OUTLINE, 4)
    a.draw(Circle(36, 90, 8), STEEL, OUTLINE, 3)
    a.draw(Circle(92, 90, 9), RUBBER, OUTLINE, 3.5)
    a.draw(Circle(92, 90, 4), STEEL, OUTLINE, 2.5)
    pipe(a, [(104, 40), (114, 40), (114, 58)], 9, STEEL)


def _engine_turbo(a):
    # an inline block on the left, its turbocharger snail on the right
    a.paint(Rect(LO, 46, 74, HI - 46, 10), MID)
    holes = bolt_holes([(22, 108), (46, 108), (70, 108)], 3.4)
    a.paint(Rect(LO + 6, 88, 62, 24, 5), DEEP, OUTLINE, 3, holes=holes)
    for h in holes:
        bolt(a, h.cx, h.cy, 3.2)
    ribs = [Rect(22 + 12 * i, 60, 6, 18, 3) for i in range(4)]
    a.paint(Rect(16, 52, 58, 32, 8), LIT, OUTLINE, 3.5, holes=ribs)
    for r in ribs:
        a.draw(r, STEEL_LIGHT, OUTLINE, 2)
    pipe(a, [(100, 50), (100, 24), (44, 24), (44, 46)], 11, STEEL)
    pipe(a, [(100, 88), (100, 114)], 10, STEEL_DARK)
    a.draw(Circle(100, 70, 19), STEEL, OUTLINE, 4)
    a.draw(Path("M100 70 m-12 0 a12 12 0 1 1 12 12 a8 8 0 1 1 -8 -8 a4 4 0 1 1 4 4"), "none", STEEL_DARK, 3.5)
    a.draw(Circle(100, 70, 4.5), IRON_DARK, OUTLINE, 2.5)
    a.draw(Rect(36, 14, 16, 16, 4), STEEL_DARK, OUTLINE, 3.5)


def _engine_v8(a):
    c = CELL / 2
    # two banks of cylinders in a V under a supercharger
    belt = Rect(58, 64, 12, 26, 3)
    a.paint(Poly([(LO, 76), (30, 44), (c - 6, 62), (c + 6, 62), (98, 44), (HI, 76), (HI, HI - 4), (LO, HI - 4)]),
            MID, holes=[belt])
    a.draw(belt, RUBBER, OUTLINE, 3)
    a.paint(Poly([(LO + 6, 78), (30, 54), (46, 70), (34, 86)]), LIT, OUTLINE, 3)
    a.paint(Poly([(HI - 6, 78), (98, 54), (82, 70), (94, 86)]), LIT, OUTLINE, 3)
    holes = bolt_holes([(30, 104), (52, 104), (76, 104), (98, 104)], 3.4)
    a.paint(Rect(LO + 8, 94, HI - LO - 16, 20, 4), DEEP, OUTLINE, 3, holes=holes)
    for h in holes:
        bolt(a, h.cx, h.cy, 3.2)
    # exhaust stacks, rising from where the banks end
    for x, y0 in ((16, 66), (26, 53), (102, 53), (112, 66)):
        pipe(a, [(x, y0), (x, 20)], 7, STEEL)
        a.draw(Rect(x - 5, 14, 10, 8, 2), STEEL_DARK, OUTLINE, 2.5)
    # blower with its belt and a brass scoop on top
    a.draw(Rect(40, 30, 48, 32, 6), STEEL, OUTLINE, 4)
    for i in range(5):
        a.stroke(Line((46 + i * 9, 34), (46 + i * 9, 58)), STEEL_DARK, 3)
    a.draw(Poly([(46, 30), (82, 30), (78, 14), (50, 14)]), BRASS, OUTLINE, 4)
    a.draw(Rect(52, 10, 24, 6, 2), IRON_DARK, OUTLINE, 2.5)


def engine(uid, params):
    return _body({"turbo": _engine_turbo, "v8": _engine_v8}.get(params.get("look"), _engine_basic))
