/*
 * Measures the children of layout groups and writes their rectangles through RectTransform. Each
 * group enters a shared list when constructed and leaves it when destroyed; LayoutAll takes the
 * active ones from that list and runs LayoutNow on them from the deepest up, so a nested group
 * that fits itself to its contents has its new size before the group around it reads it. LayoutNow
 * gathers the children, sums their extent, resizes its own rectangle if asked, and then places the
 * children against the result.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
// Holds plain pointers and owns none of them. Being a local static, the list is built at its first
// use, so it exists even for a group constructed during static initialisation.
std::vector<LayoutGroup*>& Registry() {
    static std::vector<LayoutGroup*> r;
    return r;
}
int Depth(const GameObject* g) {
    int d = 0;
    for (; g; g = g->Parent()) ++d;
    return d;
}
// Places a child so its top-left corner sits at (x, -y) from the top-left corner of the
// parent, whose rectangle is parentRect. Groups place their children every frame: most are
// where they were.
void Place(RectTransform* rt, const Rect& parentRect, float x, float y, Vec2 size) {
    Vec2 pivot = rt->Pivot();
    // Turns a top-left corner with y downwards into a pivot position with y upwards. Size 100 x 40
    // with pivot (0.5, 0.5) at x = 10, y = 20 gives (60, -40).
    rt->SetInParent(parentRect, {0, 1}, {0, 1}, pivot, {x + pivot.x * size.x, -(y + (1 - pivot.y) * size.y)}, size);
}
}  // namespace

LayoutGroup::LayoutGroup() { Registry().push_back(this); }
LayoutGroup::~LayoutGroup() { std::erase(Registry(), this); }

void LayoutGroup::LayoutAll() {
    // Deepest first; each depth is measured once rather than at every comparison.
    std::vector<std::pair<int, LayoutGroup*>> groups;
    for (LayoutGroup* g : Registry())
        if (g->IsActiveAndEnabled() && !g->gameObject()->IsDestroyed()) groups.emplace_back(Depth(g->gameObject()), g);
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [depth, g] : groups) g->LayoutNow();
}

void LayoutGroup::LayoutNow() {
    auto* self = RectTransform::Of(gameObject());
    std::vector<RectTransform*> kids;
    for (GameObject* ch : gameObject()->Children()) {
        if (!ch->ActiveSelf() || ch->IsDestroyed()) continue;
        auto* rt = ch->GetComponent<RectTransform>();
        if (rt && !rt->ignoreLayout) kids.push_back(rt);
    }
    Vec2 size = self->Size();
    float innerW = size.x - padding.left - padding.right, innerH = size.y - padding.top - padding.bottom;
    int h = HorizontalOf(childAlignment), v = VerticalOf(childAlignment);

    if (kind == Kind::Grid) {
        // One gap is added to the width because the last column has none after it: width 320,
        // cells of 100 and gaps of 10 give 330 / 110 = 3 columns. The minimum of 1 keeps the
        // divisions by cols below valid.
        int cols =
            columns > 0
                ? columns
                : std::max(1, static_cast<int>(std::floor((innerW + gridSpacing.x) / (cellSize.x + gridSpacing.x))));
        // Rounds up, so 7 children in 3 columns take 3 rows.
        int rows = kids.empty() ? 0 : (static_cast<int>(kids.size()) + cols - 1) / cols;
        float usedW = cols * cellSize.x + (cols - 1) * gridSpacing.x;
        float usedH = rows * cellSize.y + std::max(0, rows - 1) * gridSpacing.y;
        if (fitToContents) {
            self->SetSizeWithCurrentAnchors(1, usedH + padding.top + padding.bottom);
            innerH = usedH;
        }
        float x0 = padding.left + (innerW - usedW) * (h / 2.f);
        float y0 = padding.top + std::max(0.f, innerH - usedH) * (v / 2.f);
        const Rect pr = self->LocalRect();
        for (std::size_t i = 0; i < kids.size(); ++i) {
            int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
            Place(kids[i], pr, x0 + c * (cellSize.x + gridSpacing.x), y0 + r * (cellSize.y + gridSpacing.y), cellSize);
        }
        return;
    }

    bool vertical = kind == Kind::Vertical;
    float total = 0;
    for (auto* k : kids) total += vertical ? k->Size().y : k->Size().x;
    total += spacing * std::max(0, static_cast<int>(kids.size()) - 1);
    if (fitToContents) {
        if (vertical) {
            self->SetSizeWithCurrentAnchors(1, total + padding.top + padding.bottom);
            // The room now equals the content, so alignment along the column has nothing left to
            // share out.
            innerH = total;
        } else {
            self->SetSizeWithCurrentAnchors(0, total + padding.left + padding.right);
            innerW = total;
        }
    }
    // Read only after the fit above, since resizing moves the rectangle's edges about its pivot.
    const Rect pr = self->LocalRect();
    float cursor = vertical ? padding.top + std::max(0.f, innerH - total) * (v / 2.f)
                            : padding.left + std::max(0.f, innerW - total) * (h / 2.f);
    for (auto* k : kids) {
        Vec2 s = k->Size();
        if (vertical && controlChildWidth) s.x = innerW;
        if (!vertical && controlChildHeight) s.y = innerH;
        if (vertical && controlChildHeight) s.y = std::max(0.f, s.y);
        float x, y;
        if (vertical) {
            x = padding.left + (innerW - s.x) * (h / 2.f);
            y = cursor;
            cursor += s.y + spacing;
        } else {
            x = cursor;
            y = padding.top + (innerH - s.y) * (v / 2.f);
            cursor += s.x + spacing;
        }
        Place(k, pr, x, y, s);
    }
}

}  // namespace Engine
