"""The one palette every picture draws from, and the rarity frame colours.

Flat colours with one lighter and one darker step each; outlines are a warm near-black.
Paint levels are the mask greys of the car's colour: LIT faces the light, MID is the
shaded side, DEEP the crevices.
"""
import json
import os

from .svg import OUTLINE, shade

LIT, MID, DEEP = 1.0, 0.76, 0.52

STEEL = "#b9c3cc"
STEEL_LIGHT = "#e3e9ee"
STEEL_DARK = "#76828f"
IRON = "#565f6b"
IRON_DARK = "#383e48"
RUBBER = "#2e3038"
RUBBER_LIGHT = "#4b4e59"
WOOD = "#c98b4f"
WOOD_LIGHT = "#e0a86c"
WOOD_DARK = "#8e5a2c"
BRASS = "#f2b134"
BRASS_DARK = "#c27c13"
GOLD = "#ffd23f"
COPPER = "#d9773b"
HAZARD = "#ffcc2e"
GLASS = "#8fd8ff"
GLASS_LIGHT = "#d7f3ff"
SKIN = "#f3c395"
SKIN_DARK = "#d59767"
HAIR = "#5b3a24"
WHITE = "#fbfbf7"
RED = "#e5412f"
GREEN = "#4fc35a"
CYAN = "#43d6e8"
PURPLE = "#9a5cf0"
FLAME_CORE = "#fff6b8"
FLAME_HOT = "#ffd23d"
FLAME = "#ff8a1f"
FLAME_EDGE = "#e8421c"
SMOKE = "#6d6a70"
SMOKE_LIGHT = "#9c98a0"
PLASMA = "#7fe9ff"
PLASMA_CORE = "#e8fbff"

# Arena colours.
SKY_DAY_TOP = "#5ab4f0"
SKY_DAY_LOW = "#bfe6ff"
SKY_DUSK_TOP = "#3b3a78"
SKY_DUSK_LOW = "#ff9f6b"
SKY_NIGHT_TOP = "#141a3a"
SKY_NIGHT_LOW = "#3d4c86"
SAND = "#e7b873"
SAND_DARK = "#c58e4c"
ROCK = "#b86b45"
ROCK_DARK = "#8a4b31"
GRASS = "#79c24d"
GRASS_DARK = "#4f9334"
DIRT = "#8c6240"
DIRT_DARK = "#62432b"
CONCRETE = "#9aa1a8"
CONCRETE_DARK = "#6d747c"
SNOW = "#eef6fb"
ICE = "#bfe3f2"

RARITY_NAMES = ["NONE", "COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY"]
# Used when the shipped configuration has no rarity colours.
RARITY_FALLBACK = ["#bfbfbf", "#4dcc4d", "#408cff", "#a659f2", "#ff991a", "#ff334d"]


def _hex(c):
    return "#" + "".join(f"{max(0, min(255, int(round(c[k] * 255)))):02x}" for k in ("r", "g", "b"))


def rarity_colors(config_dir):
    """The rarity colours of the shipped configuration (the game shows the same ones on
    labels), else the fallback table."""
    path = os.path.join(config_dir, "Configs.json")
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        cols = [_hex(c) for c in data.get("RarityColors") or []]
        if len(cols) >= len(RARITY_NAMES):
            return cols[:len(RARITY_NAMES)]
    except (OSError, ValueError, KeyError, TypeError):
        pass
    return list(RARITY_FALLBACK)


def tint_preview(config_dir):
    """Player and enemy colours, for contact sheets only."""
    path = os.path.join(config_dir, "Configs.json")
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        return _hex(data["PlayerColor"]), _hex(data["EnemyColor"])
    except (OSError, ValueError, KeyError, TypeError):
        return "#389eff", "#ed4236"


__all__ = [n for n in dir() if n.isupper()] + ["rarity_colors", "tint_preview", "shade", "OUTLINE"]
