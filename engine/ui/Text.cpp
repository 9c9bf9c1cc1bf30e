#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <unordered_map>

#include "engine/render/Painter.h"
#include "engine/ui/Canvas.h"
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

namespace {
// Best-fit answers by text, settings and box, for the whole run: a panel made again (every
// scene builds its own) fits its labels without measuring them again.
std::unordered_map<std::string, int>& FitAnswers() {
    static std::unordered_map<std::string, int> answers;
    return answers;
}
}  // namespace

int Text::FittedFontSize(Vec2 rect) const {
    if (!bestFit || text.empty()) return fontSize;
    if (fitText_ == text && fitRect_ == rect && fitFor_ == fontSize) return fitAnswer_;
    const std::string key = fmt::format("{}|{}|{}|{}|{}|{}|{}|{}", fontSize, bestFitMinSize,
                                        static_cast<int>(fontStyle), wrap, lineSpacing, rect.x, rect.y, text);
    auto fits = [&](int size) {
        Vec2 s = Fonts::Measure(text, StyleFor(size, rect.x));
        return s.y <= rect.y + 0.5f && (wrap || s.x <= rect.x + 0.5f);
    };
    int best;
    if (auto it = FitAnswers().find(key); it != FitAnswers().end()) {
        best = it->second;
    } else if (fits(fontSize)) {
        best = fontSize;  // most labels fit as authored: one measure
    } else {
        int lo = std::min(bestFitMinSize, fontSize), hi = fontSize - 1;
        best = lo;
        // Largest size whose layout fits the rectangle (binary search; size grows the block).
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    if (FitAnswers().size() >= 4096) FitAnswers().clear();
    FitAnswers()[key] = best;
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
    // While the scale changes (a panel popping in, a pulse), the text is laid out once at its
    // canvas's own scale and that picture is scaled, rather than laid out anew at every
    // passing size; once steady it is laid out at the scale it is shown, so it rests crisp.
    const bool steady = std::fabs(scale - lastScale_) <= 1e-4f * scale;
    lastScale_ = scale;
    float layoutScale = scale;
    if (!steady)
        if (Canvas* canvas = OwnerCanvas(); canvas && canvas->DrawsOverlay())
            layoutScale = canvas->RootCanvas()->ScaleFactor();
    int px = std::max(1, static_cast<int>(std::lround(size * layoutScale)));
    painter.DrawText(text, StyleFor(px, r.w * layoutScale), m, r, alignment, c, clipVertical, scale / layoutScale);
}

}  // namespace Engine
