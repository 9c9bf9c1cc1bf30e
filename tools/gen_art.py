#!/usr/bin/env python3
"""Draws the game's art as SVG into assets/art/ (Python standard library only).

    python3 tools/gen_art.py           # writes every picture and assets/art/parts/Parts.json
    python3 tools/gen_art.py --list    # the parts and the design each one gets

Parts come from the shipped part catalogue (assets/config/AllSpares.json) when there is
one, otherwise from the designs' own list. Each catalogue part gets the design of its UID;
a UID without a design of its own gets its family's look, picked from its kind and name
(a "...Saw..." weapon is a saw), so a new catalogue entry is drawn without a line of code.
To give a part a look of its own, add a line to DESIGNS in tools/artgen/catalogue.py.

What this script writes is listed in assets/art/generated-files.txt; a rebuild removes the
files of that list it no longer makes and never touches any other file (other pictures may
share these folders, and assets/art/README.md is written by hand).
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artgen import arena, catalogue, effects, lootboxes, ui  # noqa: E402
from artgen.model import frame_icon  # noqa: E402
from artgen.palette import rarity_colors  # noqa: E402
from artgen.pilot import MOODS  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ART = os.path.join(ROOT, "assets", "art")
CONFIG = os.path.join(ROOT, "assets", "config")
LISTING = os.path.join(ART, "generated-files.txt")
written = []


def _save(rel, text):
    path = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    written.append(rel)


def write(rel, art):
    """Writes a picture and, when it has painted areas, its mask beside it."""
    _save(rel, art.svg())
    mask = art.mask_svg()
    if mask:
        _save(rel[:-4] + ".mask.svg", mask)


def previous_files():
    try:
        with open(LISTING, encoding="utf-8") as f:
            return [ln.strip() for ln in f if ln.strip() and not ln.startswith("#")]
    except OSError:
        return []


def finish_listing(before):
    now = set(written)
    for rel in before:
        if rel not in now and os.path.isfile(os.path.join(ART, rel)):
            os.remove(os.path.join(ART, rel))
    with open(LISTING, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Written by tools/gen_art.py; a rebuild replaces these files and removes the ones it\n"
                "# no longer makes. Pictures not listed here are not the generator's.\n")
        for rel in sorted(now):
            f.write(rel + "\n")


def write_parts(models, colours):
    table = []
    for m in models:
        for p in m.pieces:
            write(f"parts/{m.file_stem(p)}.svg", m.piece_art(p))
        write(f"T_Icons_SpareParts/T_Icon_{m.kind}_{m.uid}.svg", frame_icon(m, colours))
        entry = m.geometry("parts")
        entry["Icon"] = f"T_Icons_SpareParts/T_Icon_{m.kind}_{m.uid}.svg"
        if m.kind == "PILOT":
            moods = {}
            for mood in MOODS:
                rel = f"pilot/PILOT_{m.uid}_{mood}.svg"
                write(rel, catalogue.pilot_mood_art(m, mood))
                moods[mood] = rel
            entry["Moods"] = moods
        table.append(entry)
    doc = {
        "PixelsPerUnit": 128,
        "Note": "Positions in cells from the body's cell centre, y up; Pivot is 0..1 from the "
                "piece picture's lower-left corner; Facing is the direction a point fires or "
                "blows; Order is the sort order above (+) or below (-) the body.",
        "Parts": table,
    }
    _save("parts/Parts.json", json.dumps(doc, indent=1) + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--list", action="store_true")
    args = ap.parse_args()

    entries, source = catalogue.load_catalogue(CONFIG)
    models, notes = catalogue.build_models(entries)
    if args.list:
        print(f"parts from {source}:")
        for m in models:
            print(f"  {m.kind:7} {m.uid:22} rarity {m.rarity}  {m.family:12} links {','.join(m.sides)}")
        for n in notes:
            print("  note:", n)
        return 0

    before = previous_files()
    colours = rarity_colors(CONFIG)
    write_parts(models, colours)
    for rel, art in effects.pictures():
        write(f"fx/{rel}", art)
    for rel, art in arena.pictures():
        write(f"arena/{rel}", art)
    for rel, art in lootboxes.pictures(colours):
        write(f"lootboxes/{rel}", art)
    for rel, art in ui.pictures(colours):
        write(f"ui/{rel}", art)
    finish_listing(before)
    count = len([f for f in written if f.endswith(".svg")])
    print(f"{len(models)} parts from {source}; {count} SVG files written under assets/art")
    for n in notes:
        print("note:", n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
