// Text: DejaVu Sans (regular and bold) through SDL2_ttf, Latin and Cyrillic alike. Texts
// are UTF-8. Fonts::Layout breaks a text into lines (at newlines, and at spaces to fit a
// width; a word longer than the width is broken between letters) and measures it in pixels,
// without drawing; the painter draws the same layout, so measuring and drawing agree.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold };

struct TextStyle {
    int pixelSize = 24;
    FontStyle style = FontStyle::Normal;
    int wrapWidth = 0;        // pixels; 0 = break only at newlines
    float lineSpacing = 1;    // multiple of the font's line height
    int horizontalAlign = 0;  // 0 left, 1 centre, 2 right (lines within the block)
    bool operator==(const TextStyle&) const = default;
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> widths;  // pixels, per line
    int lineHeight = 0;       // pixels between baselines
    int width = 0, height = 0;
};

class Fonts {
public:
    // The font files (defaults: DejaVu Sans and DejaVu Sans Bold from fonts-dejavu-core).
    static void SetFontFiles(std::string regular, std::string bold);
    // False (with one error logged) when the font cannot be opened.
    static bool Available();
    static bool Layout(const std::string& utf8, const TextStyle& style, TextLayout& out);
    static Vec2 Measure(const std::string& utf8, const TextStyle& style);
    // Closes every open font (they reopen on demand).
    static void CloseAll();

    // Rendering internals: the TTF font for a size and style, or nullptr.
    static void* Font(int pixelSize, FontStyle style);
};

inline int HorizontalOf(TextAnchor a) { return static_cast<int>(a) % 3; }
inline int VerticalOf(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower

}  // namespace Engine
