"""Paths, pieces and the artwork EPS writer of the clip-art generator.

Pieces are drawn y-down on a canvas (0..w, 0..h) in palette colours named as the colour catalogue names
them. They are written in the artwork form that the program converts to its own vector graphics (one
operator a line, lines ending in a carriage return, the drawing between "%%EndSetup" and "%%Trailer"),
with a prolog that lets PostScript draw the same picture for thumbnails. Every colour is a palette entry,
so conversion keeps it exactly.
"""

import math
import os
import plistlib
import re

KAPPA = 0.5522847498
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The converter's limits for one item and one graphic, with room to spare.
MAX_ITEM_VERTICES = 800
MAX_ITEM_CONTOURS = 150
MAX_ITEM_KINDS = 320
MAX_GRAPHIC_BYTES = 60000


def _load_palette():
    with open(os.path.join(ROOT, "bundle", "Resources", "MWColorNames.plist"), "rb") as f:
        names = plistlib.load(f)["Color Code Names"]
    with open(os.path.join(ROOT, "src", "engine", "device", "DrawColorTables.cpp"), encoding="utf-8") as f:
        source = f.read()
    block = source[source.index("theBuiltInCMYKList"):]
    block = block[block.index("{{") + 2:block.index("}}")]
    packed = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]+)u", block)]
    assert len(packed) == 256
    palette = {}
    for code, name in enumerate(names):
        value = packed[code]
        palette[name] = tuple(((value >> (8 * part)) & 0xFF) / 100.0 for part in range(4))
    return palette


PALETTE = _load_palette()
# Codes whose converter entry differs from the palette's; a piece never uses them.
_UNUSABLE = {"No Color", "Ivory", "Maroon", "Rich Chartreuse", "Deep Black", "Print Black"}


def cmyk(name):
    if name in _UNUSABLE or name not in PALETTE:
        raise KeyError("not a usable palette colour: " + name)
    return PALETTE[name]


# --- Paths ------------------------------------------------------------------------------------------------

class Path:
    """Contours, each a list of ("m", x, y), ("l", x, y) and ("c", x1, y1, x2, y2, x3, y3)."""

    def __init__(self, contours=None):
        self.contours = contours or []

    def __add__(self, other):
        return Path(self.contours + other.contours)

    def map(self, fn):
        out = []
        for contour in self.contours:
            ops = []
            for op in contour:
                pts = [fn(op[i], op[i + 1]) for i in range(1, len(op), 2)]
                ops.append((op[0],) + tuple(v for p in pts for v in p))
            out.append(ops)
        return Path(out)

    def move(self, dx, dy):
        return self.map(lambda x, y: (x + dx, y + dy))

    def scale(self, sx, sy=None, cx=0.0, cy=0.0):
        sy = sx if sy is None else sy
        return self.map(lambda x, y: (cx + (x - cx) * sx, cy + (y - cy) * sy))

    def rotate(self, degrees, cx=0.0, cy=0.0):
        a = math.radians(degrees)
        ca, sa = math.cos(a), math.sin(a)
        return self.map(lambda x, y: (cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca))

    def mirror(self, cx):
        return self.map(lambda x, y: (2 * cx - x, y)).reversed()

    def reversed(self):
        """The same contours run the other way, so that inside another they cut a hole."""
        out = []
        for contour in self.contours:
            points = [(contour[0][1], contour[0][2])]
            segments = []
            for op in contour[1:]:
                segments.append(op)
                points.append((op[-2], op[-1]))
            ops = [("m",) + points[-1]]
            for i in range(len(segments) - 1, -1, -1):
                seg, start = segments[i], points[i]
                if seg[0] == "l":
                    ops.append(("l",) + start)
                else:
                    ops.append(("c", seg[3], seg[4], seg[1], seg[2]) + start)
            out.append(ops)
        return Path(out)

    def vertices(self):
        return sum(1 + sum(3 if op[0] == "c" else 1 for op in c[1:]) for c in self.contours)

    def kinds(self):
        count = 0
        for contour in self.contours:
            count += 1
            last, run = None, 0
            for op in contour[1:]:
                if op[0] != last or run >= 31:
                    count += 1
                    last, run = op[0], 0
                run += 1
        return count

    def bounds(self):
        xs = [op[i] for c in self.contours for op in c for i in range(1, len(op), 2)]
        ys = [op[i] for c in self.contours for op in c for i in range(2, len(op), 2)]
        return min(xs), min(ys), max(xs), max(ys)


def poly(points):
    return Path([[("m",) + tuple(points[0])] + [("l",) + tuple(p) for p in points[1:]]])


def polyline(points):
    return poly(points)


def rect(x, y, w, h):
    return poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])


def ellipse(cx, cy, rx, ry):
    kx, ky = rx * KAPPA, ry * KAPPA
    return Path([[("m", cx + rx, cy),
                  ("c", cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry),
                  ("c", cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy),
                  ("c", cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry),
                  ("c", cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy)]])


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def ring(cx, cy, outer, inner):
    return circle(cx, cy, outer) + circle(cx, cy, inner).reversed()


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    k = r * (1 - KAPPA)
    return Path([[("m", x + r, y), ("l", x + w - r, y), ("c", x + w - k, y, x + w, y + k, x + w, y + r),
                  ("l", x + w, y + h - r), ("c", x + w, y + h - k, x + w - k, y + h, x + w - r, y + h),
                  ("l", x + r, y + h), ("c", x + k, y + h, x, y + h - k, x, y + h - r),
                  ("l", x, y + r), ("c", x, y + k, x + k, y, x + r, y)]])


def frame_band(x, y, w, h, t, r=0, inner_r=0):
    """A rectangle with a rectangular hole t inside its edges."""
    outer = rrect(x, y, w, h, r) if r else rect(x, y, w, h)
    inner = rrect(x + t, y + t, w - 2 * t, h - 2 * t, inner_r) if inner_r else rect(x + t, y + t, w - 2 * t,
                                                                                   h - 2 * t)
    return outer + inner.reversed()


def regular(cx, cy, r, n, start=-90):
    return poly([(cx + r * math.cos(math.radians(start + k * 360 / n)),
                  cy + r * math.sin(math.radians(start + k * 360 / n))) for k in range(n)])


def star(cx, cy, outer, inner, n=5, start=-90):
    pts = []
    for k in range(2 * n):
        r = outer if k % 2 == 0 else inner
        a = math.radians(start + k * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def _bezier_through(points, closed, tension=1.0):
    n = len(points)
    ops = [("m",) + tuple(points[0])]
    count = n if closed else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[(i + 1) % n]
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        ops.append(("c",) + c1 + c2 + tuple(p2))
    return Path([ops])


def blob(points, tension=1.0):
    """A smooth closed outline through the points."""
    return _bezier_through(points, True, tension)


def curve(points, tension=1.0):
    """A smooth open line through the points."""
    return _bezier_through(points, False, tension)


def heart(cx, cy, w, h=None):
    h = w * 0.9 if h is None else h
    x0, y0 = cx - w / 2, cy - h / 2
    p = lambda u, v: (x0 + u * w, y0 + v * h)
    ops = [("m",) + p(0.5, 0.25),
           ("c",) + p(0.5, 0.05) + p(0.78, -0.04) + p(0.92, 0.1),
           ("c",) + p(1.06, 0.24) + p(1.0, 0.5) + p(0.5, 1.0),
           ("c",) + p(0.0, 0.5) + p(-0.06, 0.24) + p(0.08, 0.1),
           ("c",) + p(0.22, -0.04) + p(0.5, 0.05) + p(0.5, 0.25)]
    return Path([ops])


def petal(cx, cy, length, width, angle):
    """A pointed leaf or petal from (cx, cy) outward at angle degrees (0 = up)."""
    ops = [("m", 0, 0), ("c", width * 0.9, -length * 0.2, width * 0.6, -length * 0.85, 0, -length),
           ("c", -width * 0.6, -length * 0.85, -width * 0.9, -length * 0.2, 0, 0)]
    return Path([ops]).rotate(angle).move(cx, cy)


def round_petal(cx, cy, length, width, angle):
    """A rounded petal from (cx, cy) outward at angle degrees (0 = up)."""
    ops = [("m", 0, 0), ("c", width, -length * 0.15, width * 0.75, -length, 0, -length),
           ("c", -width * 0.75, -length, -width, -length * 0.15, 0, 0)]
    return Path([ops]).rotate(angle).move(cx, cy)


def drop(cx, cy, r, height):
    """A teardrop standing on its round end, its point height above the centre."""
    ops = [("m", cx, cy - height),
           ("c", cx + r * 0.4, cy - height * 0.55, cx + r, cy - r * 0.6, cx + r, cy),
           ("c", cx + r, cy + r * KAPPA, cx + r * KAPPA, cy + r, cx, cy + r),
           ("c", cx - r * KAPPA, cy + r, cx - r, cy + r * KAPPA, cx - r, cy),
           ("c", cx - r, cy - r * 0.6, cx - r * 0.4, cy - height * 0.55, cx, cy - height)]
    return Path([ops])


def arc_band(cx, cy, r_out, r_in, start, end, steps=None):
    """A band between two arcs, angles in degrees clockwise from the right (y down)."""
    steps = steps or max(1, int(abs(end - start) / 45) + 1)
    return _band(cx, cy, r_out, r_in, start, end, steps)


def _arc_ops(cx, cy, r, start, end, steps):
    ops = []
    step = (end - start) / steps
    k = 4 / 3 * math.tan(math.radians(step) / 4)
    for i in range(steps):
        a0 = math.radians(start + step * i)
        a1 = math.radians(start + step * (i + 1))
        p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
        p3 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
        c1 = (p0[0] - k * r * math.sin(a0), p0[1] + k * r * math.cos(a0))
        c2 = (p3[0] + k * r * math.sin(a1), p3[1] - k * r * math.cos(a1))
        ops.append(("c",) + c1 + c2 + p3)
    return ops


def _band(cx, cy, r_out, r_in, start, end, steps):
    a0, a1 = math.radians(start), math.radians(end)
    ops = [("m", cx + r_out * math.cos(a0), cy + r_out * math.sin(a0))]
    ops += _arc_ops(cx, cy, r_out, start, end, steps)
    if r_in > 0:
        ops.append(("l", cx + r_in * math.cos(a1), cy + r_in * math.sin(a1)))
        ops += _arc_ops(cx, cy, r_in, end, start, steps)
    else:
        ops.append(("l", cx, cy))
    return Path([ops])


def arc(cx, cy, r, start, end, steps=None):
    """An open arc, for strokes."""
    steps = steps or max(1, int(abs(end - start) / 45) + 1)
    a0 = math.radians(start)
    return Path([[("m", cx + r * math.cos(a0), cy + r * math.sin(a0))] + _arc_ops(cx, cy, r, start, end, steps)])


def wedge(cx, cy, r, start, end):
    return _band(cx, cy, r, 0, start, end, max(1, int(abs(end - start) / 45) + 1))


def union(*paths):
    out = Path()
    for p in paths:
        out = out + p
    return out


# --- Pieces -----------------------------------------------------------------------------------------------

class Art:
    """One clip-art piece: items painted in order on a w by h canvas (y down)."""

    def __init__(self, w=1000, h=1000, outline="Black", weight=10, exact=False):
        self.w, self.h = w, h
        # A background fills its canvas exactly; any other piece is as large as what it draws.
        self.exact = exact
        self.items = []
        self.outline = outline
        self.weight = weight

    def fill(self, path, colour, outline=False, weight=None):
        """Fills the path; outline True draws the piece's outline colour around it, or a colour name."""
        stroke = self.outline if outline is True else outline or None
        self.items.append(("fill", path, colour, stroke, weight or self.weight))
        return self

    def line(self, path, colour, weight, round_cap=True):
        self.items.append(("line", path, colour, round_cap, weight))
        return self

    def ink(self, path, weight=None, colour=None):
        """An open outline line in the piece's outline colour."""
        return self.line(path, colour or self.outline, weight or self.weight)


def _fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _chunks(path):
    chunk, vertices, kinds = [], 0, 0
    for contour in path.contours:
        single = Path([contour])
        v, k = single.vertices(), single.kinds()
        if v > MAX_ITEM_VERTICES or k > MAX_ITEM_KINDS:
            raise ValueError("contour too large for one item")
        if chunk and (vertices + v > MAX_ITEM_VERTICES or kinds + k > MAX_ITEM_KINDS or
                      len(chunk) >= MAX_ITEM_CONTOURS):
            yield Path(chunk)
            chunk, vertices, kinds = [], 0, 0
        chunk.append(contour)
        vertices += v
        kinds += k
    if chunk:
        yield Path(chunk)


PROLOG = """%%BeginProlog
/_fc [0 0 0 1] def /_sc [0 0 0 1] def
/_rgb { aload pop /_k exch def /_y exch def /_m exch def /_c exch def
 1 _c sub 1 _k sub mul 1 _m sub 1 _k sub mul 1 _y sub 1 _k sub mul setrgbcolor } bind def
/k { 4 array astore /_fc exch def } bind def
/K { 4 array astore /_sc exch def } bind def
/_f { _fc _rgb } bind def
/_s { _sc _rgb } bind def
/m /moveto load def /l /lineto load def /L /lineto load def
/c /curveto load def /C /curveto load def
/w /setlinewidth load def /j /setlinejoin load def /J /setlinecap load def
/M /setmiterlimit load def /d /setdash load def
/F { gsave _f fill grestore newpath } bind def
/f { closepath F } bind def
/S { gsave _s stroke grestore newpath } bind def
/s { closepath S } bind def
/B { gsave _f fill grestore gsave _s stroke grestore newpath } bind def
/b { closepath B } bind def
/u {} def /U {} def /*u {} def /*U {} def
%%EndProlog
%%BeginSetup
%%EndSetup"""


def drawn_bounds(art):
    """What the items cover, strokes included: the program scales this, not the canvas, to a placement."""
    x0 = y0 = float("inf")
    x1 = y1 = float("-inf")
    for kind, path, colour, extra, weight in art.items:
        half = weight / 2 if kind == "line" or extra else 0
        bx0, by0, bx1, by1 = path.bounds()
        x0, y0 = min(x0, bx0 - half), min(y0, by0 - half)
        x1, y1 = max(x1, bx1 + half), max(y1, by1 + half)
    return x0, y0, x1, y1


def eps_text(art, title):
    """The artwork EPS of a piece. Its bounding box is what the piece draws (a background's is its canvas,
    which nothing may pass), so thumbnails show the piece as it is placed."""
    x0, y0, x1, y1 = drawn_bounds(art)
    if art.exact:
        if x0 < -12 or y0 < -12 or x1 > art.w + 12 or y1 > art.h + 12:
            raise ValueError("%s draws outside its canvas: %r" % (title, (x0, y0, x1, y1)))
        x0, y0, x1, y1 = 0, 0, art.w, art.h
    x0, y0 = math.floor(x0), math.floor(y0)
    h = y0 + math.ceil(y1 - y0)
    lines = ["%!PS-Adobe-3.0 EPSF-3.0",
             "%%%%BoundingBox: 0 0 %d %d" % (math.ceil(x1 - x0), h - y0),
             "%%Title: " + title, "%%Creator: Plumewick clip-art generator", "%%EndComments"]
    lines += PROLOG.splitlines()
    lines += ["1 j", "1 J", "[]0 d"]
    vertices = 0
    for kind, path, colour, extra, weight in art.items:
        for part in _chunks(path):
            vertices += part.vertices() + part.kinds()
            if kind == "fill":
                lines.append("%s %s %s %s k" % tuple(_fmt(v) for v in cmyk(colour)))
                if extra:
                    lines.append("%s %s %s %s K" % tuple(_fmt(v) for v in cmyk(extra)))
                    lines.append("%s w" % _fmt(weight))
            else:
                lines.append("%s %s %s %s K" % tuple(_fmt(v) for v in cmyk(colour)))
                lines.append("%s w" % _fmt(weight))
                lines.append("%d J" % (1 if extra else 0))
            for contour in part.contours:
                for op in contour:
                    coords = []
                    for i in range(1, len(op), 2):
                        coords += [_fmt(op[i] - x0), _fmt(h - op[i + 1])]
                    name = {"m": "m", "l": "L", "c": "C"}[op[0]]
                    lines.append(" ".join(coords) + " " + name)
            if kind == "fill":
                lines.append("b" if extra else "f")
            else:
                lines.append("S")
                lines.append("1 J")
    if vertices * 3 > MAX_GRAPHIC_BYTES:
        raise ValueError("%s is too large for one graphic" % title)
    lines += ["%%PageTrailer", "%%Trailer", "showpage", "%%EOF"]
    for line in lines:
        assert len(line) < 250, line
    return "\r".join(lines) + "\r"


def write_eps(path, art, title):
    with open(path, "w", encoding="ascii", newline="") as out:
        out.write(eps_text(art, title))


# --- The catalogue ----------------------------------------------------------------------------------------

PIECES = []


def piece(folder, name):
    """Registers a function that draws a piece, shipped as <folder>/<name>.eps."""

    def register(fn):
        PIECES.append((folder, name, fn))
        return fn

    return register


def eyes(art, cx, cy, gap, r, colour="Black", shine=True):
    for x in (cx - gap, cx + gap):
        art.fill(circle(x, cy, r), colour)
        if shine:
            art.fill(circle(x - r * 0.3, cy - r * 0.35, r * 0.32), "White")


def ellipse_band(cx, cy, rx, ry, y0, y1, steps=12):
    """The part of an ellipse between the heights y0 and y1."""
    def half(y):
        t = max(0.0, 1 - ((y - cy) / ry) ** 2)
        return rx * math.sqrt(t)

    ys = [y0 + (y1 - y0) * i / steps for i in range(steps + 1)]
    right = [(cx + half(y), y) for y in ys]
    left = [(cx - half(y), y) for y in reversed(ys)]
    return poly(right + left)


def clip_segment(p0, p1, hull):
    """The part of the segment inside a convex polygon (clockwise or not), or None."""
    t0, t1 = 0.0, 1.0
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    n = len(hull)
    area = sum(hull[i][0] * hull[(i + 1) % n][1] - hull[(i + 1) % n][0] * hull[i][1] for i in range(n))
    sign = 1 if area > 0 else -1
    for i in range(n):
        ax, ay = hull[i]
        bx, by = hull[(i + 1) % n]
        nx, ny = -(by - ay) * sign, (bx - ax) * sign
        num = nx * (p0[0] - ax) + ny * (p0[1] - ay)
        den = nx * dx + ny * dy
        if den == 0:
            if num < 0:
                return None
            continue
        t = -num / den
        if den > 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
    if t0 >= t1:
        return None
    return poly([(p0[0] + dx * t0, p0[1] + dy * t0), (p0[0] + dx * t1, p0[1] + dy * t1)])
