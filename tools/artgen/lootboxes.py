"""Loot box pictures: one chest per rarity (richer materials, trims and gems as the rarity
climbs, in the rarity's colour), the supply crate and the box of the free-part video."""
import math

from .palette import (BRASS, BRASS_DARK, GLASS_LIGHT, GOLD, IRON, IRON_DARK, RARITY_NAMES,
                      RUBBER, STEEL, STEEL_DARK, STEEL_LIGHT, WHITE, WOOD, WOOD_DARK,
                      WOOD_LIGHT)
from .svg import OUTLINE, Art, Circle, Line, Path, Poly, Rect, fmt, regular, shade, star

S = 128  # drawn on 128 units, written at 256 pixels


def _rays(a, col, n=12, r=64, op=0.35):
    c = S / 2
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n * 0.8
        a.draw(Poly([(c, c), (c + r * math.cos(a0), c + r * math.sin(a0)), (c + r * math.cos(a1), c + r * math.sin(a1))]),
               col, None, opacity=op)
    a.draw(Circle(c, c, 40), col, None, opacity=op * 0.8)


def _chest(a, body, body_dark, trim, trim_light, gem=None, studs=False, planks=False):
    # box, lid, trims, lock
    a.draw(Rect(16, 60, 96, 52, 6), body, OUTLINE, 5)
    if planks:
        for y in (77, 94):
            a.stroke(Line((20, y), (108, y)), body_dark, 3)
    a.draw(Rect(16, 100, 96, 12, 4), body_dark, OUTLINE, 4)
    a.draw(Path("M14 62 L14 44 Q14 22 40 20 L88 20 Q114 22 114 44 L114 62z"), shade(body, 0.12), OUTLINE, 5)
    if planks:
        a.stroke(Line((18, 40), (110, 40)), body_dark, 3)
    a.draw(Rect(10, 56, 108, 12, 4), trim, OUTLINE, 4.5)
    for x in (30, 98):
        a.draw(Path(f"M{x - 7} 20 L{x + 7} 20 L{x + 7} 112 L{x - 7} 112z"), trim, OUTLINE, 4)
        a.draw(Rect(x - 4, 24, 3, 84), trim_light, None)
    if studs:
        for x in (30, 98):
            for y in (32, 84, 104):
                a.draw(Circle(x, y, 3.2), trim_light, OUTLINE, 2)
    # lock plate
    a.draw(Path("M52 52 L76 52 L76 76 Q64 88 52 76z"), trim, OUTLINE, 4.5)
    if gem:
        a.draw(regular(64, 66, 9, 6, 30), gem, OUTLINE, 3)
        a.draw(Poly([(60, 62), (64, 58), (67, 62)]), WHITE, None, opacity=0.8)
    else:
        a.draw(Circle(64, 63, 4), IRON_DARK, None)
        a.draw(Rect(62.5, 63, 3, 9), IRON_DARK, None)


def chest(rarity, colours):
    a = Art(S, S, 2.0)
    col = colours[rarity]
    dark = shade(col, -0.45)
    if rarity >= 4:
        _rays(a, col, 14 if rarity == 5 else 10, 64, 0.4 if rarity == 5 else 0.28)
    if rarity <= 1:
        _chest(a, WOOD, WOOD_DARK, IRON if rarity == 0 else col, STEEL_LIGHT if rarity == 0 else shade(col, 0.4),
               None, planks=True)
    elif rarity == 2:
        _chest(a, WOOD, WOOD_DARK, STEEL, STEEL_LIGHT, col, studs=True, planks=True)
    elif rarity == 3:
        _chest(a, col, dark, STEEL, STEEL_LIGHT, shade(col, 0.5), studs=True)
    else:
        _chest(a, col, dark, GOLD, "#fff0a0", WHITE if rarity == 5 else shade(col, 0.55), studs=True)
    if rarity == 5:
        # a crown of spikes on the lid and sparkles round it
        for x in (40, 64, 88):
            a.draw(Poly([(x - 8, 22), (x, 6), (x + 8, 22)]), GOLD, OUTLINE, 4)
        for x, y, r in ((14, 18, 8), (116, 30, 6), (110, 118, 7)):
            a.draw(star(x, y, r, r * 0.35, 4), "#fff6c4", OUTLINE, 2)
    return a


def supply():
    """A supply crate: olive drab with straps and a wrench-and-gear mark, under a chute."""
    a = Art(S, S, 2.0)
    olive, olive_dark = "#7f8f4a", "#5b6834"
    a.draw(Path("M24 40 Q64 -6 104 40 Q94 34 84 40 Q74 32 64 40 Q54 32 44 40 Q34 34 24 40z"), "#f2f0e6", OUTLINE, 4)
    for x0, x1 in ((26, 40), (64, 64), (102, 88)):
        a.stroke(Line((x0, 40), (x1, 60)), OUTLINE, 2.5)
    a.draw(Rect(20, 56, 88, 60, 6), olive, OUTLINE, 5)
    a.draw(Rect(20, 56, 88, 10, 4), olive_dark, OUTLINE, 4)
    for x in (36, 92):
        a.draw(Rect(x - 6, 56, 12, 60), RUBBER, OUTLINE, 3.5)
        a.draw(Rect(x - 5, 84, 10, 8, 2), STEEL, OUTLINE, 2.5)
    # gear and wrench mark
    a.draw(star(64, 88, 16, 12, 8), "#e9e6d3", OUTLINE, 3)
    a.draw(Circle(64, 88, 6), olive, OUTLINE, 3)
    return a


def ads():
    """The box a rewarded video gives: a crate with a screen showing the play sign."""
    a = Art(S, S, 2.0)
    _rays(a, "#43d6e8", 10, 62, 0.28)
    a.draw(Rect(16, 64, 96, 48, 6), "#3a7bd5", OUTLINE, 5)
    a.draw(Rect(16, 100, 96, 12, 4), "#285aa3", OUTLINE, 4)
    a.draw(Rect(22, 18, 84, 54, 10), IRON_DARK, OUTLINE, 5)
    a.draw(Rect(30, 25, 68, 40, 6), "#43d6e8", OUTLINE, 3.5)
    a.draw(Rect(34, 29, 28, 10, 4), GLASS_LIGHT, None, opacity=0.7)
    a.draw(Poly([(56, 33), (78, 45), (56, 57)]), WHITE, OUTLINE, 4)
    for x in (44, 84):
        a.stroke(Line((x, 18), (x - 8 if x < 64 else x + 8, 6)), OUTLINE, 4)
    a.draw(Path("M52 72 L76 72 L76 92 Q64 102 52 92z"), GOLD, OUTLINE, 4)
    a.draw(star(64, 84, 8, 3.5, 5), WHITE, None)
    return a


def pictures(colours):
    out = [(f"T_LootBox_{name}.svg", chest(i, colours)) for i, name in enumerate(RARITY_NAMES) if i > 0]
    out.append(("T_LootBox_SUPPLY.svg", supply()))
    out.append(("T_LootBox_ADS.svg", ads()))
    return out
