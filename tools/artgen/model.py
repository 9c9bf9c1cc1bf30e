"""Part models: a body on its grid cell plus the pieces that move on joints, and how they
are written out as combat pictures, inventory icons and the geometry table.

Every design is drawn facing right, linked on its left side. A model's first connector
decides how the drawing is turned so it faces away from that side: LEFT as drawn, RIGHT
mirrored, BOTTOM turned to face up, TOP turned to face down. Brackets are then drawn on
every linking side of the turned picture.

Coordinates are picture pixels, 128 to a cell; y grows downwards as in SVG. The geometry
table converts them to cell units with y up, the way the car's local space counts.
"""
from .kit import CELL, bracket
from .svg import OUTLINE, Art, Rect, fmt

SIDES = {0: "ALL", 1: "LEFT", 2: "TOP", 3: "RIGHT", 4: "BOTTOM"}

# (a, b, c, d) of x' = a x + c y, y' = b x + d y (SVG screen axes).
TURNS = {
    "LEFT": (1, 0, 0, 1),
    "ALL": (1, 0, 0, 1),
    "RIGHT": (-1, 0, 0, 1),
    "BOTTOM": (0, -1, 1, 0),   # drawn facing right, shown facing up
    "TOP": (0, 1, -1, 0),      # shown facing down
}


def apply(m, x, y):
    a, b, c, d = m
    return a * x + c * y, b * x + d * y


class Piece:
    """One picture. The body has name "" and fills its cell; a moving piece names its
    joint: `pivot` is the joint point inside the piece, `anchor` the same point on the
    body's picture."""

    def __init__(self, name, w, h, draw, pivot=None, anchor=None, z=1, joint=None, collider=None,
                 note=None):
        self.name, self.w, self.h, self.draw = name, w, h, draw
        self.pivot = pivot if pivot is not None else (w / 2, h / 2)
        self.anchor = anchor if anchor is not None else (CELL / 2, CELL / 2)
        self.z, self.joint, self.collider, self.note = z, joint, collider, note


class Attach:
    """A point of the body where an effect or a spawn point belongs (muzzle, nozzle)."""

    def __init__(self, name, x, y, fx=None, facing=(1, 0)):
        self.name, self.x, self.y, self.fx, self.facing = name, x, y, fx, facing


class Model:
    def __init__(self, kind, uid, family, rarity, connectors, pieces, attach=(), title=None):
        self.kind, self.uid, self.family = kind, uid, family
        self.rarity, self.connectors = rarity, list(connectors)
        self.pieces, self.attach = pieces, list(attach)
        self.title = title or uid

    @property
    def body(self):
        return self.pieces[0]

    @property
    def sides(self):
        names = [SIDES.get(c, "ALL") for c in self.connectors]
        if not names or "ALL" in names:
            return ["LEFT", "TOP", "RIGHT", "BOTTOM"]
        return names

    @property
    def turn(self):
        first = SIDES.get(self.connectors[0], "ALL") if self.connectors else "ALL"
        return TURNS[first]

    def turned_side(self, side):
        vec = {"LEFT": (-1, 0), "RIGHT": (1, 0), "TOP": (0, -1), "BOTTOM": (0, 1)}
        v = apply(self.turn, *vec[side])
        return next(k for k, u in vec.items() if u == v)

    def piece_name(self, piece):
        """A piece named after a side of the drawing ("Pad_{LEFT}") takes the side's name
        after the model's turn ("Pad_TOP")."""
        name = piece.name
        for side in ("LEFT", "RIGHT", "TOP", "BOTTOM"):
            name = name.replace("{" + side + "}", self.turned_side(side))
        return name

    def file_stem(self, piece=None):
        base = f"{self.kind}_{self.uid}"
        return base if piece is None or not piece.name else f"{base}_{self.piece_name(piece)}"

    # -- turned geometry, in picture pixels of the turned body
    def turned_piece(self, p):
        """(w, h, pivot, matrix text) of a piece after the model's turn about its pivot."""
        m = self.turn
        px, py = p.pivot
        corners = [apply(m, x - px, y - py) for x, y in ((0, 0), (p.w, 0), (0, p.h), (p.w, p.h))]
        minx = min(c[0] for c in corners)
        miny = min(c[1] for c in corners)
        w = max(c[0] for c in corners) - minx
        h = max(c[1] for c in corners) - miny
        pivot = (-minx, -miny)
        a, b, c, d = m
        e = pivot[0] - (a * px + c * py)
        f = pivot[1] - (b * px + d * py)
        return w, h, pivot, f"matrix({a},{b},{c},{d},{fmt(e)},{fmt(f)})"

    def turned_point(self, x, y):
        cx = cy = CELL / 2
        dx, dy = apply(self.turn, x - cx, y - cy)
        return cx + dx, cy + dy

    def turned_vector(self, x, y):
        return apply(self.turn, x, y)

    # -- pictures
    def piece_art(self, p, scale=1.0):
        w, h, _, matrix = self.turned_piece(p)
        art = Art(w, h, scale)
        if p is self.body:
            for s in self.sides:
                bracket(art, s)
        with art.group(matrix):
            p.draw(art)
        return art

    def assembled_bounds(self):
        """Box of every piece placed on the turned body, in body picture pixels."""
        x0, y0, x1, y1 = 0.0, 0.0, float(CELL), float(CELL)
        for p in self.pieces[1:]:
            w, h, pv, _ = self.turned_piece(p)
            ax, ay = self.turned_point(*p.anchor)
            x0, y0 = min(x0, ax - pv[0]), min(y0, ay - pv[1])
            x1, y1 = max(x1, ax - pv[0] + w), max(y1, ay - pv[1] + h)
        return x0, y0, x1, y1

    def draw_assembled(self, art):
        """Every piece in place, the body last. One picture holds them all, so a piece drawn
        over the body would show the body's paint through it in the mask; with the body on
        top nothing bleeds, and the body's bosses and clamps cover the pieces' joints."""
        for p in sorted(self.pieces[1:], key=lambda q: q.z):
            w, h, pv, matrix = self.turned_piece(p)
            ax, ay = self.turned_point(*p.anchor)
            with art.group(f"translate({fmt(ax - pv[0])},{fmt(ay - pv[1])})"):
                with art.group(matrix):
                    p.draw(art)
        for s in self.sides:
            bracket(art, s)
        with art.group(self.turned_piece(self.body)[3]):
            self.body.draw(art)

    def turned_collider(self, col):
        """A piece's collider (cells from its pivot, y up, as drawn) after the model's turn."""
        def vec(v):
            x, y = apply(self.turn, v[0], -v[1])
            return [round(x, 4) + 0.0, round(-y, 4) + 0.0]
        out = dict(col)
        if "Offset" in col:
            out["Offset"] = vec(col["Offset"])
        if "Points" in col:
            out["Points"] = [vec(q) for q in col["Points"]]
        if "Size" in col:
            w, h = apply(self.turn, col["Size"][0], col["Size"][1])
            out["Size"] = [abs(w), abs(h)]
        return out

    # -- geometry table
    def geometry(self, folder):
        def cells(v):
            return round(v / CELL, 4)

        def from_centre(x, y):
            # cell units from the cell centre, y up
            return [cells(x - CELL / 2), cells(CELL / 2 - y)]

        out = {
            "Type": self.kind, "UID": self.uid, "Family": self.family,
            "Connectors": self.sides,
            "Body": f"{folder}/{self.file_stem()}.svg",
            "Pieces": [], "Points": [],
        }
        for p in self.pieces[1:]:
            w, h, pv, _ = self.turned_piece(p)
            ax, ay = self.turned_point(*p.anchor)
            entry = {
                "Name": self.piece_name(p),
                "Picture": f"{folder}/{self.file_stem(p)}.svg",
                "Size": [cells(w), cells(h)],
                "Pivot": [round(pv[0] / w, 4), round(1 - pv[1] / h, 4)],
                "Anchor": from_centre(ax, ay),
                "Order": p.z,
            }
            if p.joint:
                entry["Joint"] = p.joint
            if p.collider:
                entry["Collider"] = self.turned_collider(p.collider)
            if p.note:
                entry["Note"] = p.note
            out["Pieces"].append(entry)
        for at in self.attach:
            x, y = self.turned_point(at.x, at.y)
            fx, fy = self.turned_vector(*at.facing)
            e = {"Name": at.name, "At": from_centre(x, y), "Facing": [fx, -fy]}
            if at.fx:
                e["Effect"] = at.fx
            out["Points"].append(e)
        return out


def frame_icon(model, colours, size=128, scale=2.0):
    """The inventory icon: a rounded card in the rarity's colour, the whole part on it."""
    from .palette import RARITY_NAMES
    from .svg import mix, shade
    art = Art(size, size, scale)
    col = colours[model.rarity] if 0 <= model.rarity < len(colours) else colours[0]
    art.draw(Rect(3, 3, size - 6, size - 6, 18), shade(col, -0.55), OUTLINE, 5)
    art.draw(Rect(10, 10, size - 20, size - 20, 12), mix(shade(col, -0.35), "#2a2f3a", 0.35), None)
    # a lighter sheen across the upper half
    art.draw(Rect(10, 10, size - 20, (size - 20) * 0.45, 12), shade(col, -0.15), None, opacity=0.55)
    art.draw(Rect(3, 3, size - 6, size - 6, 18), "none", col, 6)
    art.draw(Rect(3, 3, size - 6, size - 6, 18), "none", OUTLINE, 2.5)
    # rarity pips along the bottom edge: one per step above NONE
    n = max(0, min(model.rarity, len(RARITY_NAMES) - 1))
    for i in range(n):
        x = size / 2 + (i - (n - 1) / 2) * 11
        art.draw(Rect(x - 4, size - 14, 8, 8, 2), col, OUTLINE, 2)
    x0, y0, x1, y1 = model.assembled_bounds()
    bw, bh = x1 - x0, y1 - y0
    room = size - 30
    k = min(room / bw, room / bh, 0.78)
    ox = size / 2 - (x0 + bw / 2) * k
    oy = size / 2 - 3 - (y0 + bh / 2) * k
    with art.group(f"translate({fmt(ox)},{fmt(oy)}) scale({fmt(k)})"):
        model.draw_assembled(art)
    return art
