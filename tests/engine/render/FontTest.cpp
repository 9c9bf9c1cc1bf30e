/*
 * Checks text measuring and line breaking with Latin and Cyrillic text. Wrap widths are taken from
 * Measure itself, so the expected breaks do not depend on exact glyph widths.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Fonts, LatinAndCyrillicMeasureAndWrap) {
    ASSERT_TRUE(Fonts::Available());
    TextStyle s;
    s.pixelSize = 30;
    Vec2 latin = Fonts::Measure("Kordan", s), cyr = Fonts::Measure("Кордан", s);
    EXPECT_GT(latin.x, 60);
    EXPECT_GT(cyr.x, 60);
    EXPECT_GT(latin.y, 25);

    TextLayout l;
    s.wrapWidth = static_cast<int>(Fonts::Measure("Open the box", s).x) + 2;
    ASSERT_TRUE(Fonts::Layout("Open the box now please", s, l));
    EXPECT_EQ(l.lines, (std::vector<std::string>{"Open the box", "now please"}));
    EXPECT_LE(l.width, s.wrapWidth);
    // Two lines take one line step plus the measured height of a single line.
    EXPECT_EQ(l.height, l.lineHeight + static_cast<int>(latin.y));

    ASSERT_TRUE(Fonts::Layout("Строка\nещё", TextStyle{}, l));  // newlines always break
    EXPECT_EQ(l.lines.size(), 2u);
}

TEST(Fonts, AWordWiderThanTheLineIsCutBetweenLetters) {
    TextStyle s;
    s.pixelSize = 20;
    // Room for about four of the word's fourteen letters. Cyrillic letters take two bytes in
    // UTF-8, so a cut at any byte could split one.
    s.wrapWidth = static_cast<int>(Fonts::Measure("Пере", s).x) + 1;
    TextLayout l;
    ASSERT_TRUE(Fonts::Layout("Перевооружение", s, l));
    ASSERT_GT(l.lines.size(), 2u);
    std::string joined;
    for (auto& line : l.lines) {
        EXPECT_LE(Fonts::Measure(line, s).x, s.wrapWidth);
        joined += line;
    }
    EXPECT_EQ(joined, "Перевооружение");  // no letter lost or split in half
}

}  // namespace
}  // namespace Engine
