#include "engine/render/Painter.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpritePixels.h"

namespace Engine {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

// ---------------------------------------------------------------- software drawing
namespace {
inline Uint32 Div255(Uint32 v) { return (v + 1 + (v >> 8)) >> 8; }

struct ClipBox {
    int x0, y0, x1, y1;  // SDL pixels, y down, end exclusive
};

// Exact x / 255 for two 16-bit lanes at once (red and blue, or green alone), each <= 255 * 255.
inline Uint32 Div255Lanes(Uint32 t) { return ((t + 0x00010001u + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu; }

// Blends one straight-alpha ARGB pixel (already modulated) over an opaque destination.
inline void BlendPixel(Uint32& d, Uint32 sp) {
    Uint32 a = sp >> 24;
    if (a == 0) return;
    if (a == 255) {
        d = sp | 0xff000000u;
        return;
    }
    Uint32 ia = 255 - a, dp = d;
    Uint32 rb = Div255Lanes((sp & 0x00ff00ffu) * a + (dp & 0x00ff00ffu) * ia);
    Uint32 g = Div255Lanes(((sp >> 8) & 0xffu) * a + ((dp >> 8) & 0xffu) * ia);
    d = 0xff000000u | rb | (g << 8);
}

// Four pixels at a time: each pixel's channels sit in 16-bit lanes (blue and red in one
// vector, green and alpha in the other), so a product of two bytes fits its lane and the
// sums and divisions are those of BlendPixel, pixel for pixel. GCC and Clang turn these into
// SIMD instructions where the target has them and into plain code where it does not.
using U32x4 = Uint32 __attribute__((vector_size(16)));
using U16x8 = Uint16 __attribute__((vector_size(16)));
using I32x4 = std::int32_t __attribute__((vector_size(16)));

inline U32x4 Splat(Uint32 v) { return U32x4{v, v, v, v}; }
inline U16x8 Lanes(U32x4 v) { return std::bit_cast<U16x8>(v); }
inline U32x4 Pixels(U16x8 v) { return std::bit_cast<U32x4>(v); }
inline U16x8 Div255x8(U16x8 t) { return (t + 1 + (t >> 8)) >> 8; }
inline U32x4 Load4(const Uint32* p) {
    U32x4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store4(Uint32* p, U32x4 v) { std::memcpy(p, &v, sizeof v); }

// One colour (premultiplied blue/red and green lanes, as FillBlend makes them) over n pixels.
void BlendSolidRow(Uint32* row, int n, Uint32 prb, Uint32 pg, Uint32 ia) {
    const U32x4 low = Splat(0x00ff00ffu), opaque = Splat(0xff000000u);
    const U16x8 vrb = Lanes(Splat(prb)), vg = Lanes(Splat(pg)), via = Lanes(Splat(ia | (ia << 16)));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const U32x4 d = Load4(row + x);
        const U16x8 rb = Div255x8(vrb + Lanes(d & low) * via);
        const U16x8 g = Div255x8(vg + Lanes((d >> 8) & low) * via);
        Store4(row + x, Pixels(rb) | (Pixels(g) << 8) | opaque);
    }
    for (; x < n; ++x) {
        const Uint32 d = row[x];
        row[x] =
            0xff000000u | Div255Lanes(prb + (d & 0x00ff00ffu) * ia) | (Div255Lanes(pg + ((d >> 8) & 0xffu) * ia) << 8);
    }
}

// Straight-alpha pixels src, each multiplied by the colour (bytes) when modulate, over n
// destination pixels: BlendPixel's result, four at a time.
void BlendRow(Uint32* row, const Uint32* src, int n, bool modulate, Uint32 cr, Uint32 cg, Uint32 cb, Uint32 ca) {
    const U32x4 low = Splat(0x00ff00ffu), opaque = Splat(0xff000000u);
    const U16x8 full = Lanes(Splat(0x00ff00ffu));
    const U16x8 kRB = Lanes(Splat(cb | (cr << 16))), kGA = Lanes(Splat(cg | (ca << 16)));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        // Four clear texels leave the row as it is; four solid ones unfaded cover it.
        std::uint64_t halves[2];
        std::memcpy(halves, src + x, sizeof halves);
        constexpr std::uint64_t AlphaBytes = 0xff000000ff000000ull;
        if (((halves[0] | halves[1]) & AlphaBytes) == 0) continue;
        if (!modulate && (halves[0] & halves[1] & AlphaBytes) == AlphaBytes) {
            std::memcpy(row + x, halves, sizeof halves);
            continue;
        }
        const U32x4 s = Load4(src + x);
        U16x8 sRB = Lanes(s & low), sGA = Lanes((s >> 8) & low);
        if (modulate) {
            sRB = Div255x8(sRB * kRB);
            sGA = Div255x8(sGA * kGA);
        }
        const U32x4 a32 = Pixels(sGA) >> 16;
        const U16x8 a = Lanes(a32 | (a32 << 16)), ia = full - a;
        const U32x4 d = Load4(row + x);
        const U16x8 rb = Div255x8(sRB * a + Lanes(d & low) * ia);
        const U16x8 g = Div255x8(sGA * a + Lanes((d >> 8) & low) * ia);
        Store4(row + x, Pixels(rb) | (Pixels(g) << 8) | opaque);
    }
    for (; x < n; ++x) {
        Uint32 sp = src[x];
        if (modulate) {
            const Uint32 a = Div255((sp >> 24) * ca);
            if (a == 0) continue;
            sp = (a << 24) | (Div255(((sp >> 16) & 255) * cr) << 16) | (Div255(((sp >> 8) & 255) * cg) << 8) |
                 Div255((sp & 255) * cb);
        }
        BlendPixel(row[x], sp);
    }
}

// n pixels of one colour, four to a store.
inline void FillRow(Uint32* out, Uint32 colour, int n) {
    const U32x4 four = Splat(colour);
    int i = 0;
    for (; i + 4 <= n; i += 4) Store4(out + i, four);
    for (; i < n; ++i) out[i] = colour;
}

// out[i] = row[columns[i]] for n pixels, four texels to a store.
inline void GatherRow(Uint32* out, const Uint32* row, const int* columns, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        Store4(out + i, U32x4{row[columns[i]], row[columns[i + 1]], row[columns[i + 2]], row[columns[i + 3]]});
    for (; i < n; ++i) out[i] = row[columns[i]];
}

// The pixels of an enlarged row fall in runs reading consecutive texels: run r covers
// pixels starts[r] up to starts[r + 1] (the last start is n), each copied four at a time.
// A run's last four may reach up to three pixels into the next runs, which then write their
// own over them: no pixel-by-pixel tail, as long as neither the pixels written nor the texels
// read go past the row's ends (n pixels, rowWidth texels).
inline void CopyRuns(Uint32* out, const Uint32* row, int rowWidth, const int* columns, const int* starts, int runs) {
    const int n = starts[runs];
    for (int r = 0; r < runs; ++r) {
        const int a = starts[r], b = starts[r + 1];
        const Uint32* s = row + columns[a];
        int i = a;
        if (b + 3 <= n && columns[b - 1] + 3 < rowWidth) {
            for (; i < b; i += 4) Store4(out + i, Load4(s + (i - a)));
            continue;
        }
        for (; i + 4 <= b; i += 4) Store4(out + i, Load4(s + (i - a)));
        for (; i < b; ++i) out[i] = s[i - a];
    }
}

// Scratch rows reused from draw to draw: the texel columns of a row, where their runs of
// consecutive texels start, and the texels gathered.
struct Scratch {
    std::vector<int> columns, runs;
    std::vector<Uint32> texels;
};
Scratch& Rows() {
    static thread_local Scratch s;
    return s;
}

// vmin <= a*x + c < vmax narrows [lo, hi), x a pixel's left edge (centres are folded into c).
// Inlined: it runs for every row of every draw.
__attribute__((always_inline)) inline void Narrow(float& lo, float& hi, float a, float c, float vmin, float vmax) {
    if (std::fabs(a) < 1e-9f) {
        if (c < vmin || c >= vmax) hi = lo - 1;
        return;
    }
    float e0 = (vmin - c) / a, e1 = (vmax - c) / a;
    if (e0 > e1) std::swap(e0, e1);
    lo = std::max(lo, std::ceil(e0 - 1e-4f));
    hi = std::min(hi, std::ceil(e1 - 1e-4f));
}

// Where a picture drawn through an affine map lands: destination pixel (px, py), SDL space,
// -> texel (tx, ty) from the picture's top-left, tx = ax*px + bx*py + cx, ty = ay*px + by*py + cy,
// and the destination box it can touch.
struct Mapping {
    float ax = 0, bx = 0, cx = 0, ay = 0, by = 0, cy = 0;
    float tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;  // the uv part, in texels
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;        // destination box, end exclusive
    int itx0 = 0, itx1 = 0, ity0 = 0, ity1 = 0;
    bool fixedColumns = false;  // unturned: every row reads the same picture columns
    float fixedLo = 0, fixedHi = 0;

    // The map of the uv part of a w x h picture over rectangle l under m (local -> screen,
    // y up) into a destination of height H, clipped; false when nothing can be drawn.
    bool Make(int H, const ClipBox& clip, int w, int h, const Affine2D& m, Rect l, Rect uv) {
        const Affine2D inv = m.Inverse();
        const float sw = static_cast<float>(w), sh = static_cast<float>(h);
        const float ku = uv.w * sw / l.w, kv = uv.h * sh / l.h;
        // texel x = (uv.x + (lx - l.x) / l.w * uv.w) * sw ; texel y = (1 - uv.y - (ly - l.y) / l.h * uv.h) * sh
        // with (lx, ly) = inv * (px + 0.5, H - py - 0.5)
        ax = inv.a * ku;
        bx = -inv.c * ku;
        cx = (inv.a * 0.5f + inv.c * (H - 0.5f) + inv.tx - l.x) * ku + uv.x * sw;
        ay = -inv.b * kv;
        by = inv.d * kv;
        cy = (1 - uv.y) * sh - (inv.b * 0.5f + inv.d * (H - 0.5f) + inv.ty - l.y) * kv;
        tx0 = uv.x * sw;
        tx1 = (uv.x + uv.w) * sw;
        ty0 = (1 - uv.y - uv.h) * sh;
        ty1 = (1 - uv.y) * sh;
        const Rect b = Painter::BoundsOf(m, l);
        x0 = std::max(clip.x0, static_cast<int>(std::floor(b.x)));
        x1 = std::min(clip.x1, static_cast<int>(std::ceil(b.x + b.w)));
        y0 = std::max(clip.y0, static_cast<int>(std::floor(H - (b.y + b.h))));
        y1 = std::min(clip.y1, static_cast<int>(std::ceil(H - b.y)));
        if (x0 >= x1 || y0 >= y1) return false;
        itx0 = std::max(0, static_cast<int>(std::floor(tx0 + 1e-4f)));
        itx1 = std::min(w, static_cast<int>(std::ceil(tx1 - 1e-4f)));
        ity0 = std::max(0, static_cast<int>(std::floor(ty0 + 1e-4f)));
        ity1 = std::min(h, static_cast<int>(std::ceil(ty1 - 1e-4f)));
        if (itx0 >= itx1 || ity0 >= ity1) return false;
        // Unturned, the span of columns is found once for all rows.
        fixedColumns = bx == 0.f;
        fixedLo = static_cast<float>(x0);
        fixedHi = static_cast<float>(x1);
        if (fixedColumns) Narrow(fixedLo, fixedHi, ax, cx, tx0, tx1);
        return true;
    }
    // The pixels [xs, xe) of row py whose texels fall inside the uv part; false when none.
    // Inlined for the same reason as Narrow.
    __attribute__((always_inline)) bool Span(int py, int& xs, int& xe) const {
        float lo = fixedLo, hi = fixedHi;
        if (!fixedColumns) Narrow(lo, hi, ax, bx * py + cx, tx0, tx1);
        Narrow(lo, hi, ay, by * py + cy, ty0, ty1);
        if (lo >= hi) return false;
        xs = static_cast<int>(lo);
        xe = static_cast<int>(hi);
        return true;
    }
    // The rows [r0, r1) of box in which the draw reaches from edge to edge of box: the first
    // such run of rows (an unturned draw has no other); empty when there is none.
    void FullRows(const ClipBox& box, int& r0, int& r1) const {
        r0 = r1 = 0;
        for (int py = std::max(y0, box.y0), end = std::min(y1, box.y1); py < end; ++py) {
            int xs = 0, xe = 0;
            if (Span(py, xs, xe) && xs <= box.x0 && xe >= box.x1) {
                if (r1 == 0) r0 = py;
                r1 = py + 1;
            } else if (r1 != 0) {
                break;
            }
        }
    }
};

// Copies the uv part of src through the affine map m (local -> screen, y up) of rectangle l,
// modulated by colour (bytes), nearest sampling, clipped. opaque: every pixel of src is.
void BlitAffine(SDL_Surface* dst, const ClipBox& clip, SDL_Surface* src, bool opaque, const Affine2D& m, Rect l,
                Rect uv, Uint32 cr, Uint32 cg, Uint32 cb, Uint32 ca) {
    Mapping mp;
    if (!mp.Make(dst->h, clip, src->w, src->h, m, l, uv)) return;
    const float ax = mp.ax, bx = mp.bx, cx = mp.cx, ay = mp.ay, by = mp.by, cy = mp.cy;
    const int itx0 = mp.itx0, itx1 = mp.itx1, ity0 = mp.ity0, ity1 = mp.ity1;
    bool modulate = cr != 255 || cg != 255 || cb != 255 || ca != 255;
    const auto* spx = static_cast<const Uint8*>(src->pixels);
    int spitch = src->pitch;
    // A one-pixel picture (a plain block) is one colour: modulated once, then filled.
    Uint32 solid = 0;
    const bool bSolid = src->w == 1 && src->h == 1;
    if (bSolid) {
        solid = *reinterpret_cast<const Uint32*>(spx);
        if (modulate) {
            const Uint32 a = Div255((solid >> 24) * ca);
            solid = a == 0 ? 0
                           : (a << 24) | (Div255(((solid >> 16) & 255) * cr) << 16) |
                                 (Div255(((solid >> 8) & 255) * cg) << 8) | Div255((solid & 255) * cb);
            modulate = false;
        }
        if ((solid >> 24) == 0) return;
        opaque = (solid >> 24) == 255;
        spx = reinterpret_cast<const Uint8*>(&solid);
    }
    const Uint32 sa = solid >> 24, sia = 255 - sa;
    const Uint32 srb = ((solid >> 16) & 255) * sa << 16 | (solid & 255) * sa, sg = ((solid >> 8) & 255) * sa;
    // Rows that read a single picture row (the picture is not turned) share their texel
    // columns while their span and start stay; an opaque row that reads the same picture row
    // as the row above is that row again.
    Scratch& scratch = Rows();
    int tableStart = 0, tableEnd = -1;
    std::int64_t tableU = 0, tableDu = 0;
    int lastTy = -1, lastPy = -1;
    int fillPy = -1, fillXs = 0, fillN = 0;
    for (int py = mp.y0; py < mp.y1; ++py) {
        // The span of this row whose texels fall inside the picture part.
        int xs = 0, xe = 0;
        if (!mp.Span(py, xs, xe)) continue;
        // 16.16 fixed-point walk along the row.
        float fx = ax * xs + bx * py + cx, fy = ay * xs + by * py + cy;
        auto u = static_cast<std::int64_t>(fx * 65536.0f), v = static_cast<std::int64_t>(fy * 65536.0f);
        auto du = static_cast<std::int64_t>(ax * 65536.0f), dv = static_cast<std::int64_t>(ay * 65536.0f);
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + py * dst->pitch);
        const int n = xe - xs;
        if (bSolid) {
            if (opaque) {
                // A row like the one above is copied from it: wider stores than a fill's.
                if (fillPy >= 0 && xs == fillXs && n == fillN)
                    std::memcpy(
                        row + xs,
                        reinterpret_cast<const Uint32*>(static_cast<Uint8*>(dst->pixels) + fillPy * dst->pitch) + xs,
                        static_cast<std::size_t>(n) * 4);
                else
                    FillRow(row + xs, solid, n);
                fillPy = py;
                fillXs = xs;
                fillN = n;
            } else
                BlendSolidRow(row + xs, n, srb, sg, sia);
            continue;
        }
        if (dv == 0) {
            // The row reads one row of the picture (the common unturned case): found once.
            const int ty = std::clamp(static_cast<int>(v >> 16), ity0, ity1 - 1);
            const auto* srow = reinterpret_cast<const Uint32*>(spx + ty * spitch);
            auto& columns = scratch.columns;
            const bool sameColumns = xs == tableStart && xe == tableEnd && u == tableU && du == tableDu;
            if (!sameColumns) {
                if (static_cast<int>(columns.size()) < n) columns.resize(static_cast<std::size_t>(n));
                std::int64_t w = u;
                for (int i = 0; i < n; ++i, w += du) columns[i] = std::clamp(static_cast<int>(w >> 16), itx0, itx1 - 1);
                auto& runs = scratch.runs;
                runs.clear();
                if (du > 0 && du < 65536) {
                    for (int i = 0; i < n; ++i)
                        if (i == 0 || columns[i] != columns[i - 1] + 1) runs.push_back(i);
                    runs.push_back(n);
                    // Short runs are no faster copied than gathered.
                    if (static_cast<int>(runs.size()) * 8 > n) runs.clear();
                }
                tableStart = xs;
                tableEnd = xe;
                tableU = u;
                tableDu = du;
                lastTy = -1;
            }
            if (opaque && !modulate) {
                if (ty == lastTy && lastPy >= 0) {  // enlarged: this row repeats the last
                    const auto* above =
                        reinterpret_cast<const Uint32*>(static_cast<Uint8*>(dst->pixels) + lastPy * dst->pitch);
                    std::memcpy(row + xs, above + xs, static_cast<std::size_t>(n) * 4);
                } else if (du == 65536 && columns[n - 1] - columns[0] == n - 1) {
                    std::memcpy(row + xs, srow + columns[0], static_cast<std::size_t>(n) * 4);  // one to one
                } else if (!scratch.runs.empty()) {
                    CopyRuns(row + xs, srow, src->w, columns.data(), scratch.runs.data(),
                             static_cast<int>(scratch.runs.size()) - 1);
                } else {
                    GatherRow(row + xs, srow, columns.data(), n);
                }
                lastTy = ty;
                lastPy = py;
                continue;
            }
            auto& texels = scratch.texels;
            if (static_cast<int>(texels.size()) < n) texels.resize(static_cast<std::size_t>(n));
            GatherRow(texels.data(), srow, columns.data(), n);
            BlendRow(row + xs, texels.data(), n, modulate, cr, cg, cb, ca);
            continue;
        }
        // A turned picture: the row's texels are gathered along its slant, then laid down as
        // an unturned row's are.
        auto& texels = scratch.texels;
        if (static_cast<int>(texels.size()) < n) texels.resize(static_cast<std::size_t>(n));
        Uint32* t = opaque && !modulate ? row + xs : texels.data();
        // The walk is a straight line: when both its ends fall inside the picture part, so
        // does every step between them and nothing needs clamping.
        const std::int64_t uEnd = u + du * (n - 1), vEnd = v + dv * (n - 1);
        auto inside = [](std::int64_t w, int lo, int hi) { return (w >> 16) >= lo && (w >> 16) < hi; };
        if (inside(u, itx0, itx1) && inside(uEnd, itx0, itx1) && inside(v, ity0, ity1) && inside(vEnd, ity0, ity1) &&
            itx1 < 32768 && ity1 < 32768) {
            // Inside a picture under 32768 texels a side the 16.16 walk fits 32 bits.
            auto u32 = static_cast<std::int32_t>(u), v32 = static_cast<std::int32_t>(v);
            const auto du32 = static_cast<std::int32_t>(du), dv32 = static_cast<std::int32_t>(dv);
            // Four steps at a time: the texels' places found together, then fetched.
            const auto* texel = reinterpret_cast<const Uint32*>(spx);
            const std::int32_t stride = spitch / 4;
            I32x4 us{u32, u32 + du32, u32 + 2 * du32, u32 + 3 * du32};
            I32x4 vs{v32, v32 + dv32, v32 + 2 * dv32, v32 + 3 * dv32};
            const I32x4 du4 = I32x4{1, 1, 1, 1} * (4 * du32), dv4 = I32x4{1, 1, 1, 1} * (4 * dv32);
            int i = 0;
            for (; i + 4 <= n; i += 4, us += du4, vs += dv4) {
                const I32x4 at = (vs >> 16) * stride + (us >> 16);
                Store4(t + i, U32x4{texel[at[0]], texel[at[1]], texel[at[2]], texel[at[3]]});
            }
            for (u32 += i * du32, v32 += i * dv32; i < n; ++i, u32 += du32, v32 += dv32)
                t[i] = texel[(v32 >> 16) * stride + (u32 >> 16)];
        } else {
            for (int i = 0; i < n; ++i, u += du, v += dv) {
                const int tx = std::clamp(static_cast<int>(u >> 16), itx0, itx1 - 1);
                const int ty = std::clamp(static_cast<int>(v >> 16), ity0, ity1 - 1);
                t[i] = reinterpret_cast<const Uint32*>(spx + ty * spitch)[tx];
            }
        }
        if (t != row + xs) BlendRow(row + xs, texels.data(), n, modulate, cr, cg, cb, ca);
    }
}

// An opaque box [x0, x1) x [y0, y1) of one colour: its first row filled, the others copied
// from the row above (wider stores than a fill's).
void FillBox(SDL_Surface* dst, int x0, int y0, int x1, int y1, Uint32 colour) {
    auto* first = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y0 * dst->pitch) + x0;
    const auto n = static_cast<std::size_t>(x1 - x0);
    FillRow(first, colour, x1 - x0);
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch) + x0,
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (y - 1) * dst->pitch) + x0, n * 4);
}

void FillBlend(SDL_Surface* dst, const ClipBox& clip, Rect r, Uint32 cr, Uint32 cg, Uint32 cb, Uint32 ca) {
    int H = dst->h;
    int x0 = std::max(clip.x0, static_cast<int>(std::lround(r.x)));
    int x1 = std::min(clip.x1, static_cast<int>(std::lround(r.x + r.w)));
    int y0 = std::max(clip.y0, static_cast<int>(std::lround(H - (r.y + r.h))));
    int y1 = std::min(clip.y1, static_cast<int>(std::lround(H - r.y)));
    if (x0 >= x1 || y0 >= y1 || ca == 0) return;
    Uint32 ia = 255 - ca, prb = ((cr * ca) << 16) | (cb * ca), pg = cg * ca;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        BlendSolidRow(row + x0, x1 - x0, prb, pg, ia);
    }
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer, int width, int height, int generation, TextTextureCache* texts,
                 SDL_Surface* target, bool fitPictures)
    : renderer_(renderer),
      width_(width),
      height_(height),
      generation_(generation),
      texts_(texts),
      target_(target),
      fitPictures_(fitPictures) {
    // A window's own pixels are XRGB: the same layout, the top byte unread.
    if (target_ &&
        ((target_->format->format != SDL_PIXELFORMAT_ARGB8888 && target_->format->format != SDL_PIXELFORMAT_RGB888) ||
         target_->w != width || target_->h != height))
        target_ = nullptr;
    if (!target_) fitPictures_ = true;
    if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RendererInfo info{};
    holdsCopies_ =
        !target_ && renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
}

void Painter::Counted(Rect b) {
    ++stats.drawCalls;
    const Rect shown = Intersect(b, CurrentClip());
    stats.drawnArea += shown.w * shown.h;
}

void Painter::Flush() {
    if (sdlPending_ && renderer_) SDL_RenderFlush(renderer_);
    sdlPending_ = false;
}

namespace {
// How many times a picture of texW x texH texels can be halved and still hold at least one
// texel per screen pixel where the uv part of it covers local under m.
int LevelFor(int texW, int texH, const Affine2D& m, Rect local, Rect uv) {
    const Vec2 ex = m.ApplyVector({local.w, 0}), ey = m.ApplyVector({0, local.h});
    const float sx = std::sqrt(ex.x * ex.x + ex.y * ex.y), sy = std::sqrt(ey.x * ey.x + ey.y * ey.y);
    if (sx < 1e-3f || sy < 1e-3f) return 0;
    const float k = std::min(std::fabs(uv.w) * texW / sx, std::fabs(uv.h) * texH / sy);
    int level = 0;
    for (float f = k; f >= 2.f && level < 16; f *= 0.5f) ++level;
    return level;
}
}  // namespace

void Painter::Picture(SizedTextures& textures, const std::function<SDL_Surface*()>& source, const Affine2D& m,
                      Rect local, Rect uv, Color color) {
    if (color.a <= 0.f) return;
    if (!Visible(BoundsOf(m, local))) {
        ++stats.culled;
        return;
    }
    if (target_) {
        SDL_Surface* pixels = source();
        if (!pixels) return;
        Flush();
        Rect c = CurrentClip();
        ClipBox box{std::max(0, static_cast<int>(std::floor(c.x))),
                    std::max(0, static_cast<int>(std::floor(height_ - (c.y + c.h)))),
                    std::min(width_, static_cast<int>(std::ceil(c.x + c.w))),
                    std::min(height_, static_cast<int>(std::ceil(height_ - c.y)))};
        SDL_Color k = ToSdl(color);
        const bool opaque = textures.Opaque(pixels);
        const bool unturned = std::fabs(m.b) <= 1e-6f && std::fabs(m.c) <= 1e-6f;
        const bool covers = k.a == 255 && opaque && CoversScreen(m, local);
        LayGround(covers);
        // Drawn at half its size or less, it is read from a copy of about its drawn size: fewer
        // texels to fetch, nearly in order, and no shimmer from skipped ones.
        if (SDL_Surface* level = textures.Pixels(source, LevelFor(pixels->w, pixels->h, m, local, uv))) pixels = level;
        int hiddenFrom = 0, hiddenTo = 0;
        if (held_.pixels && k.a == 255 && opaque && unturned) {
            // Every pixel of an opaque picture's span is written: the held rows it spans from
            // edge to edge need not be.
            Mapping mp;
            if (mp.Make(height_, box, pixels->w, pixels->h, m, local, uv))
                mp.FullRows({held_.x0, held_.y0, held_.x1, held_.y1}, hiddenFrom, hiddenTo);
        }
        LayHeld(hiddenFrom, hiddenTo);
        if (covers) {
            ++pixels->refcount;
            held_ = {pixels, m, local, uv, k.r, k.g, k.b, box.x0, box.y0, box.x1, box.y1};
        } else {
            BlitAffine(target_, box, pixels, opaque, m, local, uv, k.r, k.g, k.b, k.a);
        }
        Counted(BoundsOf(m, local));
        return;
    }
    // The level is chosen by the picture's own texels; before anything is made of it, that
    // takes its pixels.
    int texW = 0, texH = 0;
    if (textures.levels.empty()) {
        SDL_Surface* pixels = source();
        if (!pixels) return;
        texW = pixels->w;
        texH = pixels->h;
    } else {
        texW = textures.levels.front().width;
        texH = textures.levels.front().height;
    }
    const SizedTextures::Pick pick = textures.Get(source, renderer_, generation_, LevelFor(texW, texH, m, local, uv));
    if (!pick.texture) return;
    // uv of the picture -> uv of its texture (both from the lower-left corner).
    const float kw = static_cast<float>(pick.part.w) / pick.width, kh = static_cast<float>(pick.part.h) / pick.height;
    Rect tuv{static_cast<float>(pick.part.x) / pick.width + uv.x * kw,
             1.f - static_cast<float>(pick.part.y + pick.part.h) / pick.height + uv.y * kh, uv.w * kw, uv.h * kh};
    const bool solid = pick.opaque && ToSdl(color).a == 255;
    const bool covers = solid && CoversScreen(m, local);
    LayGround(covers);
    if (covers && holdsCopies_) {
        LayHeld();
        heldCopy_ = {pick.texture, &textures, pick.width, pick.height, m, local, tuv, color};
        Counted(BoundsOf(m, local));
        return;
    }
    if (heldCopy_.texture && Visible(BoundsOf(m, local))) {
        int from = 0, to = 0;
        if (solid) CopyHides(m, local, from, to);
        LayHeld(from, to);
    }
    Quad(pick.texture, pick.width, pick.height, pick.opaque, m, local, tuv, color);
}

void Painter::CopyHides(const Affine2D& m, Rect l, int& from, int& to) const {
    from = to = 0;
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f) return;
    // The pixels CopyAxisAligned fills, inside the clip.
    const float xa = m.a * l.x + m.tx, xb = m.a * (l.x + l.w) + m.tx;
    const float ya = m.d * l.y + m.ty, yb = m.d * (l.y + l.h) + m.ty;
    const auto x0 = std::lround(std::min(xa, xb)), x1 = std::lround(std::max(xa, xb));
    const auto top = std::lround(height_ - std::max(ya, yb)), bottom = std::lround(height_ - std::min(ya, yb));
    const Rect c = CurrentClip();
    if (x0 > 0 || x1 < width_ || c.x > 0 || c.x + c.w < width_) return;
    // A row spare at each end, whatever way the driver rounds.
    from = static_cast<int>(std::max<long>(top, static_cast<long>(std::ceil(height_ - (c.y + c.h))))) + 1;
    to = static_cast<int>(std::min<long>(bottom, static_cast<long>(std::floor(height_ - c.y)))) - 1;
    if (from >= to) from = to = 0;
}

void Painter::LayHeldBefore(const SpritePixels& remade) {
    if (!heldCopy_.texture) return;
    bool owned = heldCopy_.owner == &remade.baseTextures || heldCopy_.owner == &remade.maskTextures;
    for (const auto& t : remade.tinted) owned = owned || heldCopy_.owner == &t.textures;
    if (owned) LayHeld();
}

void Painter::LayHeld(int hiddenFrom, int hiddenTo) {
    if (heldCopy_.texture) {
        const HeldCopy h = heldCopy_;
        heldCopy_ = {};
        // Above the hidden rows, then below them, each through a clip rectangle of its rows (the
        // whole screen, as when it was held): the same copy, its pixels sampled as they would
        // be whole.
        const int bands[2][2] = {{0, hiddenTo > hiddenFrom ? std::min(height_, hiddenFrom) : height_},
                                 {hiddenTo > hiddenFrom ? std::max(0, hiddenTo) : height_, height_}};
        for (const auto& band : bands) {
            if (band[0] >= band[1]) continue;
            const SDL_Rect rows{0, band[0], width_, band[1] - band[0]};
            SDL_RenderSetClipRect(renderer_, &rows);
            CopyAxisAligned(h.texture, h.texW, h.texH, true, h.m, h.local, h.uv, h.color, false);
        }
        ApplyClip();
    }
    if (!held_.pixels) return;
    Held h = held_;
    held_ = {};
    // Above the hidden rows, then below them.
    const ClipBox parts[2] = {{h.x0, h.y0, h.x1, hiddenTo > hiddenFrom ? std::min(h.y1, hiddenFrom) : h.y1},
                              {h.x0, hiddenTo > hiddenFrom ? std::max(h.y0, hiddenTo) : h.y1, h.x1, h.y1}};
    for (const ClipBox& part : parts)
        if (part.y0 < part.y1) BlitAffine(target_, part, h.pixels, true, h.m, h.local, h.uv, h.r, h.g, h.b, 255);
    SDL_FreeSurface(h.pixels);
}

void Painter::Clear(Color c) {
    ground_ = c;
    groundPending_ = true;
}

void Painter::LayGround(bool covered) {
    if (!groundPending_) return;
    groundPending_ = false;
    if (covered) return;
    const Color c = ground_;
    if (target_) {
        Flush();
        SDL_FillRect(target_, nullptr, SDL_MapRGBA(target_->format, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255));
        Counted({0, 0, static_cast<float>(width_), static_cast<float>(height_)});
        return;
    }
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    SDL_RenderClear(renderer_);
    sdlPending_ = true;
    Counted({0, 0, static_cast<float>(width_), static_cast<float>(height_)});
}

bool Painter::CoversScreen(const Affine2D& m, Rect l) const {
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f) return false;
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    const Rect b = BoundsOf(m, l), c = CurrentClip();
    return b.x <= 0 && b.y <= 0 && b.x + b.w >= w && b.y + b.h >= h && c.x <= 0 && c.y <= 0 && c.x + c.w >= w &&
           c.y + c.h >= h;
}

void Painter::FillScreenRect(Rect r, Color c) {
    LayGround(ToSdl(c).a == 255 && CoversScreen({}, r));
    if (target_) {
        Flush();
        Rect clip = CurrentClip();
        ClipBox box{std::max(0, static_cast<int>(std::floor(clip.x))),
                    std::max(0, static_cast<int>(std::floor(height_ - (clip.y + clip.h)))),
                    std::min(width_, static_cast<int>(std::ceil(clip.x + clip.w))),
                    std::min(height_, static_cast<int>(std::ceil(height_ - clip.y)))};
        SDL_Color k = ToSdl(c);
        if (k.a == 255) {
            int x0 = std::max(box.x0, static_cast<int>(std::lround(r.x))),
                x1 = std::min(box.x1, static_cast<int>(std::lround(r.x + r.w)));
            int y0 = std::max(box.y0, static_cast<int>(std::lround(height_ - (r.y + r.h)))),
                y1 = std::min(box.y1, static_cast<int>(std::lround(height_ - r.y)));
            const bool any = x0 < x1 && y0 < y1;
            if (any && x0 <= held_.x0 && x1 >= held_.x1)
                LayHeld(std::max(y0, held_.y0), std::min(y1, held_.y1));
            else
                LayHeld();
            if (any) FillBox(target_, x0, y0, x1, y1, SDL_MapRGBA(target_->format, k.r, k.g, k.b, 255));
        } else {
            LayHeld();
            FillBlend(target_, box, r, k.r, k.g, k.b, k.a);
        }
        Counted(r);
        return;
    }
    if (heldCopy_.texture) {
        // The rows whose pixel centres an opaque fill across the whole screen surely covers.
        const Rect shown = Intersect(r, CurrentClip());
        const float top = height_ - (shown.y + shown.h), bottom = height_ - shown.y;
        const int from = static_cast<int>(std::ceil(top)) + 1, to = static_cast<int>(std::floor(bottom)) - 1;
        if (ToSdl(c).a == 255 && shown.x <= 0 && shown.x + shown.w >= width_ && from < to)
            LayHeld(from, to);
        else
            LayHeld();
    }
    SDL_SetRenderDrawBlendMode(renderer_, c.a >= 1.f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_FRect fr{r.x, height_ - (r.y + r.h), r.w, r.h};
    sdlPending_ = true;
    SDL_RenderFillRectF(renderer_, &fr);
    Counted(r);
}

Rect Painter::BoundsOf(const Affine2D& m, Rect l) {
    Vec2 p[4] = {m.Apply({l.x, l.y}), m.Apply({l.x + l.w, l.y}), m.Apply({l.x + l.w, l.y + l.h}),
                 m.Apply({l.x, l.y + l.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Painter::CurrentClip() const {
    return clips_.empty() ? Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)} : clips_.back();
}

bool Painter::Visible(Rect b) const {
    Rect c = CurrentClip();
    return b.x < c.x + c.w && b.x + b.w > c.x && b.y < c.y + c.h && b.y + b.h > c.y && c.w > 0 && c.h > 0;
}

void Painter::PushClip(Rect screen) {
    clips_.push_back(Intersect(CurrentClip(), screen));
    ApplyClip();
}
void Painter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}
void Painter::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    Rect c = clips_.back();
    // SDL reads an empty clip rectangle as "no clipping": keep one pixel off-screen instead.
    int x0 = static_cast<int>(std::floor(c.x)), x1 = static_cast<int>(std::ceil(c.x + c.w));
    int yTop = static_cast<int>(std::floor(height_ - (c.y + c.h))),
        yBottom = static_cast<int>(std::ceil(height_ - c.y));
    SDL_Rect r{x0, yTop, std::max(0, x1 - x0), std::max(0, yBottom - yTop)};
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool Painter::CopyAxisAligned(void* texture, int texW, int texH, bool opaque, const Affine2D& m, Rect l, Rect uv,
                              Color color, bool counted) {
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f) return false;
    auto* tex = static_cast<SDL_Texture*>(texture);
    float xa = m.a * l.x + m.tx, xb = m.a * (l.x + l.w) + m.tx;
    float ya = m.d * l.y + m.ty, yb = m.d * (l.y + l.h) + m.ty;
    int flip = SDL_FLIP_NONE;
    if (xa > xb) {
        std::swap(xa, xb);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (ya > yb) {
        std::swap(ya, yb);
        flip |= SDL_FLIP_VERTICAL;
    }
    // Whole pixels keep pictures and texts crisp in the software renderer.
    SDL_Rect dst{static_cast<int>(std::lround(xa)), static_cast<int>(std::lround(height_ - yb)), 0, 0};
    dst.w = static_cast<int>(std::lround(xb)) - dst.x;
    dst.h = static_cast<int>(std::lround(height_ - ya)) - dst.y;
    if (dst.w <= 0 || dst.h <= 0) return true;
    SDL_Rect src{static_cast<int>(std::lround(uv.x * texW)), static_cast<int>(std::lround((1.f - uv.y - uv.h) * texH)),
                 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround((uv.x + uv.w) * texW)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround((1.f - uv.y) * texH)) - src.y);
    SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_SetTextureBlendMode(tex, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    sdlPending_ = true;
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopy(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    if (counted) Counted({xa, ya, xb - xa, yb - ya});
    return true;
}

void Painter::Quad(void* texture, int texW, int texH, bool opaque, const Affine2D& m, Rect l, Rect uv, Color color) {
    if (color.a <= 0.f) return;
    if (!Visible(BoundsOf(m, l))) {
        ++stats.culled;
        return;
    }
    LayGround(false);
    LayHeld();
    if (texture && CopyAxisAligned(texture, texW, texH, opaque, m, l, uv, color)) return;
    SDL_Color c = ToSdl(color);
    Vec2 corners[4] = {{l.x, l.y}, {l.x + l.w, l.y}, {l.x + l.w, l.y + l.h}, {l.x, l.y + l.h}};
    Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.Apply(corners[i]);
        v[i].position = {p.x, height_ - p.y};
        v[i].color = c;
        v[i].tex_coord = {uvs[i].x, 1.f - uvs[i].y};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    auto* tex = static_cast<SDL_Texture*>(texture);
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    sdlPending_ = true;
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
    Counted(BoundsOf(m, l));
}

void Painter::DrawRect(const Affine2D& m, Rect local, Color color) {
    if (color.a <= 0.f) return;
    if (std::fabs(m.b) <= 1e-6f && std::fabs(m.c) <= 1e-6f) {
        Rect b = BoundsOf(m, local);
        if (!Visible(b)) {
            ++stats.culled;
            return;
        }
        FillScreenRect(b, color);
        return;
    }
    Quad(nullptr, 1, 1, false, m, local, {0, 0, 1, 1}, color);
}

void Painter::DrawSprite(const Sprite& sprite, const Affine2D& m, Rect local, Color color, Rect uv, bool mask) {
    auto& px = sprite.Pixels();
    if (!px || color.a <= 0.f) return;
    if (!Visible(BoundsOf(m, local))) {
        ++stats.culled;
        return;
    }
    SpritePixels* p = px.get();
    if (fitPictures_) {
        Rect b = BoundsOf(m, local);
        LayHeldBefore(*p);
        p->FitToScreen(b.w / std::max(uv.w, 1e-3f), b.h / std::max(uv.h, 1e-3f));
    }
    Picture(
        mask ? p->maskTextures : p->baseTextures, [p, mask] { return p->Surface(mask); }, m, local, uv, color);
    // A window keeps the textures; the pixels they were made from go.
    if (!target_) p->KeepTexturesOnly();
}

void Painter::DrawRecolored(const Sprite& sprite, const Affine2D& m, Rect local, Color color, const Material* material,
                            Rect uv) {
    auto& px = sprite.Pixels();
    if (!px || !px->HasMask()) {
        DrawSprite(sprite, m, local, color, uv, false);
        return;
    }
    if (color.a <= 0.f) return;
    if (!Visible(BoundsOf(m, local))) {
        ++stats.culled;
        return;
    }
    // The picture with its mask in this tint, composed once: one draw instead of two.
    if (fitPictures_) {
        Rect b = BoundsOf(m, local);
        LayHeldBefore(*px);
        px->FitToScreen(b.w / std::max(uv.w, 1e-3f), b.h / std::max(uv.h, 1e-3f));
    }
    SDL_Color t = ToSdl(material ? material->Tint().value_or(Color::White()) : Color::White());
    LayHeldBefore(*px);  // a new tint may let an old one go
    auto& composed = px->Composed((Uint32(t.r) << 24) | (Uint32(t.g) << 16) | (Uint32(t.b) << 8) | t.a);
    SpritePixels* p = px.get();
    Picture(
        composed.textures, [p, &composed] { return p->ComposedSurface(composed); }, m, local, uv, color);
    if (!target_) p->KeepTexturesOnly();
}

void Painter::DrawSliced(const Sprite& sprite, const Affine2D& m, Rect l, Color color, const Material* material,
                         float borderScale) {
    const SpriteImport& im = sprite.Import();
    float w = static_cast<float>(sprite.Width()), h = static_cast<float>(sprite.Height());
    if (w <= 0 || h <= 0) return;
    // Borders in local units, shrunk together when the rectangle is smaller than both.
    float bl = im.borderLeft * borderScale, br = im.borderRight * borderScale;
    float bb = im.borderBottom * borderScale, bt = im.borderTop * borderScale;
    if (bl + br > l.w && bl + br > 0) {
        float k = l.w / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > l.h && bb + bt > 0) {
        float k = l.h / (bb + bt);
        bb *= k;
        bt *= k;
    }
    float xs[4] = {l.x, l.x + bl, l.x + l.w - br, l.x + l.w};
    float ys[4] = {l.y, l.y + bb, l.y + l.h - bt, l.y + l.h};
    float us[4] = {0, im.borderLeft / w, 1 - im.borderRight / w, 1};
    float vs[4] = {0, im.borderBottom / h, 1 - im.borderTop / h, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (cell.w <= 0 || cell.h <= 0) continue;
            Rect cuv{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            DrawRecolored(sprite, m, cell, color, material, cuv);
        }
}

void Painter::DrawGeometry(const Sprite* sprite, bool mask, const std::vector<Vertex2D>& vertices,
                           const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) return;
    SDL_Texture* tex = nullptr;
    SDL_Rect part{0, 0, 1, 1};
    float texW = 1, texH = 1;
    if (sprite && sprite->Pixels()) {
        const SizedTextures::Pick pick = sprite->Pixels()->Texture(renderer_, generation_, mask);
        tex = pick.texture;
        part = pick.part;
        texW = static_cast<float>(pick.width);
        texH = static_cast<float>(pick.height);
        if (!target_) sprite->Pixels()->KeepTexturesOnly();
    }
    std::vector<SDL_Vertex> v(vertices.size());
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& s = vertices[i];
        v[i].position = {s.position.x, height_ - s.position.y};
        v[i].color = ToSdl(s.color);
        // The picture's uv (from its lower-left corner) inside its texture (from the top-left).
        v[i].tex_coord = {(part.x + s.uv.x * part.w) / texW, (part.y + (1.f - s.uv.y) * part.h) / texH};
        x0 = std::min(x0, s.position.x);
        x1 = std::max(x1, s.position.x);
        y0 = std::min(y0, s.position.y);
        y1 = std::max(y1, s.position.y);
    }
    if (!Visible({x0, y0, x1 - x0, y1 - y0})) {
        ++stats.culled;
        return;
    }
    LayGround(false);
    LayHeld();
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    sdlPending_ = true;
    SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
    Counted({x0, y0, x1 - x0, y1 - y0});
}

void Painter::DrawText(const std::string& utf8, const TextStyle& style, const Affine2D& m, Rect l, TextAnchor anchor,
                       Color color, bool clipToRect, float pixelsPerTexel) {
    if (utf8.empty() || color.a <= 0.f || !texts_ || pixelsPerTexel <= 0) return;
    if (!Visible(BoundsOf(m, l))) {
        ++stats.culled;
        return;
    }
    const auto& e = texts_->Get(renderer_, utf8, style);
    if (!e.texture) return;
    // The texture is drawn at pixelsPerTexel screen pixels a texel: its local size is its
    // drawn pixel size divided by the local-to-screen scale.
    float scale = std::sqrt(std::fabs(m.Determinant()));
    if (scale <= 1e-6f) return;
    float tw = e.width * pixelsPerTexel / scale, th = e.height * pixelsPerTexel / scale;
    int h = HorizontalOf(anchor), v = VerticalOf(anchor);
    float x = h == 0 ? l.x : h == 1 ? l.x + (l.w - tw) / 2 : l.x + l.w - tw;
    float y = v == 0 ? l.y + l.h - th : v == 1 ? l.y + (l.h - th) / 2 : l.y;
    Rect quad{x, y, tw, th};
    Rect uv{0, 0, 1, 1};
    if (clipToRect && th > l.h) {
        // Keep the part of the block inside the box.
        float top = std::min(quad.y + quad.h, l.y + l.h), bottom = std::max(quad.y, l.y);
        if (top <= bottom) return;
        uv.y = (bottom - quad.y) / th;
        uv.h = (top - bottom) / th;
        quad.y = bottom;
        quad.h = top - bottom;
    }
    Quad(e.texture, e.width, e.height, false, m, quad, uv, color);
}

// ---------------------------------------------------------------- text textures
TextTextureCache::~TextTextureCache() { Clear(); }

void TextTextureCache::Clear() {
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(e.texture));
    entries_.clear();
}

const TextTextureCache::Entry& TextTextureCache::Get(SDL_Renderer* renderer, const std::string& utf8,
                                                     const TextStyle& style) {
    std::string key = fmt::format("{}|{}|{}|{}|{}|{}", style.pixelSize, static_cast<int>(style.style), style.wrapWidth,
                                  style.horizontalAlign, style.lineSpacing, utf8);
    ++clock_;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = clock_;
        return it->second;
    }
    if (entries_.size() >= capacity_) {
        // Drop the older half in one go rather than one entry per new text.
        std::vector<long> uses;
        uses.reserve(entries_.size());
        for (auto& [k, e] : entries_) uses.push_back(e.lastUse);
        std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
        long cut = uses[uses.size() / 2];
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.lastUse <= cut) {
                if (it->second.texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(it->second.texture));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    Entry e;
    e.lastUse = clock_;
    TextLayout layout;
    auto* font = static_cast<TTF_Font*>(Fonts::Font(style.pixelSize, style.style));
    if (font && Fonts::Layout(utf8, style, layout) && layout.width > 0 && layout.height > 0) {
        SDL_Surface* block =
            SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (block) {
            SDL_FillRect(block, nullptr, 0);
            for (std::size_t i = 0; i < layout.lines.size(); ++i) {
                if (layout.lines[i].empty()) continue;
                SDL_Surface* line =
                    TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
                if (!line) continue;
                int w = layout.widths[i];
                int x = style.horizontalAlign == 0   ? 0
                        : style.horizontalAlign == 1 ? (layout.width - w) / 2
                                                     : layout.width - w;
                SDL_Rect dst{x, static_cast<int>(i) * layout.lineHeight, line->w, line->h};
                SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(line, nullptr, block, &dst);
                SDL_FreeSurface(line);
            }
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, block);
            if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            e.texture = t;
            e.width = block->w;
            e.height = block->h;
            SDL_FreeSurface(block);
        }
    }
    return entries_.emplace(std::move(key), e).first->second;
}

}  // namespace Engine
