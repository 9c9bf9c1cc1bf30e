"""The pilot: a driver in a roll cage, in the car's colours, with a face for each mood.

Moods follow the pilot's animator: "Normal" while nothing happens, "Courage" (fighting
spirit: angry brows, teeth bared), "Sad" (scared and hurt: raised brows, a tear) and
"Dead" (crossed eyes, cracked helmet) once the pilot part is destroyed.
"""
from .kit import CELL, bolt
from .palette import (BRASS, BRASS_DARK, DEEP, GLASS, GLASS_LIGHT, GOLD, HAIR, IRON,
                      IRON_DARK, LIT, MID, RUBBER, SKIN, SKIN_DARK, STEEL, WHITE)
from .svg import OUTLINE, Circle, Ellipse, Line, Path, Poly, Rect

MOODS = ["Normal", "Courage", "Sad", "Dead"]

HX, HY, HR = 64, 50, 33           # helmet
WIN = (42, 41, 44, 32, 12)        # face window x, y, w, h, r
FX, FY = 64, 57                   # face centre


def _face(a, mood, style):
    ex = 10  # eye spacing from the centre
    ey = FY - 3
    if mood == "Dead":
        for sx in (-ex, ex):
            a.stroke(Line((FX + sx - 5, ey - 5), (FX + sx + 5, ey + 5)), OUTLINE, 3.6)
            a.stroke(Line((FX + sx - 5, ey + 5), (FX + sx + 5, ey - 5)), OUTLINE, 3.6)
        a.draw(Path(f"M{FX - 9} {FY + 8} Q{FX} {FY + 4} {FX + 9} {FY + 8}"), "none", OUTLINE, 3)
        a.draw(Path(f"M{FX + 1} {FY + 7} q1 7 6 6 q4 -1 2 -7z"), "#ff7c8e", OUTLINE, 2.2)
        return
    if mood == "Courage":
        for sx in (-1, 1):
            a.draw(Path(f"M{FX + sx * (ex + 5)} {ey - 1} Q{FX + sx * ex} {ey + 6} {FX + sx * (ex - 5)} {ey}z"),
                   WHITE, OUTLINE, 2.2)
            a.draw(Circle(FX + sx * (ex - 1.5), ey + 1.8, 2.2), OUTLINE, None)
            a.stroke(Line((FX + sx * (ex + 7), ey - 6), (FX + sx * (ex - 5), ey - 2)), OUTLINE, 4)
        a.draw(Rect(FX - 9, FY + 5, 18, 8, 3), WHITE, OUTLINE, 2.4)
        a.stroke(Line((FX - 9, FY + 9), (FX + 9, FY + 9)), OUTLINE, 1.6)
        for x in (-4.5, 0, 4.5):
            a.stroke(Line((FX + x, FY + 5), (FX + x, FY + 13)), OUTLINE, 1.4)
        return
    if mood == "Sad":
        for sx in (-1, 1):
            a.draw(Ellipse(FX + sx * ex, ey + 1, 5, 6), WHITE, OUTLINE, 2.2)
            a.draw(Circle(FX + sx * ex, ey + 3.5, 2.4), OUTLINE, None)
            a.stroke(Line((FX + sx * (ex + 6), ey - 5), (FX + sx * (ex - 5), ey - 9)), OUTLINE, 3)
        a.draw(Path(f"M{FX - 7} {FY + 12} q3.5 -6 7 -2 q3.5 -4 7 2"), "none", OUTLINE, 2.6)
        a.draw(Path(f"M{FX + ex + 3} {ey + 7} q-3 5 0 7 q3 -2 0 -7z"), GLASS, OUTLINE, 1.8)
        return
    # Normal: steady eyes, a small confident smile
    for sx in (-1, 1):
        a.draw(Ellipse(FX + sx * ex, ey + 1, 4.6, 5.6), WHITE, OUTLINE, 2.2)
        a.draw(Circle(FX + sx * ex + 1, ey + 1.5, 2.4), OUTLINE, None)
        a.stroke(Line((FX + sx * (ex + 5), ey - 7), (FX + sx * (ex - 4), ey - 7.5)), OUTLINE, 3)
    a.draw(Path(f"M{FX - 7} {FY + 8} Q{FX} {FY + 14} {FX + 7} {FY + 7}"), "none", OUTLINE, 2.8)


def _extras_on_face(a, style, mood):
    if style == "Veteran":
        # moustache and a brow scar
        a.draw(Path(f"M{FX} {FY + 5} q-6 -3 -11 1 q-2 3 1 3 q5 -3 10 -1z"), HAIR, OUTLINE, 1.8)
        a.draw(Path(f"M{FX} {FY + 5} q6 -3 11 1 q2 3 -1 3 q-5 -3 -10 -1z"), HAIR, OUTLINE, 1.8)
        a.stroke(Line((FX + 15, FY - 13), (FX + 19, FY - 3)), "#c0584a", 2)


def _helmet(a, style, mood):
    helmet = Circle(HX, HY, HR)
    window = Rect(*WIN)
    holes = [window]
    if style == "Rookie":
        lenses = [Circle(HX - 11, 26, 7.5), Circle(HX + 11, 26, 7.5)]
        holes += lenses
    elif style == "Ace":
        bolt_shape = Poly([(HX + 4, 19), (HX - 7, 31), (HX - 1, 31), (HX - 5, 39), (HX + 7, 27),
                           (HX + 1, 27)])
        holes.append(bolt_shape)
    elif style == "Veteran":
        rivets = [Circle(HX - 24, HY + 6, 3.6), Circle(HX + 24, HY + 6, 3.6),
                  Circle(HX - 16, HY - 22, 3.2), Circle(HX + 16, HY - 22, 3.2)]
        holes += rivets
    a.paint(helmet, LIT, holes=holes)
    if style == "Rookie":
        a.draw(Rect(HX - 20, 22, 40, 8, 3), RUBBER, OUTLINE, 2.5)
        for lens in lenses:
            a.draw(lens, GLASS, OUTLINE, 3)
            a.draw(Circle(lens.cx - 2.5, lens.cy - 2.5, 2.2), GLASS_LIGHT, None)
    elif style == "Ace":
        a.draw(bolt_shape, GOLD, OUTLINE, 2.5)
    elif style == "Veteran":
        for r in holes[1:]:
            bolt(a, r.cx, r.cy, r.r - 0.5)
    if mood == "Dead":
        a.stroke(Line((HX + 20, HY - 28), (HX + 14, HY - 19), (HX + 20, HY - 14), (HX + 13, HY - 6)),
                 OUTLINE, 3, painted=True)


def _torso(a, style):
    torso = Path("M24 122 L26 100 Q28 84 46 80 L82 80 Q100 84 102 100 L104 122z")
    holes = []
    if style == "Ace":
        scarf = Poly([(50, 84), (78, 84), (74, 96), (66, 98), (70, 112), (60, 110), (58, 97), (54, 96)])
        holes.append(scarf)
    elif style == "Veteran":
        badge = Circle(86, 96, 6)
        holes.append(badge)
    else:
        zip_ = Rect(61, 84, 6, 30, 2)
        holes.append(zip_)
    a.paint(torso, MID, holes=holes)
    # shoulder pads
    a.detail(Path("M30 98 Q32 86 46 82 L48 92 Q38 94 34 102z"), LIT, OUTLINE, 3)
    a.detail(Path("M98 98 Q96 86 82 82 L80 92 Q90 94 94 102z"), LIT, OUTLINE, 3)
    if style == "Ace":
        a.draw(holes[0], WHITE, OUTLINE, 3)
    elif style == "Veteran":
        a.draw(holes[0], GOLD, OUTLINE, 2.5)
        a.draw(Poly([(86, 91), (87.8, 95), (92, 95), (88.5, 97.5), (90, 101.5), (86, 99), (82, 101.5),
                     (83.5, 97.5), (80, 95), (84.2, 95)]), BRASS_DARK, None)
    else:
        a.draw(holes[0], STEEL, OUTLINE, 2.5)


def draw_pilot(a, style, mood):
    # cockpit floor and seat
    a.draw(Rect(14, 16, 100, 104, 18), IRON_DARK, OUTLINE, 4)
    a.draw(Rect(22, 22, 84, 90, 14), IRON, None)
    # head below the helmet, neck hidden by the collar
    a.draw(Circle(64, 57, 26), SKIN, OUTLINE, 4)
    _torso(a, style)
    _helmet(a, style, mood)
    _face(a, mood, style)
    _extras_on_face(a, style, mood)
    # roll cage posts and arch
    a.paint_line(Path("M14 120 L14 34 Q14 12 36 12 L92 12 Q114 12 114 34 L114 120"), 8, MID)
    # seat belts
    a.draw(Path("M36 84 L52 120 L58 120 L44 83z"), RUBBER, OUTLINE, 2.5)
    a.draw(Path("M92 84 L76 120 L70 120 L84 83z"), RUBBER, OUTLINE, 2.5)
    a.draw(Rect(57, 108, 14, 10, 2), STEEL, OUTLINE, 2.5)
    # floor plate
    a.paint(Rect(6, 112, 116, 10, 4), DEEP)
    if mood == "Dead":
        # a wisp of smoke
        a.draw(Path("M92 10 q-6 -6 0 -10 q8 -2 10 4 q6 -2 8 4 q2 6 -6 7 q-6 2 -12 -5z"),
               "#8d8a92", OUTLINE, 2.5, opacity=0.9)


PILOTS = {
    "PilotRookie": "Rookie",
    "PilotVeteran": "Veteran",
    "PilotAce": "Ace",
}


def pilot_style(uid):
    if uid in PILOTS:
        return PILOTS[uid]
    low = uid.lower()
    if "ace" in low or "legend" in low or "pro" in low:
        return "Ace"
    if "vet" in low or "old" in low or "chief" in low:
        return "Veteran"
    return "Rookie"
