#!/usr/bin/env python3
"""Writes the car blueprints of assets/config/ from the part catalogue (AllSpares.json).

Writes NewUserCar, InitialInventory, CarBPs, EasyCars, AllEnemyCarsAvailable and
NonStandardCars: change the drawings and numbers here, then run `python3
content/data/blueprints.py` and `kordan --check-content`. Hand-drawn cars (the new player's
car, beginner enemies, test cars, odd designs) are rows of cell codes; the regular enemies
of every size class are grown part by part from the pilot, each new part linked to one
already placed, so every design is connected. The same seeds give the same cars.
"""
import json, random, os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CFG = os.path.join(ROOT, "assets", "config")
ALL, L, T, R, B = 0, 1, 2, 3, 4
PILOT, WHEEL, ARMOR, WEAPON, FORCE = 0, 1, 2, 3, 4
DELTA = {L: (-1, 0), T: (0, 1), R: (1, 0), B: (0, -1)}
OPP = {L: R, R: L, T: B, B: T}

cat = {p["UID"]: p for p in json.load(open(os.path.join(CFG, "AllSpares.json")))["Data"]}


def turn(side, rot):
    if side == ALL:
        return ALL
    for _ in range((int(rot) % 360) // 90):
        side = {L: B, T: L, R: T, B: R}[side]
    return side


def offers(uid, rot, side):
    c = cat[uid]["Connectors"]
    return ALL in c or side in [turn(s, rot) for s in c]


def short(uid, x, y, rot=0):
    return {"MyType": cat[uid]["MyType"], "UID": uid, "Slot": {"x": x, "y": y}, "Rotation": float(rot)}


def car(uid, parts):
    # The pilot loads first; engines load last, since an engine only speeds up the wheels
    # loaded before it.
    def order(p):
        if p["MyType"] == PILOT:
            return 0
        return 2 if p["UID"].startswith("Engine") else 1
    return {"UID": uid, "PartsShort": sorted(parts, key=order)}


# ---- hand-drawn cars: rows from the top (y = 5) down to y = 0, one code per cell ----
CODES = {
    "P": ("PilotRookie", 0), "V": ("PilotVeteran", 0), "A": ("PilotAce", 0),
    "b": ("BoxWood", 0), "m": ("BoxMetal", 0), "X": ("BoxTitan", 0),
    "-": ("PlateHorizontal", 0), "|": ("PlateVertical", 0), "c": ("CornerPlate", 0),
    "/": ("WedgeArmor", 0), "H": ("HeavyBlock", 0), "z": ("SpringSingle", 0), "Z": ("SpringQuad", 0),
    "e": ("EngineBasic", 0), "E": ("EngineTurbo", 0), "8": ("EngineV8", 0),
    "w": ("WheelBasic", 0), "s": ("WheelSmall", 0), "o": ("WheelOffroad", 0), "r": ("WheelRacing", 0),
    "O": ("WheelHeavy", 0), "W": ("WheelMonster", 0), "q": ("WheelTractor", 0),
    "k": ("BladeShort", 0), "K": ("BladeLong", 0), "^": ("BladeDouble", 0), "x": ("SawSmall", 0),
    "S": ("SawBig", 0), "h": ("HammerPendulum", 0), "M": ("HammerHeavy", 0), "d": ("DrillBasic", 0),
    "D": ("DrillTitan", 0), "f": ("FlamethrowerBasic", 0), "g": ("GunPistol", 0), "G": ("GunRifle", 0),
    "y": ("RamHydraulic", 0), "t": ("ThrusterSmall", 0), "j": ("ThrusterJet", 0), "J": ("BoosterRocket", 0),
    "l": ("LifterFan", 0), "!": ("JumpJet", 0),
    "<": ("DrillBasic", 180),  # mounted at the back, pointing backwards
}


def drawn(uid, rows):
    parts = []
    top = len(rows) - 1
    for i, row in enumerate(rows):
        y = top - i
        for x, ch in enumerate(row):
            if ch in " .":
                continue
            name, rot = CODES[ch]
            parts.append(short(name, x, y, rot))
    return car(uid, parts)


NEW_USER_CAR = drawn("StarterCar", [
    "..bPbk..",
    "..w.w...",
])
# The starter car's parts (counted in the inventory too) and a few spare parts to place.
INITIAL_INVENTORY = [("PILOT", "PilotRookie", 1), ("ARMOR", "BoxWood", 4), ("WHEEL", "WheelBasic", 2),
                     ("WEAPON", "BladeShort", 2), ("WHEEL", "WheelSmall", 2), ("ARMOR", "PlateHorizontal", 1)]

EASY = [
    drawn("EasyCar1", ["..bP....", "..ww...."]),
    drawn("EasyCar2", ["..bPk...", "..ww...."]),
    drawn("EasyCar3", ["...b....", "..bPb...", "..s.s..."]),
    drawn("EasyCar4", [".bbPk...", ".w.w...."]),
    drawn("EasyCar5", [".tbPb...", "..s.s..."]),
    drawn("EasyCar6", ["...P....", "..bbb...", "..s.s..."]),
]

GENERAL = [
    drawn("AIDefaultCar", ["....b...", "..bPbk..", "..w.w..."]),
    drawn("TestPlayerCar", ["...h....", "..bPbk..", ".tbmb...", "..w.w..."]),
    drawn("TestEnemyCar", ["..mVmx..", ".bbmb...", ".o..o..."]),
    drawn("TestHeavyCar", ["...M....", "..XVX...", ".jmemS..", "..O.O..."]),
    drawn("TestWeaponsCar", ["..^.h...", ".-bPbf..", "..m.mg..", "..w.w..."]),
]

ODD = [
    drawn("TowerCar", ["...h....", "...|....", "...b....", "...V....", "..mbm...", "..o.o..."]),
    drawn("SnakeCar", ["-b-P-b-k", ".w...w.."]),
    drawn("HedgehogCar", ["..^M^...", ".<mVmG..", "..mmmS..", "..w.w..."]),
    drawn("RocketSledCar", [".jm.....", ".JmAmy..", "..lwl..."]),
    drawn("SpringBouncerCar", ["...Z....", "..zVz...", "..ZbZx..", "..z.z...", "..!.!..."]),
]

# ---- grown cars of every size class ----
ROLE_PARTS = {
    "armor": ["BoxWood", "BoxMetal", "BoxTitan", "PlateHorizontal", "PlateVertical", "CornerPlate",
              "WedgeArmor", "HeavyBlock", "SpringSingle", "SpringQuad"],
    "engine": ["EngineBasic", "EngineTurbo", "EngineV8"],
    "wheel": [u for u, p in cat.items() if p["MyType"] == WHEEL],
    "weapon": [u for u, p in cat.items() if p["MyType"] == WEAPON],
    "force": [u for u, p in cat.items() if p["MyType"] == FORCE],
    "pilot": [u for u, p in cat.items() if p["MyType"] == PILOT],
}
# The rarest part each size class uses, and how much rarer parts are favoured.
TIER_MAX_RARITY = {0: 2, 1: 2, 2: 3, 3: 3, 4: 4, 5: 5, 6: 5}


def pick(rng, role, tier):
    options = [u for u in ROLE_PARTS[role] if cat[u]["Rarity"] <= TIER_MAX_RARITY[tier]]
    weights = [1.0 + (cat[u]["Rarity"] - 1) * tier * 0.4 for u in options]
    return rng.choices(options, weights)[0]


def grow(uid, n, tier, seed):
    rng = random.Random(seed)
    for attempt in range(200):
        placed = {}  # (x, y) -> (uid, rot)
        px, py = rng.choice([(2, 1), (3, 1), (4, 1)] if n < 15 else [(2, 2), (3, 2), (3, 3), (4, 2)])
        placed[(px, py)] = (pick(rng, "pilot", tier), 0)
        wheels = max(2, min(4, round(n * 0.15)))  # wheels never side by side: at most four
        weapons = max(1, round(n * 0.22))
        force = n // 12
        engines = (1 if n >= 10 else 0) + (1 if n >= 30 else 0)
        body = n - 1 - wheels - weapons - force - engines
        frame = ["armor"] * body + ["engine"] * engines
        rng.shuffle(frame)
        half = len(frame) // 2
        plan = frame[:half] + ["wheel"] * wheels + ["weapon"] * weapons + frame[half:] + ["force"] * force
        keep_free = set()  # the cells weapons strike through stay empty
        ok = True
        for role in plan:
            if len(placed) >= n:
                break
            if place(rng, placed, keep_free, role, tier, px, py):
                continue
            # No room for that part: widen the body where a wheel could hang, then retry once.
            if not place(rng, placed, keep_free, "armor", tier, px, py, low=(role == "wheel")):
                ok = False
                break
            if role == "wheel" and len(placed) < n:
                place(rng, placed, keep_free, "wheel", tier, px, py)
        while ok and len(placed) < n:
            ok = place(rng, placed, keep_free, "armor", tier, px, py)
        if ok and len(placed) == n and sum(1 for c in placed if c[1] == 0) >= 2:
            parts = [short(u, x, y, r) for (x, y), (u, r) in placed.items()]
            return car(uid, parts)
        seed += 7919
        rng = random.Random(seed)
    raise SystemExit(f"could not grow {uid} with {n} parts")


def candidates(placed, uid, role):
    rots = [0] if role in ("wheel", "weapon", "force") else [0, 90, 180, 270]
    out = []
    for (x, y), (pu, pr) in placed.items():
        for side, (dx, dy) in DELTA.items():
            c = (x + dx, y + dy)
            if c in placed or not (0 <= c[0] < 8 and 0 <= c[1] < 6):
                continue
            if not offers(pu, pr, side):
                continue
            for rot in rots:
                if offers(uid, rot, OPP[side]):
                    out.append((c, rot))
    return out


def place(rng, placed, keep_free, role, tier, px, py, low=False):
    uid = pick(rng, role, tier)
    cands = [c for c in candidates(placed, uid, role) if c[0] not in keep_free]
    if role == "wheel":
        cands = [c for c in cands if c[0][1] == 0 and (c[0][0] - 1, 0) not in placed and (c[0][0] + 1, 0) not in placed]
    elif role == "force" and cat[uid]["Connectors"] == [T]:
        cands = [c for c in cands if c[0][1] == 0]
    else:
        # The bottom row is for wheels and lifters.
        cands = [c for c in cands if c[0][1] >= 1]
    if not cands:
        return False

    def score(c):
        (x, y), rot = c
        s = rng.random() * 1.5
        if role in ("armor", "engine"):
            # Compact around the pilot, leaning towards the row above the wheels.
            s += abs(x - px) + abs(y - py) + (y - 1) * (3.0 if low else 0.6)
        elif role == "weapon":
            s += (7 - x) * 0.6 + (5 - y) * 0.3
        elif role == "force":
            s += x * 0.6
        elif role == "wheel":
            s += abs(x - px) * 0.3
        return s

    (cell, rot) = min(cands, key=score)
    placed[cell] = (uid, rot)
    if role == "weapon":
        # A weapon strikes away from the side it is mounted by.
        mount = [turn(s, rot) for s in cat[uid]["Connectors"]]
        for side in mount[:1]:
            dx, dy = DELTA[OPP[side]]
            keep_free.add((cell[0] + dx, cell[1] + dy))
    return True


SIZES = {0: [6, 8, 9], 1: [10, 12, 14], 2: [15, 17, 19], 3: [20, 22, 24], 4: [25, 27, 29], 5: [30, 32, 34], 6: [35, 37, 40]}
REGULAR = []
for cls, sizes in SIZES.items():
    for i, n in enumerate(sizes):
        REGULAR.append(grow(f"Enemy{cls}{'ABC'[i]}", n, cls, 1000 * cls + 17 * n))


def compact(v):
    return json.dumps(v, separators=(",", ":"), ensure_ascii=False)


def blueprint_text(bp, indent):
    pad = " " * indent
    parts = (",\n" + pad + "  ").join(compact(p) for p in bp["PartsShort"])
    return f'{{"UID":{compact(bp["UID"])},"PartsShort":[\n{pad}  {parts}\n{pad}]}}'


def write(name, text):
    with open(os.path.join(CFG, name + ".json"), "w") as f:
        f.write(text + "\n")


def blueprint_list(cars):
    return '{"Data":[\n  ' + ",\n  ".join(blueprint_text(c, 2) for c in cars) + "\n]}"


write("NewUserCar", blueprint_text(NEW_USER_CAR, 0))
write("InitialInventory", '{"WithCost":[\n  ' + ",\n  ".join(
    compact({"Data": {"Type": t, "UID": u, "Amount": a, "MaxAmount": 0}, "Cost": None}) for t, u, a in INITIAL_INVENTORY)
    + '\n],"OverrideItemsType":""}')
write("EasyCars", blueprint_list(EASY))
write("CarBPs", blueprint_list(GENERAL + EASY[:2]))
write("AllEnemyCarsAvailable", blueprint_list(REGULAR))
write("NonStandardCars", blueprint_list(ODD))
for c in REGULAR:
    print(c["UID"], len(c["PartsShort"]))
