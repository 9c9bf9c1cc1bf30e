// Text: a UTF-8 label in DejaVu Sans laid out in its rectangle. fontSize is in canvas units
// and is drawn at the matching pixel size, so text stays sharp at any screen size. Lines
// wrap at the rectangle's width unless wrap is off; clipVertical cuts lines that overflow
// the rectangle; bestFit shrinks the size (down to bestFitMinSize) until the text fits.
// While its scale changes (a pop-in), a label is drawn from its layout at the canvas's scale,
// scaled; at rest it is laid out at the size it is shown. Best-fit answers are kept per
// text and box for the run. Texts do not catch pointers by default (raycastTarget off).
#pragma once
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool clipVertical = false;
    float lineSpacing = 1;
    bool bestFit = false;
    int bestFitMinSize = 10;

    void SetText(std::string t) { text = std::move(t); }
    // Size the text takes, in canvas units (at its font size, wrapped to width when > 0).
    Vec2 PreferredSize(float width = 0) const;
    // The font size drawn for a rectangle of the given size (bestFit applied), canvas units.
    int FittedFontSize(Vec2 rectSize) const;

    void DrawGraphic(Painter& painter, const Affine2D& toScreen, float alpha) override;

private:
    TextStyle StyleFor(int pixelSize, float wrapPixels) const;
    // Last best-fit answer, so a steady label is measured once.
    mutable std::string fitText_;
    mutable Vec2 fitRect_{-1, -1};
    mutable int fitFor_ = -1, fitAnswer_ = 0;
    float lastScale_ = -1;  // the scale of the last drawing
};

}  // namespace Engine
