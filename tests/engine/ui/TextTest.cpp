/*
 * Renders labels to a small screen and looks at the pixels to see where the text landed, and asks
 * the text itself for its measurements when wrapping or fitting. The screen is 960 x 540 while
 * label rectangles are given in canvas units twice as fine, so a rectangle is halved before it is
 * compared with pixels. Pixel results count y upwards, as the canvas does.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UI.h"
#include "support/ScreenFixture.h"

namespace Engine {
namespace {

class TextTest : public TestSupport::ScreenFixture {
protected:
    TextTest() : ScreenFixture(960, 540) {}
    void SetUp() override {
        ScreenFixture::SetUp();
        // A black background makes every lit pixel count as text.
        Screen::SetClearColor({0, 0, 0, 1});
        canvas = UI::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    Text* Make(Rect r, std::string s) {
        GameObject* g = UI::CreateObject("Label", canvas);
        // Anchors and pivot in the lower left corner let the rectangle be given directly in canvas
        // coordinates.
        RectTransform::Of(g)->Set({0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
        auto* t = g->AddComponent<Text>();
        t->text = std::move(s);
        return t;
    }
    // Lit pixel rows and columns (screen pixels) inside a canvas rectangle.
    Rect InkBounds(Rect r) {
        // The bounds start inside out, so the first lit pixel sets all four, and x1 stays at -1
        // when there is none.
        int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
        for (int y = static_cast<int>(r.y / 2); y < (r.y + r.h) / 2; ++y)
            for (int x = static_cast<int>(r.x / 2); x < (r.x + r.w) / 2; ++x) {
                // Pixel rows are counted from the top, so y is flipped: y = 0 reads row 539.
                Rgb p = Pixel(x, 539 - y);
                // Leaves out the background and the faintest edges of the letters.
                if (p.r + p.g + p.b < 200) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        if (x1 < 0) return {};
        // Both ends are included, hence the + 1: columns 10 to 12 are 3 wide.
        return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                static_cast<float>(y1 - y0 + 1)};
    }
    GameObject* canvas = nullptr;
};

TEST_F(TextTest, AlignmentPlacesTheTextInItsRectangle) {
    Text* t = Make({100, 100, 800, 300}, "Привет");
    t->fontSize = 60;
    t->alignment = TextAnchor::LowerRight;
    Screen::RenderNow();
    Rect ink = InkBounds({100, 100, 800, 300});
    ASSERT_GT(ink.w, 0);
    // In pixels the rectangle covers x 50 to 450 and y 50 to 200, so 250 is its middle.
    EXPECT_GT(ink.x, 250);      // right half
    EXPECT_LT(ink.y, 50 + 30);  // near the bottom
    t->alignment = TextAnchor::UpperLeft;
    Screen::RenderNow();
    ink = InkBounds({100, 100, 800, 300});
    EXPECT_LT(ink.x, 60);
    EXPECT_GT(ink.y + ink.h, 170);
}

TEST_F(TextTest, LongTextsWrapAndBestFitShrinksThemIntoTheBox) {
    Text* t = Make({100, 100, 400, 120}, "Откройте ящик, чтобы получить детали");
    t->fontSize = 60;
    Vec2 wrapped = t->PreferredSize(400);
    EXPECT_GT(wrapped.y, 120);  // several lines: too tall for the box
    EXPECT_LE(wrapped.x, 400);
    t->bestFit = true;
    t->bestFitMinSize = 10;
    int fitted = t->FittedFontSize({400, 120});
    EXPECT_LT(fitted, 60);
    EXPECT_GE(fitted, 10);
    // A separate text set to the fitted size measures the result on its own, without going through
    // the fitting again.
    Text probe = Text();
    probe.text = t->text;
    probe.fontSize = fitted;
    EXPECT_LE(probe.PreferredSize(400).y, 120.5f);
}

TEST_F(TextTest, ClippedTextStaysInsideItsRectangle) {
    Text* t = Make({100, 300, 600, 60}, "one\ntwo\nthree\nfour");
    t->fontSize = 40;
    t->clipVertical = true;
    t->alignment = TextAnchor::UpperLeft;
    Screen::RenderNow();
    // This area lies directly under the label, from y 100 to 300, where the later lines would fall
    // without clipping.
    EXPECT_EQ(InkBounds({100, 100, 600, 200}).w, 0);  // nothing spills below
    // Guards the check above, which would also pass if nothing were drawn.
    EXPECT_GT(InkBounds({100, 300, 600, 60}).w, 0);
}

}  // namespace
}  // namespace Engine
