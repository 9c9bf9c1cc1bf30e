"""Which design each part gets, and reading the shipped part catalogue."""
import json
import os

from . import armor, force, weapons, wheels
from .kit import CELL
from .model import Model, Piece
from .pilot import draw_pilot, pilot_style

KINDS = ["PILOT", "WHEEL", "ARMOR", "WEAPON", "FORCE"]

# uid: (kind, family, params, rarity, connectors). Rarity and connectors here are only
# used when no catalogue ships; the catalogue's own values win.
DESIGNS = {
    "PilotRookie": ("PILOT", "pilot", {"style": "Rookie"}, 1, [0]),
    "PilotVeteran": ("PILOT", "pilot", {"style": "Veteran"}, 3, [0]),
    "PilotAce": ("PILOT", "pilot", {"style": "Ace"}, 5, [0]),

    "WheelSmall": ("WHEEL", "wheel", {"look": "small"}, 1, [2]),
    "WheelBasic": ("WHEEL", "wheel", {"look": "basic"}, 1, [2]),
    "WheelOffroad": ("WHEEL", "wheel", {"look": "offroad"}, 2, [2]),
    "WheelRacing": ("WHEEL", "wheel", {"look": "racing"}, 3, [2]),
    "WheelHeavy": ("WHEEL", "wheel", {"look": "heavy"}, 3, [2]),
    "WheelTractor": ("WHEEL", "wheel", {"look": "tractor"}, 4, [2]),
    "WheelMonster": ("WHEEL", "wheel", {"look": "monster"}, 5, [2]),

    "BoxWood": ("ARMOR", "box", {"look": "wood"}, 1, [0]),
    "BoxMetal": ("ARMOR", "box", {"look": "metal"}, 2, [0]),
    "BoxTitan": ("ARMOR", "box", {"look": "titan"}, 4, [0]),
    "PlateHorizontal": ("ARMOR", "plate", {}, 1, [1, 3]),
    "PlateVertical": ("ARMOR", "plate", {}, 1, [2, 4]),
    "CornerPlate": ("ARMOR", "corner", {}, 2, [1, 4]),
    "WedgeArmor": ("ARMOR", "wedge", {}, 3, [1, 4]),
    "HeavyBlock": ("ARMOR", "block", {}, 5, [1, 2, 3]),
    "SpringSingle": ("ARMOR", "spring", {"look": "single"}, 2, [2, 4]),
    "SpringQuad": ("ARMOR", "spring", {"look": "quad"}, 4, [0]),
    "EngineBasic": ("ARMOR", "engine", {"look": "basic"}, 2, [0]),
    "EngineTurbo": ("ARMOR", "engine", {"look": "turbo"}, 4, [1, 3]),
    "EngineV8": ("ARMOR", "engine", {"look": "v8"}, 5, [1, 3, 4]),

    "BladeShort": ("WEAPON", "blade", {"look": "short"}, 1, [1]),
    "BladeLong": ("WEAPON", "blade", {"look": "long"}, 2, [1]),
    "BladeDouble": ("WEAPON", "blade", {"look": "double"}, 3, [4]),
    "SawSmall": ("WEAPON", "saw", {"look": "small"}, 2, [1]),
    "SawBig": ("WEAPON", "saw", {"look": "big"}, 3, [1]),
    "SawDiamond": ("WEAPON", "saw", {"look": "diamond"}, 5, [1, 4]),
    "HammerPendulum": ("WEAPON", "hammer", {"look": "hammer"}, 2, [4]),
    "HammerHeavy": ("WEAPON", "hammer", {"look": "mace"}, 4, [4]),
    "RamHydraulic": ("WEAPON", "ram", {}, 3, [1]),
    "DrillBasic": ("WEAPON", "drill", {"look": "basic"}, 2, [1]),
    "DrillTitan": ("WEAPON", "drill", {"look": "titan"}, 4, [1]),
    "FlamethrowerBasic": ("WEAPON", "flamethrower", {"look": "basic"}, 3, [1]),
    "FlamethrowerInferno": ("WEAPON", "flamethrower", {"look": "inferno"}, 5, [1]),
    "GunPistol": ("WEAPON", "gun", {"look": "pistol"}, 2, [1]),
    "GunRifle": ("WEAPON", "gun", {"look": "rifle"}, 4, [1, 4]),

    "ThrusterSmall": ("FORCE", "thruster", {"look": "small"}, 1, [3]),
    "ThrusterJet": ("FORCE", "jet", {}, 3, [3]),
    "BoosterRocket": ("FORCE", "rocket", {}, 4, [3]),
    "LifterFan": ("FORCE", "fan", {}, 2, [2]),
    "JumpJet": ("FORCE", "jumpjet", {}, 5, [2]),
}


def _has(uid, *words):
    low = uid.lower()
    return any(w in low for w in words)


def family_for(kind, uid):
    """The look of a part without a design of its own, from its kind and name."""
    if kind == "PILOT":
        return "pilot", {"style": pilot_style(uid)}
    if kind == "WHEEL":
        for look in ("small", "racing", "offroad", "heavy", "tractor", "monster"):
            if _has(uid, look):
                return "wheel", {"look": look}
        if _has(uid, "big", "giant", "spike"):
            return "wheel", {"look": "monster"}
        return "wheel", {"look": "basic"}
    if kind == "ARMOR":
        if _has(uid, "spring"):
            return "spring", {"look": "quad" if _has(uid, "quad", "cross", "four") else "single"}
        if _has(uid, "engine", "motor", "v8", "turbo"):
            look = "v8" if _has(uid, "v8", "big") else "turbo" if _has(uid, "turbo") else "basic"
            return "engine", {"look": look}
        if _has(uid, "wedge", "ramp"):
            return "wedge", {}
        if _has(uid, "corner"):
            return "corner", {}
        if _has(uid, "plate", "beam", "girder"):
            return "plate", {}
        if _has(uid, "block", "heavy", "bunker"):
            return "block", {}
        look = "wood" if _has(uid, "wood", "crate") else "titan" if _has(uid, "titan", "steel") else "metal"
        return "box", {"look": look}
    if kind == "WEAPON":
        if _has(uid, "saw", "disc"):
            look = "diamond" if _has(uid, "diamond") else "big" if _has(uid, "big", "large", "heavy") else "small"
            return "saw", {"look": look}
        if _has(uid, "hammer", "mace", "pendulum", "axe"):
            return "hammer", {"look": "mace" if _has(uid, "mace", "heavy", "spike") else "hammer"}
        if _has(uid, "drill"):
            return "drill", {"look": "titan" if _has(uid, "titan", "big", "heavy") else "basic"}
        if _has(uid, "ram", "piston", "hydraulic", "spear", "lance"):
            return "ram", {}
        if _has(uid, "flame", "fire", "burn"):
            return "flamethrower", {"look": "inferno" if _has(uid, "inferno", "big", "heavy") else "basic"}
        if _has(uid, "gun", "rifle", "pistol", "cannon", "shoot", "turret"):
            return "gun", {"look": "rifle" if _has(uid, "rifle", "cannon", "long", "heavy") else "pistol"}
        if _has(uid, "double", "twin"):
            return "blade", {"look": "double"}
        return "blade", {"look": "long" if _has(uid, "long", "sword", "big") else "short"}
    if kind == "FORCE":
        if _has(uid, "fan", "lift", "heli", "rotor"):
            return "fan", {}
        if _has(uid, "jump", "vertical"):
            return "jumpjet", {}
        if _has(uid, "rocket", "booster"):
            return "rocket", {}
        if _has(uid, "jet"):
            return "jet", {}
        return "thruster", {"look": "big" if _has(uid, "big", "large") else "small"}
    return "box", {"look": "metal"}


def _pilot_pieces(uid, params):
    style = params["style"]
    body = Piece("", CELL, CELL, lambda a: draw_pilot(a, style, "Normal"))
    return [body], []


BUILDERS = {
    "pilot": _pilot_pieces,
    "wheel": wheels.build,
    "box": armor.box,
    "plate": armor.plate,
    "corner": armor.corner,
    "wedge": armor.wedge,
    "block": armor.block,
    "spring": armor.spring,
    "engine": armor.engine,
    "blade": weapons.blade,
    "saw": weapons.saw,
    "hammer": weapons.hammer,
    "ram": weapons.ram,
    "drill": weapons.drill,
    "flamethrower": weapons.flamethrower,
    "gun": weapons.gun,
    "thruster": force.thruster,
    "jet": force.jet,
    "rocket": force.rocket,
    "fan": force.fan,
    "jumpjet": force.jumpjet,
}


def pilot_mood_art(model, mood):
    style = pilot_style(model.uid) if model.uid not in DESIGNS else DESIGNS[model.uid][2]["style"]
    p = Piece("", CELL, CELL, lambda a: draw_pilot(a, style, mood))
    return model.piece_art(p)


def _catalogue_path(config_dir):
    """The catalogue file the configuration names, else the usual name."""
    name = "AllSpares"
    try:
        with open(os.path.join(config_dir, "Configs.json"), encoding="utf-8") as f:
            ref = json.load(f).get("AllSpares")
        if isinstance(ref, str) and ref:
            name = os.path.splitext(os.path.basename(ref))[0]
    except (OSError, ValueError, AttributeError):
        pass
    for candidate in (name, "AllSpares"):
        path = os.path.join(config_dir, candidate + ".json")
        if os.path.isfile(path):
            return path
    return None


def load_catalogue(config_dir):
    """[(kind, uid, rarity, connectors)] of the shipped catalogue, or of DESIGNS."""
    path = _catalogue_path(config_dir)
    if path:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        rows = data.get("Data") if isinstance(data, dict) else data
        out = []
        for r in rows or []:
            t = r.get("MyType", 0)
            if not isinstance(t, int) or not 0 <= t < len(KINDS) or not r.get("UID"):
                continue
            out.append((KINDS[t], r["UID"], int(r.get("Rarity") or 0), list(r.get("Connectors") or [0])))
        return out, os.path.relpath(path, os.path.join(config_dir, "..", ".."))
    return [(k, uid, rar, con) for uid, (k, _, _, rar, con) in DESIGNS.items()], "the built-in design list"


def build_models(entries):
    models, notes = [], []
    for kind, uid, rarity, connectors in entries:
        design = DESIGNS.get(uid)
        if design and design[0] == kind:
            family, params = design[1], design[2]
        else:
            family, params = family_for(kind, uid)
            notes.append(f"{kind} {uid} has no design of its own: drawn as a {family} {params}")
        pieces, attach = BUILDERS[family](uid, params)
        models.append(Model(kind, uid, family, rarity, connectors, pieces, attach))
    return models, notes
