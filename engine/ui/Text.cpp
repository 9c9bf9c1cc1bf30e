#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

TextStyle Text::StyleFor(int pixelSize, float wrapPixels) const {
    TextStyle s;
    s.pixelSize = std::max(1, pixelSize);
    s.style = fontStyle;
    s.wrapWidth = wrap && wrapPixels > 0 ? std::max(1, static_cast<int>(std::floor(wrapPixels))) : 0;
    s.lineSpacing = lineSpacing;
    s.horizontalAlign = HorizontalOf(alignment);
    return s;
}

Vec2 Text::PreferredSize(float width) const { return Fonts::Measure(text, StyleFor(fontSize, width)); }

int Text::FittedFontSize(Vec2 rect) const {
    if (!bestFit || text.empty()) return fontSize;
    if (fitText_ == text && fitRect_ == rect && fitFor_ == fontSize) return fitAnswer_;
    int lo = std::min(bestFitMinSize, fontSize), hi = fontSize, best = lo;
    // Largest size whose layout fits the rectangle (binary search; size grows the block).
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        Vec2 s = Fonts::Measure(text, StyleFor(mid, rect.x));
        bool fits = s.y <= rect.y + 0.5f && (wrap || s.x <= rect.x + 0.5f);
        if (fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    fitText_ = text;
    fitRect_ = rect;
    fitFor_ = fontSize;
    fitAnswer_ = best;
    return best;
}

void Text::DrawGraphic(Painter& painter, const Affine2D& m, float alpha) {
    if (text.empty()) return;
    Color c = FinalColor(alpha);
    if (c.a <= 0) return;
    Engine::Rect r = rectTransform()->LocalRect();
    float scale = std::sqrt(std::fabs(m.Determinant()));
    if (scale <= 1e-6f) return;
    int size = FittedFontSize({r.w, r.h});
    int px = std::max(1, static_cast<int>(std::lround(size * scale)));
    painter.DrawText(text, StyleFor(px, r.w * scale), m, r, alignment, c, clipVertical);
}

}  // namespace Engine
