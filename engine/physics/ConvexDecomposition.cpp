/*
 * Turns an outline into convex counter-clockwise polygons with a capped corner count.
 * DecomposeConvex copies the points to doubles, drops redundant corners and forces
 * counter-clockwise order. A convex outline is then kept or fanned, while a concave one is
 * ear-clipped and its triangles merged again. In between, pieces are lists of indices into one
 * cleaned point array, so shared edges are found by comparing integers. Winding must be settled
 * before clipping and merging, as both read a positive cross product as a left turn.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Outlines are small (a part's silhouette), so plain O(n^2) ear clipping in double precision is
// both fast enough and robust enough.
struct P {
    double x, y;
};
// Twice the signed area of triangle o, a, b, positive when b lies left of the line from o to a:
// (0,0), (1,0), (0,1) gives 1.
double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Tolerances scale with the outline so that tiny and huge shapes are treated alike.
struct Tolerance {
    double lengthSq, cross;
};
// Needs at least one point, because the first one seeds the bounds.
Tolerance TolFor(const std::vector<P>& pts) {
    double minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY;
    for (auto& p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The floor keeps both tolerances above zero when all points coincide.
    double extent = std::max({maxX - minX, maxY - minY, 1e-9});
    // An outline 2 m across gives 4e-14 and 4e-9: corners within 2e-7 m of each other count as
    // repeated.
    return {extent * extent * 1e-14, extent * extent * 1e-9};
}

// Drops repeated corners and corners on a straight line, until none is left.
std::vector<P> Clean(std::vector<P> pts, const Tolerance& tol) {
    bool changed = true;
    // Removing a corner gives its neighbours a new angle, so passes repeat until one removes
    // nothing.
    while (changed && pts.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            std::size_t n = pts.size();
            P prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
            double dx = cur.x - prev.x, dy = cur.y - prev.y;
            bool repeated = dx * dx + dy * dy <= tol.lengthSq;
            bool straight = std::fabs(Cross(prev, cur, next)) <= tol.cross;
            if (repeated || straight) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // Tests the corner that moved into this slot next. At i = 0 the unsigned index
                // wraps and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    if (pts.size() < 3) pts.clear();
    return pts;
}

// Shoelace sum left undivided, so a counter-clockwise unit square gives 2.
double Area2(const std::vector<P>& pts) {
    double a = 0;
    for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
        const P& p = pts[i];
        const P& q = pts[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

// Needs a, b, c counter-clockwise. Points on an edge, or just outside it within eps, count as
// inside, so a corner touching a candidate ear blocks it.
bool InTriangle(P p, P a, P b, P c, double eps) {
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

bool ConvexIndices(const std::vector<P>& pts, const std::vector<int>& poly, double eps) {
    std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Cross(pts[poly[i]], pts[poly[(i + 1) % n]], pts[poly[(i + 2) % n]]) < -eps) return false;
    return true;
}

// Ear clipping of a counter-clockwise simple polygon into triangles (as corner indices).
std::vector<std::vector<int>> Triangulate(const std::vector<P>& pts, double eps) {
    std::vector<int> idx(pts.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    std::vector<std::vector<int>> tris;
    // Each pass cuts off one corner and one triangle, so 5 corners take two passes and end as 3
    // triangles.
    while (idx.size() > 3) {
        std::size_t m = idx.size();
        std::ptrdiff_t ear = -1;
        double bestCross = -1;
        std::ptrdiff_t fallback = -1;
        for (std::size_t k = 0; k < m; ++k) {
            int i0 = idx[(k + m - 1) % m], i1 = idx[k], i2 = idx[(k + 1) % m];
            double c = Cross(pts[i0], pts[i1], pts[i2]);
            // Noted before the rejections below, so blocked corners also compete for the fallback.
            if (c > bestCross) bestCross = c, fallback = static_cast<std::ptrdiff_t>(k);
            // A right-turning or straight corner would give an inverted or flat triangle.
            if (c <= eps) continue;
            bool blocked = false;
            for (int j : idx) {
                if (j == i0 || j == i1 || j == i2) continue;
                if (InTriangle(pts[j], pts[i0], pts[i1], pts[i2], eps)) {
                    blocked = true;
                    break;
                }
            }
            if (!blocked) {
                ear = static_cast<std::ptrdiff_t>(k);
                break;
            }
        }
        // A self-crossing outline can leave no clean ear: clip the most convex corner so the
        // loop still ends.
        if (ear < 0) ear = fallback >= 0 ? fallback : 0;
        std::size_t k = static_cast<std::size_t>(ear);
        tris.push_back({idx[(k + m - 1) % m], idx[k], idx[(k + 1) % m]});
        idx.erase(idx.begin() + ear);
    }
    tris.push_back(idx);
    return tris;
}

// Joins neighbouring pieces while the union stays convex and small enough (Hertel-Mehlhorn).
void MergePieces(const std::vector<P>& pts, std::vector<std::vector<int>>& pieces, int maxVertices, double eps) {
    bool merged = true;
    // The search restarts after each merge, because the joined piece may now fit one that was
    // passed over.
    while (merged) {
        merged = false;
        for (std::size_t a = 0; a < pieces.size() && !merged; ++a) {
            for (std::size_t b = a + 1; b < pieces.size() && !merged; ++b) {
                const auto& A = pieces[a];
                const auto& B = pieces[b];
                // The two corners of the shared edge are counted twice: two triangles join into 3
                // + 3 - 2 = 4 corners.
                if (static_cast<int>(A.size() + B.size()) - 2 > maxVertices) continue;
                for (std::size_t s = 0; s < A.size() && !merged; ++s) {
                    int u = A[s], v = A[(s + 1) % A.size()];
                    for (std::size_t t = 0; t < B.size(); ++t) {
                        // Both pieces run counter-clockwise, so an edge they share runs u to v in
                        // A and v to u in B.
                        if (B[t] != v || B[(t + 1) % B.size()] != u) continue;
                        // A from v round to u, then B's corners strictly between u and v.
                        std::vector<int> joined;
                        // With A = 0,1,2 and B = 0,2,3 the shared edge is u = 2, v = 0; A gives
                        // 0,1,2 and B adds 3.
                        for (std::size_t i = 0; i < A.size(); ++i) joined.push_back(A[(s + 1 + i) % A.size()]);
                        for (std::size_t i = 2; i < B.size(); ++i) joined.push_back(B[(t + i) % B.size()]);
                        if (ConvexIndices(pts, joined, eps)) {
                            pieces[a] = std::move(joined);
                            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(b));
                            merged = true;
                        }
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace

// Sums in double, as large products can nearly cancel. Fewer than three points give 0.
float SignedArea(std::span<const Vec2> polygon) {
    double a = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        Vec2 p = polygon[i], q = polygon[(i + 1) % n];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(a / 2);
}

bool IsConvexCcw(std::span<const Vec2> polygon) {
    std::size_t n = polygon.size();
    if (n < 3) return false;
    // Also rejects outlines lying on one line, which have no right turn and would pass the corner
    // test.
    if (SignedArea(polygon) <= 0) return false;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = polygon[i], b = polygon[(i + 1) % n], c = polygon[(i + 2) % n];
        if (Vec2::Cross(b - a, c - b) < -1e-7f) return false;
    }
    return true;
}

std::vector<std::vector<Vec2>> DecomposeConvex(std::span<const Vec2> outline, int maxVertices) {
    std::vector<std::vector<Vec2>> out;
    // Also keeps the fan's step of maxVertices - 2 at 1 or more, without which its loop would not
    // advance.
    maxVertices = std::max(maxVertices, 3);
    if (outline.size() < 3) return out;
    std::vector<P> pts;
    pts.reserve(outline.size());
    for (Vec2 v : outline) pts.push_back({v.x, v.y});
    Tolerance tol = TolFor(pts);
    pts = Clean(std::move(pts), tol);
    if (pts.size() < 3) return out;
    if (Area2(pts) < 0) std::reverse(pts.begin(), pts.end());
    if (std::fabs(Area2(pts)) <= tol.cross) return out;

    std::vector<std::vector<int>> pieces;
    std::vector<int> all(pts.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    if (ConvexIndices(pts, all, tol.cross)) {
        // A convex outline with too many corners becomes a fan of convex slices around corner 0.
        int n = static_cast<int>(pts.size());
        if (n <= maxVertices) {
            pieces.push_back(all);
        } else {
            // Ten corners with a maximum of 8 step by 6: the slices are 0,1..7 and 0,7,8,9. Corner
            // 7 is in both because the slices share the edge from 0 to 7.
            for (int k = 1; k < n - 1; k += maxVertices - 2) {
                std::vector<int> piece{0};
                for (int i = k; i <= std::min(k + maxVertices - 2, n - 1); ++i) piece.push_back(i);
                pieces.push_back(std::move(piece));
            }
        }
    } else {
        pieces = Triangulate(pts, tol.cross);
        MergePieces(pts, pieces, maxVertices, tol.cross);
    }
    for (auto& piece : pieces) {
        std::vector<Vec2> poly;
        poly.reserve(piece.size());
        // Cleaning removes corners but never moves them, so the way back to float returns the
        // input coordinates exactly.
        for (int i : piece) poly.push_back({static_cast<float>(pts[i].x), static_cast<float>(pts[i].y)});
        out.push_back(std::move(poly));
    }
    return out;
}

}  // namespace Engine
