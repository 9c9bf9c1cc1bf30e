"""Two-layer SVG drawing: a picture and its recolour mask, written side by side.

The game draws a picture, then draws its mask ("x.mask.svg") over it multiplied by the
car's tint. So the mask holds the painted areas in white and greys (how much of the tint
shows) and black outlines, and is empty everywhere else. Drawing calls here say which layer
a shape belongs to:

    art.draw(shape, fill)         unpainted: the picture only (steel, rubber, glass, skin)
    art.paint(shape, level)       painted in the car's colour: the picture gets a primer grey,
                                  the mask the same grey; `holes` cut shapes out of the mask
                                  (an unpainted detail drawn on top of paint afterwards)
    art.detail(shape, level)      painted detail on paint (a darker panel, a stripe): both
                                  layers, drawn in order

The output uses only what SDL2_image's SVG reader draws faithfully: paths, rects,
circles, ellipses, polygons and lines with plain fill and stroke attributes, groups with
transforms, and linear or radial gradients in user space. No text, filters, masks,
clip paths or CSS.
"""
import math

OUTLINE = "#1d1b26"
STROKE = 5.0


def fmt(v):
    """Short number text: 3 decimals at most, no trailing zeros."""
    if isinstance(v, int):
        return str(v)
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def grey(level):
    """The mask's grey for a paint level (1 = the full tint)."""
    c = max(0, min(255, int(round(level * 255))))
    return f"#{c:02x}{c:02x}{c:02x}"


def mix(c1, c2, t):
    """Blend two #rrggbb colours; t = 0 gives c1."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{int(round(x + (y - x) * t)):02x}" for x, y in zip(a, b))


def shade(c, t):
    """Darker (t < 0, towards black) or lighter (t > 0, towards white)."""
    return mix(c, "#000000", -t) if t < 0 else mix(c, "#ffffff", t)


# ---------------------------------------------------------------- shapes

class Shape:
    tag = "path"

    def attrs(self):
        return {"d": self.d()}

    def d(self):
        raise NotImplementedError


class Rect(Shape):
    tag = "rect"

    def __init__(self, x, y, w, h, r=0):
        self.x, self.y, self.w, self.h, self.r = x, y, w, h, min(r, w / 2, h / 2)

    def attrs(self):
        a = {"x": self.x, "y": self.y, "width": self.w, "height": self.h}
        if self.r:
            a["rx"] = self.r
        return a

    def d(self):
        x, y, w, h, r = self.x, self.y, self.w, self.h, self.r
        if not r:
            return f"M{fmt(x)} {fmt(y)}h{fmt(w)}v{fmt(h)}h{fmt(-w)}z"
        return (f"M{fmt(x + r)} {fmt(y)}h{fmt(w - 2 * r)}a{fmt(r)} {fmt(r)} 0 0 1 {fmt(r)} {fmt(r)}"
                f"v{fmt(h - 2 * r)}a{fmt(r)} {fmt(r)} 0 0 1 {fmt(-r)} {fmt(r)}h{fmt(-(w - 2 * r))}"
                f"a{fmt(r)} {fmt(r)} 0 0 1 {fmt(-r)} {fmt(-r)}v{fmt(-(h - 2 * r))}"
                f"a{fmt(r)} {fmt(r)} 0 0 1 {fmt(r)} {fmt(-r)}z")


class Circle(Shape):
    tag = "circle"

    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def attrs(self):
        return {"cx": self.cx, "cy": self.cy, "r": self.r}

    def d(self):
        cx, cy, r = self.cx, self.cy, self.r
        return (f"M{fmt(cx - r)} {fmt(cy)}a{fmt(r)} {fmt(r)} 0 1 0 {fmt(2 * r)} 0"
                f"a{fmt(r)} {fmt(r)} 0 1 0 {fmt(-2 * r)} 0z")


class Ellipse(Shape):
    tag = "ellipse"

    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def attrs(self):
        return {"cx": self.cx, "cy": self.cy, "rx": self.rx, "ry": self.ry}

    def d(self):
        cx, cy, rx, ry = self.cx, self.cy, self.rx, self.ry
        return (f"M{fmt(cx - rx)} {fmt(cy)}a{fmt(rx)} {fmt(ry)} 0 1 0 {fmt(2 * rx)} 0"
                f"a{fmt(rx)} {fmt(ry)} 0 1 0 {fmt(-2 * rx)} 0z")


class Poly(Shape):
    tag = "polygon"

    def __init__(self, points):
        self.points = [(float(x), float(y)) for x, y in points]

    def attrs(self):
        return {"points": " ".join(f"{fmt(x)},{fmt(y)}" for x, y in self.points)}

    def d(self):
        p = self.points
        return "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in p) + "z"


class Path(Shape):
    def __init__(self, d):
        self._d = d

    def d(self):
        return self._d


class Line(Shape):
    """An open polyline, meant to be stroked."""
    tag = "polyline"

    def __init__(self, *points):
        self.points = points

    def attrs(self):
        return {"points": " ".join(f"{fmt(x)},{fmt(y)}" for x, y in self.points)}

    def d(self):
        return "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in self.points)


def star(cx, cy, r_out, r_in, n, turn=0.0):
    """Points of an n-pointed star (first point straight up, turned by `turn` degrees)."""
    pts = []
    for i in range(2 * n):
        a = math.radians(turn) + math.pi * i / n - math.pi / 2
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return Poly(pts)


def regular(cx, cy, r, n, turn=0.0):
    pts = []
    for i in range(n):
        a = math.radians(turn) + 2 * math.pi * i / n - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return Poly(pts)


def arc_points(cx, cy, r, a0, a1, steps=16):
    """Points along a circle from angle a0 to a1 (degrees, 0 = right, clockwise on screen)."""
    out = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


# ---------------------------------------------------------------- outlines as points

def _arc(x0, y0, rx, ry, phi, large, sweep, x1, y1, steps=12):
    """Points along an SVG elliptical arc (endpoint form), end point included."""
    if rx == 0 or ry == 0:
        return [(x1, y1)]
    cp, sp = math.cos(math.radians(phi)), math.sin(math.radians(phi))
    dx, dy = (x0 - x1) / 2, (y0 - y1) / 2
    x1p, y1p = cp * dx + sp * dy, -sp * dx + cp * dy
    rx, ry = abs(rx), abs(ry)
    lam = (x1p / rx) ** 2 + (y1p / ry) ** 2
    if lam > 1:
        rx, ry = rx * math.sqrt(lam), ry * math.sqrt(lam)
    num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p
    den = rx * rx * y1p * y1p + ry * ry * x1p * x1p
    k = math.sqrt(max(0.0, num / den)) if den else 0.0
    if large == sweep:
        k = -k
    cxp, cyp = k * rx * y1p / ry, -k * ry * x1p / rx
    cx = cp * cxp - sp * cyp + (x0 + x1) / 2
    cy = sp * cxp + cp * cyp + (y0 + y1) / 2

    def ang(ux, uy, vx, vy):
        a = math.atan2(ux * vy - uy * vx, ux * vx + uy * vy)
        return a

    t0 = ang(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry)
    dt = ang((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry)
    if not sweep and dt > 0:
        dt -= 2 * math.pi
    elif sweep and dt < 0:
        dt += 2 * math.pi
    out = []
    for i in range(1, steps + 1):
        t = t0 + dt * i / steps
        ex, ey = rx * math.cos(t), ry * math.sin(t)
        out.append((cp * ex - sp * ey + cx, sp * ex + cp * ey + cy))
    return out


def path_points(d, steps=8):
    """The outline of path data as points (every subpath joined; curves flattened)."""
    import re
    toks = re.findall(r"[MmLlHhVvQqCcAaZz]|-?\d*\.?\d+(?:e-?\d+)?", d)
    pts, i, cmd = [], 0, None
    x = y = sx = sy = 0.0

    def num():
        nonlocal i
        v = float(toks[i])
        i += 1
        return v
    while i < len(toks):
        if toks[i].isalpha():
            cmd = toks[i]
            i += 1
            if cmd in "Zz":
                x, y = sx, sy
                continue
        rel = cmd.islower()
        c = cmd.upper()
        ox, oy = (x, y) if rel else (0.0, 0.0)
        if c == "M":
            x, y = ox + num(), oy + num()
            sx, sy = x, y
            pts.append((x, y))
            cmd = "l" if rel else "L"
        elif c == "L":
            x, y = ox + num(), oy + num()
            pts.append((x, y))
        elif c == "H":
            x = (x if rel else 0.0) + num()
            pts.append((x, y))
        elif c == "V":
            y = (y if rel else 0.0) + num()
            pts.append((x, y))
        elif c == "Q":
            qx, qy, ex, ey = ox + num(), oy + num(), ox + num(), oy + num()
            for k in range(1, steps + 1):
                t = k / steps
                pts.append(((1 - t) ** 2 * x + 2 * (1 - t) * t * qx + t * t * ex,
                            (1 - t) ** 2 * y + 2 * (1 - t) * t * qy + t * t * ey))
            x, y = ex, ey
        elif c == "C":
            c1x, c1y, c2x, c2y, ex, ey = (ox + num(), oy + num(), ox + num(), oy + num(), ox + num(), oy + num())
            for k in range(1, steps + 1):
                t = k / steps
                u = 1 - t
                pts.append((u ** 3 * x + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t ** 3 * ex,
                            u ** 3 * y + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t ** 3 * ey))
            x, y = ex, ey
        elif c == "A":
            rx, ry, phi, large, sweep = num(), num(), num(), num(), num()
            ex, ey = ox + num(), oy + num()
            pts += _arc(x, y, rx, ry, phi, int(large), int(sweep), ex, ey)
            x, y = ex, ey
        else:
            i += 1
    return pts


def outline(shape):
    """A shape's outline as points, for containment tests."""
    if isinstance(shape, Circle):
        return [(shape.cx + shape.r * math.cos(2 * math.pi * k / 24),
                 shape.cy + shape.r * math.sin(2 * math.pi * k / 24)) for k in range(24)]
    if isinstance(shape, Ellipse):
        return [(shape.cx + shape.rx * math.cos(2 * math.pi * k / 24),
                 shape.cy + shape.ry * math.sin(2 * math.pi * k / 24)) for k in range(24)]
    if isinstance(shape, (Poly, Line)):
        return [tuple(p) for p in shape.points]
    return path_points(shape.d())


def inside(points, x, y):
    """Even-odd point in polygon."""
    n, hit = len(points), False
    for k in range(n):
        x0, y0 = points[k]
        x1, y1 = points[(k + 1) % n]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def contains(outer, hole):
    poly = outline(outer)
    return len(poly) >= 3 and all(inside(poly, x, y) for x, y in outline(hole))


class _MaskPaint:
    """A painted area of the mask, kept as a shape until output so that unpainted details
    drawn on top later can be cut out of every paint below them."""

    def __init__(self, shape, fill, stroke, sw, extra, scope):
        self.shape, self.fill, self.stroke, self.sw, self.extra = shape, fill, stroke, sw, extra
        self.holes = []
        self.scope = scope

    def text(self):
        if not self.holes:
            return element(self.shape, self.fill, self.stroke, self.sw, self.extra)
        body = Path(self.shape.d() + "".join(h.d() for h in self.holes))
        extra = dict(self.extra or {})
        extra["fill-rule"] = "evenodd"
        out = [element(body, self.fill, None, None, extra)]
        if self.stroke:
            for s in (self.shape,) + tuple(self.holes):
                out.append(element(s, "none", self.stroke, self.sw))
        return "\n".join(out)


# ---------------------------------------------------------------- the two-layer picture

def _attr_text(attrs):
    parts = []
    for k, v in attrs.items():
        if v is None:
            continue
        parts.append(f'{k}="{fmt(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(parts)


def element(shape, fill="none", stroke=None, sw=None, extra=None):
    a = dict(shape.attrs())
    a["fill"] = fill
    if stroke:
        a["stroke"] = stroke
        a["stroke-width"] = sw if sw is not None else STROKE
        a["stroke-linejoin"] = "round"
        a["stroke-linecap"] = "round"
    if extra:
        a.update(extra)
    return f"<{shape.tag} {_attr_text(a)}/>"


class Art:
    """A picture of w x h user units, drawn at `scale` pixels a unit, with its mask."""

    def __init__(self, w=128, h=128, scale=1.0):
        self.w, self.h, self.scale = w, h, scale
        self.base = []
        self.mask = []
        self.defs = []
        self.painted = False
        self._ids = 0
        self._scope = [0]     # the open groups, so cuts stay within one coordinate system
        self._groups = 0

    # -- structure
    def push(self, transform):
        self.base.append(f'<g transform="{transform}">')
        self.mask.append(f'<g transform="{transform}">')
        self._groups += 1
        self._scope.append(self._groups)

    def pop(self):
        self.base.append("</g>")
        self.mask.append("</g>")
        self._scope.pop()

    def cut(self, hole):
        """Leaves `hole` open in every paint drawn so far (in the same group) that holds it
        whole: an unpainted detail is about to be drawn there."""
        scope = tuple(self._scope)
        for e in self.mask:
            if (isinstance(e, _MaskPaint) and e.scope == scope and e.fill != "none"
                    and all(h.d() != hole.d() for h in e.holes)):
                if contains(e.shape, hole):
                    e.holes.append(hole)

    def _mask_paint(self, shape, fill, stroke, sw, extra=None):
        e = _MaskPaint(shape, fill, stroke, sw, extra, tuple(self._scope))
        self.mask.append(e)
        return e

    class _Group:
        def __init__(self, art, transform):
            self.art, self.transform = art, transform

        def __enter__(self):
            self.art.push(self.transform)

        def __exit__(self, *exc):
            self.art.pop()

    def group(self, transform):
        return Art._Group(self, transform)

    def gradient(self, kind, stops, **coords):
        """A gradient in user space; answers the fill value that uses it."""
        self._ids += 1
        gid = f"g{self._ids}"
        tag = "linearGradient" if kind == "linear" else "radialGradient"
        c = " ".join(f'{k}="{fmt(v)}"' for k, v in coords.items())
        s = "".join(f'<stop offset="{fmt(o)}" stop-color="{col}"'
                    + (f' stop-opacity="{fmt(op)}"' if op is not None else "") + "/>"
                    for o, col, op in ((st + (None,))[:3] for st in stops))
        self.defs.append(f'<{tag} id="{gid}" gradientUnits="userSpaceOnUse" {c}>{s}</{tag}>')
        return f"url(#{gid})"

    # -- drawing
    def draw(self, shape, fill="none", stroke=OUTLINE, sw=None, opacity=None):
        extra = {"opacity": opacity} if opacity is not None else None
        self.base.append(element(shape, fill, stroke, sw, extra))

    def paint(self, shape, level=1.0, stroke=OUTLINE, sw=None, holes=()):
        """A painted area; `holes` (each wholly inside the shape, not overlapping each
        other) are left open, here and in the paint below, for unpainted details drawn
        afterwards."""
        self.painted = True
        for h in holes:
            self.cut(h)
        if holes:
            holes = list(holes)
            body = Path(shape.d() + "".join(h.d() for h in holes))
            self.base.append(element(body, grey(level * 0.86 + 0.1), None, None, {"fill-rule": "evenodd"}))
            if stroke:
                for s in (shape,) + tuple(holes):
                    self.base.append(element(s, "none", stroke, sw))
        else:
            self.base.append(element(shape, grey(level * 0.86 + 0.1), stroke, sw))
        self._mask_paint(shape, grey(level), stroke, sw).holes.extend(holes)

    def detail(self, shape, level=0.75, stroke=OUTLINE, sw=None, opacity=None):
        self.painted = True
        extra = {"opacity": opacity} if opacity is not None else None
        self.base.append(element(shape, grey(level * 0.86 + 0.1), stroke, sw, extra))
        self._mask_paint(shape, grey(level), stroke, sw, extra)

    def paint_line(self, shape, width, level=1.0, edge=OUTLINE, edge_w=None):
        """A painted bar drawn as a thick stroke with an outline round it."""
        self.painted = True
        ew = width + (edge_w if edge_w is not None else STROKE)
        for layer, col in ((self.base, grey(level * 0.86 + 0.1)), (self.mask, grey(level))):
            layer.append(element(shape, "none", edge, ew))
            layer.append(element(shape, "none", col, width))

    def stroke(self, shape, color=OUTLINE, sw=None, painted=False, opacity=None):
        """An outline-only line (a seam, a crease); on paint it goes on the mask too."""
        extra = {"opacity": opacity} if opacity is not None else None
        self.base.append(element(shape, "none", color, sw, extra))
        if painted:
            self.mask.append(element(shape, "none", color, sw, extra))

    def raw(self, base_text, mask_text=None):
        self.base.append(base_text)
        if mask_text:
            self.mask.append(mask_text)

    # -- output
    def _doc(self, body, defs=""):
        pw, ph = int(round(self.w * self.scale)), int(round(self.h * self.scale))
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{pw}" height="{ph}" '
                f'viewBox="0 0 {fmt(self.w)} {fmt(self.h)}">')
        d = f"<defs>{defs}</defs>" if defs else ""
        return head + "\n" + d + ("\n" if d else "") + "\n".join(body) + "\n</svg>\n"

    def svg(self):
        return self._doc(self.base, "".join(self.defs))

    def mask_svg(self):
        """The mask document, or None when nothing is painted."""
        if not self.painted:
            return None
        return self._doc([e.text() if isinstance(e, _MaskPaint) else e for e in self.mask])
