"""Garage and screen pieces: grid slots, the disconnection mark, arrows, badges, the
settings icons, nine-slice panels and buttons, health bars and the garage backdrop."""
import math

from .palette import (GLASS, GOLD, GREEN, HAZARD, IRON, IRON_DARK, RED, STEEL, STEEL_DARK,
                      STEEL_LIGHT, WHITE, BRASS_DARK)
from .svg import OUTLINE, Art, Circle, Line, Path, Poly, Rect, fmt, regular, shade, star


def grid_slot(highlight=False):
    a = Art(128, 128)
    a.draw(Rect(4, 4, 120, 120, 14), "#2b3140", None, opacity=0.55)
    col = GREEN if highlight else "#8d99ad"
    a.draw(Rect(4, 4, 120, 120, 14), "none", col, 4 if highlight else 3, opacity=1 if highlight else 0.8)
    for x, y, dx, dy in ((10, 10, 1, 1), (118, 10, -1, 1), (10, 118, 1, -1), (118, 118, -1, -1)):
        a.stroke(Line((x + dx * 18, y), (x, y), (x, y + dy * 18)), WHITE if highlight else "#c3cbd8", 4)
    a.draw(Circle(64, 64, 3), "#c3cbd8", None, opacity=0.6)
    return a


def disconnect_mark():
    """A chain link broken in two, on a red badge."""
    a = Art(64, 64)
    a.draw(Circle(32, 32, 28), RED, OUTLINE, 4)
    with a.group("rotate(-45 32 32)"):
        for x in (3, 39):
            a.draw(Rect(x, 26, 22, 12, 6), "none", OUTLINE, 9)
            a.draw(Rect(x, 26, 22, 12, 6), "none", WHITE, 4.5)
    for x0, y0, x1, y1 in ((33, 20, 36, 14), (40, 27, 46, 24), (24, 37, 18, 40), (31, 44, 28, 50)):
        a.stroke(Line((x0, y0), (x1, y1)), WHITE, 3)
    return a


def arrow(direction):
    a = Art(96, 96)
    a.draw(Circle(48, 48, 42), STEEL_DARK, OUTLINE, 5)
    a.draw(Circle(48, 46, 36), STEEL, None)
    turn = {"Right": 0, "Down": 90, "Left": 180, "Up": 270}[direction]
    with a.group(f"rotate({turn} 48 48)"):
        a.draw(Poly([(28, 38), (50, 38), (50, 24), (74, 48), (50, 72), (50, 58), (28, 58)]), WHITE, OUTLINE, 4.5)
    return a


def rotate_hint():
    a = Art(96, 96)
    a.draw(Path("M48 14 A34 34 0 1 1 16 58"), "none", OUTLINE, 14)
    a.draw(Path("M48 14 A34 34 0 1 1 16 58"), "none", WHITE, 7)
    a.draw(Poly([(4, 50), (30, 46), (16, 72)]), WHITE, OUTLINE, 4)
    return a


def check():
    a = Art(64, 64)
    a.draw(Circle(32, 32, 28), GREEN, OUTLINE, 4)
    a.draw(Path("M18 33 L28 43 L47 22"), "none", OUTLINE, 11)
    a.draw(Path("M18 33 L28 43 L47 22"), "none", WHITE, 6)
    return a


def slot_empty():
    a = Art(128, 128)
    a.draw(Rect(8, 8, 112, 112, 18), "#2b3140", None, opacity=0.5)
    a.draw(Rect(8, 8, 112, 112, 18), "none", "#8d99ad", 4)
    a.draw(Path("M64 44 V84 M44 64 H84"), "none", "#8d99ad", 8)
    return a


def timer():
    a = Art(64, 64)
    a.draw(Rect(26, 2, 12, 8, 2), STEEL, OUTLINE, 3)
    a.draw(Circle(32, 36, 25), WHITE, OUTLINE, 4)
    a.draw(Path("M32 36 L32 18 A18 18 0 0 1 48 28z"), "#8fd8ff", None)
    a.stroke(Line((32, 36), (32, 20)), OUTLINE, 4)
    a.stroke(Line((32, 36), (42, 42)), OUTLINE, 4)
    return a


def coin():
    a = Art(64, 64)
    a.draw(Circle(32, 33, 27), BRASS_DARK, OUTLINE, 4)
    a.draw(Circle(32, 30, 25), GOLD, OUTLINE, 3)
    a.draw(Circle(32, 30, 17), "none", BRASS_DARK, 3)
    a.draw(regular(32, 30, 9, 6, 30), BRASS_DARK, None)
    a.draw(Circle(32, 30, 4), GOLD, None)
    a.draw(Path("M16 22 Q20 12 30 10"), "none", "#fff3b0", 3)
    return a


def star_icon():
    a = Art(64, 64)
    a.draw(star(32, 34, 28, 12, 5), GOLD, OUTLINE, 4)
    a.draw(Path("M20 28 L28 26 L32 14"), "none", "#fff3b0", 3)
    return a


def gear():
    a = Art(64, 64)
    a.draw(star(32, 32, 28, 22, 8, 11), STEEL, OUTLINE, 4)
    a.draw(Circle(32, 32, 20), STEEL, None)
    a.draw(Circle(32, 32, 9), IRON_DARK, OUTLINE, 4)
    return a


def _off_bar(a):
    a.stroke(Line((10, 54), (54, 10)), OUTLINE, 11)
    a.stroke(Line((10, 54), (54, 10)), RED, 6)


def sound(on):
    a = Art(64, 64)
    a.draw(Poly([(8, 24), (20, 24), (34, 10), (34, 54), (20, 40), (8, 40)]), WHITE, OUTLINE, 4)
    if on:
        for r in (10, 19):
            a.draw(Path(f"M{38 + r * 0.2} {32 - r} A{r} {r} 0 0 1 {38 + r * 0.2} {32 + r}"), "none", WHITE, 4.5)
    else:
        _off_bar(a)
    return a


def music(on):
    a = Art(64, 64)
    a.draw(Path("M24 14 L52 8 L52 44"), "none", OUTLINE, 9)
    a.draw(Path("M24 14 L52 8 L52 44 M24 14 L24 50"), "none", WHITE, 4.5)
    a.draw(Path("M24 14 L24 50"), "none", OUTLINE, 9)
    a.draw(Path("M24 14 L24 50 M24 14 L52 8 L52 44"), "none", WHITE, 4.5)
    a.draw(Circle(18, 50, 8), WHITE, OUTLINE, 4)
    a.draw(Circle(46, 44, 8), WHITE, OUTLINE, 4)
    if not on:
        _off_bar(a)
    return a


def vibro(on):
    a = Art(64, 64)
    a.draw(Rect(20, 8, 24, 48, 6), WHITE, OUTLINE, 4)
    a.draw(Rect(25, 14, 14, 30, 2), GLASS, None)
    if on:
        for s in (-1, 1):
            x = 32 + s * 20
            a.draw(Path(f"M{x} 20 l{s * 5} 6 l{-s * 5} 6 l{s * 5} 6 l{-s * 5} 6"), "none", WHITE, 4)
    else:
        _off_bar(a)
    return a


def video():
    a = Art(64, 64)
    a.draw(Rect(4, 12, 56, 40, 10), "#43d6e8", OUTLINE, 4)
    a.draw(Poly([(26, 22), (44, 32), (26, 42)]), WHITE, OUTLINE, 3.5)
    return a


def lock():
    a = Art(64, 64)
    a.draw(Path("M20 30 V20 A12 12 0 0 1 44 20 V30"), "none", OUTLINE, 10)
    a.draw(Path("M20 30 V20 A12 12 0 0 1 44 20 V30"), "none", STEEL, 5)
    a.draw(Rect(12, 28, 40, 30, 6), GOLD, OUTLINE, 4)
    a.draw(Circle(32, 40, 4.5), OUTLINE, None)
    a.draw(Rect(30.5, 40, 3, 10), OUTLINE, None)
    return a


def trash():
    a = Art(64, 64)
    a.draw(Rect(24, 6, 16, 8, 3), STEEL, OUTLINE, 3)
    a.draw(Rect(10, 12, 44, 8, 3), STEEL, OUTLINE, 4)
    a.draw(Path("M14 20 L18 58 L46 58 L50 20z"), STEEL_LIGHT, OUTLINE, 4)
    for x in (24, 32, 40):
        a.stroke(Line((x, 28), (x, 50)), STEEL_DARK, 3)
    return a


def panel():
    """A nine-slice window: 96 x 96 with 32-pixel borders."""
    a = Art(96, 96)
    a.draw(Rect(3, 5, 90, 88, 22), "#1b2030", None, opacity=0.5)
    a.draw(Rect(3, 3, 90, 86, 22), "#3c4660", OUTLINE, 5)
    a.draw(Rect(11, 11, 74, 70, 14), "#2b3246", None)
    a.draw(Rect(11, 11, 74, 16, 8), "#4a5674", None, opacity=0.7)
    return a


def button(col):
    """A nine-slice button: 96 x 64 with 24-pixel borders."""
    a = Art(96, 64)
    a.draw(Rect(3, 8, 90, 53, 18), shade(col, -0.45), OUTLINE, 5)
    a.draw(Rect(3, 3, 90, 50, 18), col, OUTLINE, 5)
    a.draw(Rect(12, 9, 72, 12, 6), shade(col, 0.35), None, opacity=0.8)
    return a


def health_bar(fill):
    a = Art(96, 16)
    if fill:
        a.draw(Rect(2, 2, 92, 12, 6), GREEN, None)
        a.draw(Rect(6, 4, 84, 3, 1.5), "#a6f0ad", None)
    else:
        a.draw(Rect(1, 1, 94, 14, 7), IRON_DARK, OUTLINE, 2.5)
    return a


def garage_background():
    """The lobby's backdrop: a workshop wall with tool boards, a hazard floor line and a lamp."""
    w, h = 1920, 1080
    a = Art(w, h)
    g = a.gradient("linear", [(0, "#3a4560"), (1, "#232a3d")], x1=0, y1=0, x2=0, y2=h)
    a.draw(Rect(0, 0, w, h), g, None)
    for x in range(0, w, 240):
        a.draw(Rect(x, 0, 240, 820), "none", "#2c3449", 6)
        for y in (40, 780):
            a.draw(Circle(x + 30, y, 8), "#56627f", None)
            a.draw(Circle(x + 210, y, 8), "#56627f", None)
    # pegboards with tools
    for bx in (120, 1500):
        a.draw(Rect(bx, 180, 300, 220, 12), "#6b5a45", OUTLINE, 6)
        for yy in range(200, 390, 30):
            for xx in range(bx + 20, bx + 290, 30):
                a.draw(Circle(xx, yy, 3.5), "#4d4032", None)
        a.draw(Path(f"M{bx + 50} 220 v110 m-18 0 h36 v40 h-36z"), STEEL, OUTLINE, 5)
        a.draw(Path(f"M{bx + 130} 230 l40 110 l-16 6 l-40 -110z"), STEEL_LIGHT, OUTLINE, 5)
        a.draw(Circle(bx + 230, 280, 44), "none", OUTLINE, 14)
        a.draw(Circle(bx + 230, 280, 44), "none", HAZARD, 7)
    # hanging lamp
    a.stroke(Line((960, 0), (960, 120)), OUTLINE, 6)
    a.draw(Path("M900 120 h120 l30 60 h-180z"), "#5e6b88", OUTLINE, 6)
    a.draw(Poly([(880, 180), (1040, 180), (1300, 820), (620, 820)]), "#fff3c4", None, opacity=0.08)
    # floor with a hazard strip
    a.draw(Rect(0, 820, w, 260), "#4a4f5c", OUTLINE, 6)
    for x in range(-40, w, 80):
        a.draw(Poly([(x, 820), (x + 40, 820), (x + 70, 850), (x + 30, 850)]), HAZARD, None)
        a.draw(Poly([(x + 40, 820), (x + 80, 820), (x + 110, 850), (x + 70, 850)]), IRON_DARK, None)
    a.draw(Rect(0, 850, w, 6), OUTLINE, None)
    return a


def pictures(colours):
    out = [
        ("GridSlot.svg", grid_slot()), ("GridSlotHighlight.svg", grid_slot(True)),
        ("DisconnectMark.svg", disconnect_mark()), ("RotateHint.svg", rotate_hint()),
        ("Check.svg", check()), ("LootSlotEmpty.svg", slot_empty()), ("Timer.svg", timer()),
        ("Coin.svg", coin()), ("resource/SOFT.svg", coin()), ("Star.svg", star_icon()),
        ("Gear.svg", gear()), ("Video.svg", video()), ("Lock.svg", lock()), ("Trash.svg", trash()),
        ("Panel.svg", panel()), ("HealthBar_Back.svg", health_bar(False)), ("HealthBar_Fill.svg", health_bar(True)),
        ("GarageBackground.svg", garage_background()),
    ]
    for d in ("Left", "Right", "Up", "Down"):
        out.append((f"Arrow_{d}.svg", arrow(d)))
    for on in (True, False):
        tag = "On" if on else "Off"
        out += [(f"Sound_{tag}.svg", sound(on)), (f"Music_{tag}.svg", music(on)), (f"Vibro_{tag}.svg", vibro(on))]
    for name, col in (("Green", "#4fc35a"), ("Blue", "#3f8cff"), ("Red", "#e5412f"), ("Yellow", "#ffc42e"),
                      ("Grey", "#8d99ad")):
        out.append((f"Button_{name}.svg", button(col)))
    return out
