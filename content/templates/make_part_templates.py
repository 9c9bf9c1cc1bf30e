#!/usr/bin/env python3
"""Writes the part templates of every catalogue part, the car template and the pooled
effect and projectile templates under assets/templates/ (the files the template builder
reads). Run it after a catalogue or art change:

    python3 content/templates/make_part_templates.py [--art FOLDER]

Inputs: the catalogue (assets/config/AllSpares.json) and the art's part table
(assets/art/parts/Parts.json: pictures, pieces, anchors, colliders, effect points). The
design values (masses, torques, motor speeds, weapon timings) live in the tables below.

Geometry follows the art's conventions: one cell is one unit; a part works towards +X when
its first connector is LEFT; RIGHT mirrors it, BOTTOM turns it to work upwards, TOP
downwards. Piece anchors and pictures are given as the part stands; piece colliders are
given before that turn (they are turned here), and a collider without an offset is centred
on its piece's picture.
"""
import argparse
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(ASSETS, "templates")
PARTS_DIR = os.path.join(OUT, "Combat", "SpareParts")
FX_DIR = os.path.join(OUT, "Combat", "FX")
HEALTH_BAR = "templates/Common/HealthBar.json"
DEATH_FX = "VFX_PartDestroyed"
TYPES = ["PILOT", "WHEEL", "ARMOR", "WEAPON", "FORCE", "TBA"]
SIDES = ["ALL", "LEFT", "TOP", "RIGHT", "BOTTOM"]

# Masses in kg of the part's root body, by family, and of its moving piece.
MASS = {
    "pilot": 4.0, "box": 4.0, "plate": 2.0, "corner": 3.0, "wedge": 3.0, "block": 9.0,
    "spring": 3.0, "engine": 5.0, "blade": 3.0, "saw": 3.0, "hammer": 3.0, "ram": 3.0,
    "drill": 3.0, "flamethrower": 3.5, "gun": 3.0, "thruster": 3.0, "jet": 3.0,
    "rocket": 3.5, "fan": 3.0, "jumpjet": 3.5, "wheel": 3.0,
}
MASS_BY_UID = {"BoxWood": 3.0, "BoxMetal": 5.0, "BoxTitan": 7.0}
PIECE_MASS = {"wheel": 2.5, "saw": 1.5, "hammer": 1.5, "ram": 1.5, "drill": 1.2, "spring": 3.0}
# Wheels: maximum motor torque (N·m) and suspension frequency (Hz).
WHEEL_TORQUE = {"WheelSmall": 50, "WheelBasic": 70, "WheelOffroad": 110, "WheelRacing": 60,
                "WheelHeavy": 140, "WheelTractor": 180, "WheelMonster": 160}
WHEEL_MASS = {"WheelMonster": 4.0, "WheelTractor": 3.5, "WheelHeavy": 3.5, "WheelSmall": 1.8}
# Guns: projectile pool tag, impulse (N·s), spread (degrees), seconds between shots.
GUNS = {
    "GunPistol": ("Projectile_Bullet", 1.0, 12.0, 0.7),
    "GunRifle": ("Projectile_BulletHeavy", 2.4, 5.0, 1.1),
}
# Flamethrowers: seconds between flames, how long a flame burns, flame box length.
FLAMES = {"FlamethrowerBasic": (1.2, 0.7, 2.0), "FlamethrowerInferno": (1.0, 0.8, 2.5)}


def r4(v):
    return round(v, 4)


def vec(v):
    return [r4(v[0]), r4(v[1])]


def turn_of(connectors):
    """How the art turned the part: the map of a point from the working-right frame."""
    first = SIDES[connectors[0]] if connectors else "LEFT"
    if first == "RIGHT":
        return lambda p: (-p[0], p[1]), True
    if first == "BOTTOM":
        return lambda p: (-p[1], p[0]), False
    if first == "TOP":
        return lambda p: (p[1], -p[0]), False
    return lambda p: (p[0], p[1]), False


def turn_size(turn, size):
    a = turn((size[0], 0))
    b = turn((0, size[1]))
    return [r4(abs(a[0]) + abs(b[0])), r4(abs(a[1]) + abs(b[1]))]


def picture(path, pivot=None):
    f = "art/" + path
    return {"File": f, "Pivot": pivot} if pivot else f


ART = os.path.join(ASSETS, "art")


def has_mask(path):
    return os.path.exists(os.path.join(ART, path.replace(".svg", ".mask.svg")))


def body_collider(family, uid, turn):
    """The root body's shape, as the part stands."""
    if family == "wheel":
        return {"Type": "BoxCollider2D", "Size": [0.5, 0.3], "Offset": [0, 0.33]}
    if family == "plate":
        size = [1.0, 0.32] if uid.endswith("Horizontal") else [0.32, 1.0]
        return {"Type": "BoxCollider2D", "Size": size}
    if family == "wedge":
        pts = [turn(p) for p in [(-0.47, -0.47), (0.47, -0.47), (-0.47, 0.47)]]
        return {"Type": "PolygonCollider2D", "Points": [vec(p) for p in pts]}
    if family == "spring":
        return {"Type": "BoxCollider2D", "Size": [0.3, 0.3]}
    if family in ("blade", "saw", "ram", "drill", "hammer"):
        # The clamp on the linking side.
        c = turn((-0.2, 0))
        return {"Type": "BoxCollider2D", "Size": turn_size(turn, (0.56, 0.7)), "Offset": vec(c)}
    return {"Type": "BoxCollider2D", "Size": [0.94, 0.94]}


def piece_collider(piece, turn):
    col = piece.get("Collider")
    if not col:
        return None
    size, pivot = piece["Size"], piece["Pivot"]
    if "Offset" in col:
        centre = turn(col["Offset"])
    else:
        centre = ((0.5 - pivot[0]) * size[0], (0.5 - pivot[1]) * size[1])
    shape = col["Shape"]
    if shape == "circle":
        return {"Type": "CircleCollider2D", "Radius": r4(col["Radius"]), "Offset": vec(centre)}
    if shape == "box":
        return {"Type": "BoxCollider2D", "Size": turn_size(turn, col["Size"]), "Offset": vec(centre)}
    if shape == "polygon":
        return {"Type": "PolygonCollider2D", "Points": [vec(turn(p)) for p in col["Points"]]}
    raise SystemExit(f"unknown collider shape {shape}")


def sprite_node(name, path, pos=(0, 0), order=0, rotation=0, pivot=None, active=True):
    node = {"Name": name, "Position": vec(pos),
            "Components": [{"Type": "SpriteRenderer", "Sprite": picture(path, pivot), "SortingOrder": order}]}
    if rotation:
        node["Rotation"] = r4(rotation)
    if not active:
        node["Active"] = False
    return node


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def inner(pad):
    """Half way from a spring pad's centre back to the hub, in the pad's space."""
    return (-pad["Anchor"][0] / 2, -pad["Anchor"][1] / 2)


def picture_centre(piece):
    size, pivot = piece["Size"], piece["Pivot"]
    return ((0.5 - pivot[0]) * size[0], (0.5 - pivot[1]) * size[1])


def frames(stem, count):
    return [f"{stem}_{i}.svg" for i in range(count)]


def looping_frames(path_in_node, files, length, pivot=None):
    keys = [[r4(i * length / len(files)), picture(f, pivot)] for i, f in enumerate(files)]
    return {"Type": "Animator", "Default": "Loop",
            "States": [{"Name": "Loop", "Length": length, "Loop": True,
                        "Tracks": [{"Kind": "Pictures", "Path": path_in_node, "Keys": keys}]}]}


def count_frames(stem):
    n = 0
    while os.path.exists(os.path.join(ART, f"{stem}_{n}.svg")):
        n += 1
    return max(n, 1)


def part_template(part, art):
    ptype = TYPES[part["MyType"]]
    uid = part["UID"]
    family = art.get("Family", "box")
    connectors = part.get("Connectors") or [0]
    turn, mirrored = turn_of([c for c in connectors if c != 0] or [1])
    name = f"SparePart_{ptype}_{uid}"
    body_pic = art.get("Body", f"parts/{ptype}_{uid}.svg")
    mass = MASS_BY_UID.get(uid, MASS.get(family, 4.0))

    comps = [{"Type": "Rigidbody2D", "Mass": mass, "AngularDrag": 0.5}, body_collider(family, uid, turn),
             {"Type": "SpriteRenderer", "Sprite": picture(body_pic), "SortingOrder": 0},
             {"Type": "Health", "FlashHitComp": "#FlashHit"},
             {"Type": "FlashHit", "FlashDuration": 0.12, "FlashColor": [1, 0.45, 0.45, 1]}]
    children = []
    recolour = [""] if has_mask(body_pic) else []
    kind = {"Type": "SparePartBase"}

    pieces = {p["Name"]: p for p in art.get("Pieces", [])}
    points = {p["Name"]: p for p in art.get("Points", [])}

    def add_piece_picture(node_children, piece, base=(0, 0)):
        c = picture_centre(piece)
        node_children.append(sprite_node("Picture", piece["Picture"], (base[0] + c[0], base[1] + c[1]), piece.get("Order", 1)))
        return has_mask(piece["Picture"])

    if family == "pilot":
        moods = art.get("Moods", {})
        kind = {"Type": "SparePartCharacter", "MyAnimCTR": "#Animator", "SwitchAnimTimestepInSec": 2}
        normal = moods.get("Normal", body_pic)
        states = [{"Name": "Normal", "Length": 1, "Loop": True,
                   "Tracks": [{"Kind": "Pictures", "Path": "", "Keys": [[0, picture(normal)]]}]}]
        if "Courage" in moods:
            states.append({"Name": "Courage", "Length": 1.2, "Next": "Normal",
                           "Tracks": [{"Kind": "Pictures", "Path": "", "Keys": [[0, picture(moods["Courage"])]]}]})
        if "Sad" in moods:
            states.append({"Name": "Sad", "Length": 1.9, "Next": "Normal",
                           "Tracks": [{"Kind": "Pictures", "Path": "", "Keys": [[0, picture(moods["Sad"])]]}]})
        comps.append({"Type": "Animator", "Default": "Normal", "States": states,
                      "Transitions": [{"Trigger": s["Name"], "To": s["Name"]} for s in states if s["Name"] != "Normal"]})
    elif family == "wheel":
        piece = pieces["Wheel"]
        wheel_mass = WHEEL_MASS.get(uid, PIECE_MASS["wheel"])
        col = piece_collider(piece, turn)
        col["Friction"] = 1.2
        col.pop("Offset", None)
        wheel = {"Name": "Wheel", "Position": vec(piece["Anchor"]),
                 "Components": [{"Type": "Rigidbody2D", "Mass": wheel_mass, "AngularDrag": 0.2}, col,
                                {"Type": "SpriteRenderer", "Sprite": picture(piece["Picture"]), "SortingOrder": piece.get("Order", 1)}]}
        children.append(wheel)
        if has_mask(piece["Picture"]):
            recolour.append("Wheel")
        comps.append({"Type": "WheelJoint2D", "ConnectedBody": "Wheel", "Anchor": vec(piece["Anchor"]),
                      "UseMotor": True, "Motor": {"Speed": 0, "MaxTorque": WHEEL_TORQUE.get(uid, 80)},
                      "Suspension": {"DampingRatio": 0.7, "Frequency": 6, "Angle": 90}})
        kind = {"Type": "SparePartWheel", "WJoint": "#WheelJoint2D"}
    elif family == "spring":
        pads = [p for n, p in pieces.items() if n.startswith("Pad_")]
        by_side = {}
        for p in pads:
            side = p["Name"][4:]
            col = piece_collider(p, turn)
            col.pop("Offset", None)
            children.append({"Name": p["Name"], "Position": vec(p["Anchor"]),
                             "Components": [{"Type": "Rigidbody2D", "Mass": PIECE_MASS["spring"], "AngularDrag": 0.5}, col,
                                            {"Type": "SpriteRenderer", "Sprite": picture(p["Picture"]), "SortingOrder": p.get("Order", 1)},
                                            # Held to the hub from both sides, as parts are held to
                                            # each other, at the pad's inner edge.
                                            {"Type": "FixedJoint2D", "ConnectedBody": "", "DampingRatio": 1,
                                             "Anchor": vec(inner(p))}]})
            comps.append({"Type": "FixedJoint2D", "ConnectedBody": p["Name"], "DampingRatio": 1,
                          "Anchor": vec(add(p["Anchor"], inner(p)))})
            by_side[side] = p["Name"]
            if has_mask(p["Picture"]):
                recolour.append(p["Name"])
        order = ["LEFT", "TOP", "RIGHT", "BOTTOM"]
        rbs = [f"{by_side[s]}#Rigidbody2D" if s in by_side else "#Rigidbody2D" for s in order]
        coils = []
        if len(by_side) == 2 and "TOP" in by_side and "BOTTOM" in by_side:
            coils.append(("Coil", by_side["TOP"], by_side["BOTTOM"]))
        else:
            coils += [(f"Coil_{s}", "", by_side[s]) for s in order if s in by_side]
        for cname, a, b in coils:
            children.append({"Name": cname, "Components": [
                {"Type": "LineRenderer", "StartWidth": 0.16, "EndWidth": 0.16, "StartColor": [0.78, 0.8, 0.84, 1],
                 "EndColor": [0.6, 0.63, 0.68, 1], "Positions": [[0, 0], [0, 0]], "SortingOrder": -1},
                {"Type": "SpringBetweenVisual", "LRenderer": f"{cname}#LineRenderer", "P1": a, "P2": b}]})
        kind = {"Type": "SparePartMetalSpring", "LeftTopRightBottomRBs": rbs,
                "MyLineRenderer": f"{coils[0][0]}#LineRenderer"}
    elif family == "engine":
        kind = {"Type": "SparePartEngine"}
    elif family == "blade":
        piece = pieces["Blade"]
        blade = {"Name": "Blade", "Position": vec(piece["Anchor"]),
                 "Components": [piece_collider(piece, turn), {"Type": "Damage"}], "Children": []}
        if add_piece_picture(blade["Children"], piece):
            recolour.append("Blade/Picture")
        children.append(blade)
        kind = {"Type": "SparePartWeapon", "DComp": "Blade#Damage", "WeaponRB": "#Rigidbody2D"}
    elif family == "saw":
        piece = pieces["Blade"]
        col = piece_collider(piece, turn)
        col.pop("Offset", None)
        blade = {"Name": "Blade", "Position": vec(piece["Anchor"]),
                 "Components": [{"Type": "Rigidbody2D", "Mass": PIECE_MASS["saw"], "AngularDrag": 0.05}, col, {"Type": "Damage"},
                                {"Type": "SpriteRenderer", "Sprite": picture(piece["Picture"]), "SortingOrder": piece.get("Order", 1)},
                                {"Type": "HingeJoint2D", "ConnectedBody": "", "UseMotor": True,
                                 "Motor": {"Speed": 540, "MaxTorque": 120}},
                                {"Type": "SawHingeJoint", "MyJoint": "Blade#HingeJoint2D"}]}
        children.append(blade)
        if has_mask(piece["Picture"]):
            recolour.append("Blade")
        kind = {"Type": "SparePartWeapon", "DComp": "Blade#Damage", "WeaponRB": "Blade#Rigidbody2D"}
    elif family == "hammer":
        piece = pieces["Arm"]
        head = piece_collider(piece, turn)
        offset = head.pop("Offset", [0, 0])
        arm = {"Name": "Arm", "Position": vec(piece["Anchor"]),
               "Components": [{"Type": "Rigidbody2D", "Mass": PIECE_MASS["hammer"], "AngularDrag": 0.3},
                              {"Type": "HingeJoint2D", "ConnectedBody": "", "UseMotor": True,
                               "Motor": {"Speed": 150, "MaxTorque": 260}, "UseLimits": True, "Limits": [-80, 80]},
                              {"Type": "KordanPendulum", "MotorSpeed": 150, "LeftRightAngleBorders": [-55, 55]}],
               "Children": [{"Name": "Head", "Position": offset, "Components": [head, {"Type": "Damage"}]}]}
        if add_piece_picture(arm["Children"], piece):
            recolour.append("Arm/Picture")
        children.append(arm)
        kind = {"Type": "SparePartWeapon", "DComp": "Arm/Head#Damage", "WeaponRB": "Arm#Rigidbody2D"}
    elif family in ("ram", "drill"):
        piece = pieces["Ram" if family == "ram" else "Drill"]
        col = piece_collider(piece, turn)
        anchor = piece["Anchor"]
        if "Offset" in col:
            col["Offset"] = vec((anchor[0] + col["Offset"][0], anchor[1] + col["Offset"][1]))
        else:
            col["Points"] = [vec((anchor[0] + p[0], anchor[1] + p[1])) for p in col["Points"]]
        # The moving piece sits at the part's origin: the relative joint holds it at an offset
        # that runs from 0 (as drawn) outwards and back.
        mover = {"Name": piece["Name"], "Components": [{"Type": "Rigidbody2D", "Mass": PIECE_MASS[family], "AngularDrag": 0.5}],
                 "Children": [{"Name": "Head", "Components": [col, {"Type": "Damage"}]}]}
        if add_piece_picture(mover["Children"], piece, anchor):
            recolour.append(f"{piece['Name']}/Picture")
        children.append(mover)
        direction = vec(turn((1, 0)))
        if mirrored:
            direction = vec((-direction[0], direction[1]))
        rng, speed = (0.45, 1.2) if family == "ram" else (0.16, 5.0)
        comps.append({"Type": "RelativeJoint2D", "ConnectedBody": piece["Name"], "MaxForce": 700 if family == "ram" else 400,
                      "MaxTorque": 300, "CorrectionScale": 0.3})
        comps.append({"Type": "KordanRelativeJoint2D", "bMove": True, "Direction": direction, "Range": rng, "Speed": speed})
        kind = {"Type": "SparePartWeapon", "DComp": f"{piece['Name']}/Head#Damage", "WeaponRB": f"{piece['Name']}#Rigidbody2D"}
    elif family == "flamethrower":
        tick, burn, length = FLAMES.get(uid, (1.2, 0.7, 2.0))
        pt = points.get("Flame", {"At": [0.47, 0], "Facing": [1, 0], "Effect": "fx/Flame"})
        angle = math.degrees(math.atan2(pt["Facing"][1], pt["Facing"][0]))
        stem = pt["Effect"]
        flame = {"Name": "Flame", "Active": False, "Position": vec(pt["At"]), "Rotation": r4(angle),
                 "Components": [{"Type": "SpriteRenderer", "Sprite": picture(f"{stem}_0.svg", [0, 0.5]), "SortingOrder": 5},
                                looping_frames("", frames(stem, count_frames(stem)), 0.3, [0, 0.5]),
                                {"Type": "BoxCollider2D", "IsTrigger": True, "Size": [length, 0.7], "Offset": [length / 2, 0]},
                                {"Type": "Damage", "TriggerStayDamagePeriod": 0.25},
                                {"Type": "SelfDeactivate", "Delay": burn}]}
        children.append(flame)
        comps.append({"Type": "ToggleDamage_Flamethrower", "ToggleMe": "Flame", "InitialDelay": 1, "TickDeltaTimeInSec": tick})
        kind = {"Type": "SparePartWeapon_Flamethrower", "ToggleDamageComp": "#ToggleDamage_Flamethrower"}
    elif family == "gun":
        tag, impulse, spread, tick = GUNS.get(uid, ("Projectile_Bullet", 1.0, 12.0, 0.8))
        pt = points.get("Muzzle", {"At": [0.47, 0], "Facing": [1, 0], "Effect": "fx/MuzzleFlash"})
        angle = math.degrees(math.atan2(pt["Facing"][1], pt["Facing"][0]))
        stem = pt["Effect"]
        muzzle = {"Name": "Muzzle", "Position": vec(pt["At"]), "Rotation": r4(angle),
                  "Children": [{"Name": "Flash", "Active": False,
                                "Components": [{"Type": "SpriteRenderer", "Sprite": picture(f"{stem}_0.svg", [0, 0.5]), "SortingOrder": 5},
                                               looping_frames("", frames(stem, count_frames(stem)), 0.1, [0, 0.5]),
                                               {"Type": "SelfDeactivate", "Delay": 0.1}]}]}
        children.append(muzzle)
        comps.append({"Type": "SpawnProjectiles", "Muzzle": "Muzzle", "ProjectileUID": tag, "VFXGO": "Muzzle/Flash",
                      "InitialDelay": 1, "SpreadingAngle": spread, "Force": impulse, "TickDeltaTimeInSec": tick})
        kind = {"Type": "SparePartRangeWeapon"}
    elif family in ("thruster", "jet", "rocket", "fan", "jumpjet"):
        pt = points.get("Exhaust")
        push = (-pt["Facing"][0], -pt["Facing"][1]) if pt else turn((1, 0))
        comps.append({"Type": "ConstantForce2D", "RelativeForce": vec(push)})
        if pt:
            angle = math.degrees(math.atan2(pt["Facing"][1], pt["Facing"][0]))
            stem = pt["Effect"]
            children.append({"Name": "Exhaust", "Position": vec(pt["At"]), "Rotation": r4(angle),
                             "Components": [{"Type": "SpriteRenderer", "Sprite": picture(f"{stem}_0.svg", [0, 0.5]), "SortingOrder": -1},
                                            looping_frames("", frames(stem, count_frames(stem)), 0.24, [0, 0.5])]})
        kind = {"Type": "SparePartForce", "CForce2D": "#ConstantForce2D"}

    kind["SpawnMeOnDestroy"] = DEATH_FX
    kind["RecoloringMe"] = [f"{p}#SpriteRenderer" if p else "#SpriteRenderer" for p in recolour]
    comps.append(kind)
    children.append({"Template": HEALTH_BAR, "Position": [0, 0.62]})
    return name, {"Root": {"Name": name, "Components": comps, "Children": children}}


def health_bar():
    return {"Root": {
        "Name": "HealthBar", "Active": False, "Scale": [0.008, 0.008],
        "Components": [{"Type": "RectTransform", "SizeDelta": [100, 18]},
                       {"Type": "Canvas", "RenderMode": "WorldSpace", "SortingOrder": 20},
                       {"Type": "UISparePartBase", "HPSlider": "Slider#Slider", "HPLabel": "Label#Text"}],
        "Children": [
            {"Name": "Slider", "Components": [
                {"Type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
                {"Type": "Image", "Sprite": {"File": "art/ui/HealthBar_Back.svg", "PixelsPerUnit": 100}, "RaycastTarget": False},
                {"Type": "Slider", "FillRect": "Slider/FillArea/Fill#RectTransform", "Interactable": False, "Value": 1}],
             "Children": [{"Name": "FillArea", "Components": [
                 {"Type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [-4, -4]}],
                 "Children": [{"Name": "Fill", "Components": [
                     {"Type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
                     {"Type": "Image", "Sprite": {"File": "art/ui/HealthBar_Fill.svg", "PixelsPerUnit": 100},
                      "Color": [0.35, 0.9, 0.35, 1], "RaycastTarget": False}]}]}]},
            {"Name": "Label", "Components": [
                {"Type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
                {"Type": "Text", "Text": "", "FontSize": 14, "Alignment": "MiddleCenter", "FontStyle": "Bold",
                 "RaycastTarget": False}]}]}}


def car_template():
    return {"Root": {"Name": "Car", "Components": [{"Type": "Car", "MyShadow": "Shadow#CarShadow"}],
                     "Children": [{"Name": "Shadow", "Components": [
                         {"Type": "CarShadow", "ShadowSprite": "Shadow/Picture#SpriteRenderer", "YPos": 0.12}],
                         "Children": [{"Name": "Picture", "Scale": [0.125, 1], "Components": [
                             {"Type": "SpriteRenderer", "Sprite": "art/fx/Shadow.svg", "SortingOrder": -10}]}]}]}}


def effect(name, files, length, lifetime, order=30, extra=None):
    comps = [{"Type": "PoolObject", "Lifetime": lifetime},
             {"Type": "SpriteRenderer", "Sprite": picture(files[0]), "SortingOrder": order},
             {"Type": "Animator", "Default": "Play", "States": [{"Name": "Play", "Length": length, "Tracks": [
                 {"Kind": "Pictures", "Path": "", "Keys": [[r4(i * length / len(files)), picture(f)] for i, f in enumerate(files)]},
                 {"Kind": "Alpha", "Path": "", "Curve": [[0, 1], [length * 0.7, 1], [length, 0]]}]}]}]
    return {"Root": {"Name": name, "Components": comps, "Children": extra or []}}


def projectile(name, pic, mass, radius, explode):
    damage = {"Type": "Damage", "bDestroyAfterImpact": True, "SpawnOnDestroy": "VFX_Spark"}
    if explode:
        damage.update({"bExplosion": True, "ExplosionForce": 400, "ExplosionRadius": 0.8})
    return {"Root": {"Name": name, "Components": [
        {"Type": "PoolObject", "Lifetime": 3},
        {"Type": "Rigidbody2D", "Mass": mass, "GravityScale": 0.25, "CollisionDetection": "Continuous", "AngularDrag": 0},
        {"Type": "CircleCollider2D", "Radius": radius}, damage],
        "Children": [{"Name": "Picture", "Components": [
            {"Type": "SpriteRenderer", "Sprite": picture(pic), "SortingOrder": 25},
            {"Type": "AlignToVelocity", "Body": "#Rigidbody2D"}]}]}}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    global ART
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--art", default=ART, help="the art folder (pictures, masks and parts/Parts.json)")
    ap.add_argument("--catalogue", default=os.path.join(ASSETS, "config", "AllSpares.json"))
    args = ap.parse_args()
    ART = args.art
    parts_json = os.path.join(ART, "parts", "Parts.json")
    with open(args.catalogue) as f:
        catalogue = json.load(f)["Data"]
    art = {}
    if os.path.exists(parts_json):
        with open(parts_json) as f:
            art = {(e["Type"], e["UID"]): e for e in json.load(f)["Parts"]}
    else:
        print(f"warning: {parts_json} is missing; parts get plain boxes", file=sys.stderr)

    wanted = set()
    for part in catalogue:
        key = (TYPES[part["MyType"]], part["UID"])
        name, doc = part_template(part, art.get(key, {}))
        wanted.add(name + ".json")
        write(os.path.join(PARTS_DIR, name + ".json"), doc)
    for old in os.listdir(PARTS_DIR):
        if old not in wanted:
            os.remove(os.path.join(PARTS_DIR, old))

    write(os.path.join(OUT, "Common", "HealthBar.json"), health_bar())
    write(os.path.join(OUT, "Combat", "Car.json"), car_template())
    write(os.path.join(FX_DIR, "VFX_Hit.json"), effect("VFX_Hit", frames("fx/VFX_Hit", 3), 0.24, 0.3))
    write(os.path.join(FX_DIR, "VFX_Spark.json"), effect("VFX_Spark", ["fx/Spark.svg"], 0.15, 0.2))
    debris = {"Name": "Debris", "Components": [{"Type": "ParticleSystem", "Duration": 0.2, "Loop": False,
              "StartLifetime": [0.5, 0.9], "StartSpeed": [3, 6], "StartSize": [0.15, 0.3], "GravityModifier": 1,
              "RateOverTime": 0, "Bursts": [[0, 8]], "Shape": "Cone", "EmitDirection": [0, 1], "ConeAngle": 70,
              "AngularVelocity": [-360, 360], "StartColor": [1, 1, 1, 1], "EndColor": [1, 1, 1, 0],
              "Sprite": "art/fx/Debris_0.svg", "SortingOrder": 29}]}
    write(os.path.join(FX_DIR, "VFX_PartDestroyed.json"),
          effect("VFX_PartDestroyed", frames("fx/Explosion", 6), 0.5, 1.0, 30, [debris]))
    write(os.path.join(FX_DIR, "Projectile_Bullet.json"), projectile("Projectile_Bullet", "fx/Bullet.svg", 0.05, 0.07, False))
    write(os.path.join(FX_DIR, "Projectile_BulletHeavy.json"),
          projectile("Projectile_BulletHeavy", "fx/BulletHeavy.svg", 0.12, 0.1, True))
    print(f"{len(wanted)} part templates, the car, the health bar and 5 pooled templates written")


if __name__ == "__main__":
    main()
