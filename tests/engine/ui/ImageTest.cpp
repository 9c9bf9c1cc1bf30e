/*
 * Renders images on a small screen and reads single pixels back to see what was drawn. Make places
 * an image by its lower-left corner in canvas units, a test sets its fill, slicing or aspect,
 * RenderNow draws the frame at once, and Ui reads the color at a canvas point. The screen is
 * cleared to black, so a channel that reads 0 where the image would set 255 means nothing was
 * drawn there.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UI.h"
#include "support/PixelArt.h"
#include "support/ScreenFixture.h"

namespace Engine {
namespace {

// 960 x 540: canvas units are two pixels.
class ImageTest : public TestSupport::ScreenFixture {
protected:
    ImageTest() : ScreenFixture(960, 540) {}
    void SetUp() override {
        ScreenFixture::SetUp();
        Screen::SetClearColor({0, 0, 0, 1});
        canvas = UI::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    Image* Make(Rect r, Color c) {
        GameObject* g = UI::CreateObject("Image", canvas);
        // Anchors and pivot are all at the lower left, so r needs no conversion.
        RectTransform::Of(g)->Set({0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
        auto* img = g->AddComponent<Image>();
        img->color = c;
        return img;
    }
    // The canvas is 1920 x 1080 units on 960 x 540 pixels, hence the halves. Its y runs upwards
    // while pixel rows run down from the top: (400, 400) becomes column 200, row 539 - 200 = 339.
    Rgb Ui(Vec2 p) { return Pixel(static_cast<int>(p.x / 2), 539 - static_cast<int>(p.y / 2)); }
    GameObject* canvas = nullptr;
};

TEST_F(ImageTest, FillsShowTheirShareFromTheirOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Vec2 inside, outside;  // offsets into a 400 x 400 box at (200, 200)
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {50, 200}, {150, 200}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {350, 200}, {250, 200}},
        {Image::FillMethod::Vertical, 0, 0.5f, {200, 100}, {200, 300}},
        {Image::FillMethod::Vertical, 1, 0.5f, {200, 300}, {200, 100}},
        // A quarter clockwise from the bottom: the lower-left quarter.
        {Image::FillMethod::Radial360, 0, 0.25f, {100, 100}, {300, 100}},
        // Three quarters: all but the lower-right quarter.
        {Image::FillMethod::Radial360, 0, 0.75f, {300, 300}, {300, 100}},
    };
    for (const auto& c : cases) {
        Image* img = Make({200, 200, 400, 400}, {0, 1, 0, 1});
        img->type = Image::Type::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        // A quarter of 400 units is 100. From origin 0 the offset 50 is filled and 150 is not;
        // from origin 1 the filled part is 300 to 400, so 350 is in and 250 is out.
        img->SetFillAmount(c.amount);
        Screen::RenderNow();
        EXPECT_EQ(Ui(Vec2{200, 200} + c.inside).g, 255) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_EQ(Ui(Vec2{200, 200} + c.outside).g, 0) << static_cast<int>(c.method) << " " << c.amount;
        // Removed at once, since the next case draws in the same place and would show this image's
        // green in its empty part.
        GameObject::DestroyImmediate(img->gameObject());
    }
}

TEST_F(ImageTest, NothingFilledDrawsNothingAndFillAmountsStayInRange) {
    Image* img = Make({200, 200, 400, 400}, {0, 1, 0, 1});
    img->type = Image::Type::Filled;
    img->SetFillAmount(-1);
    EXPECT_FLOAT_EQ(img->FillAmount(), 0);
    Screen::RenderNow();
    EXPECT_EQ(Ui({400, 400}).g, 0);
    img->SetFillAmount(3);
    EXPECT_FLOAT_EQ(img->FillAmount(), 1);
}

TEST_F(ImageTest, SlicedImagesKeepTheirBorderAndPictureTintsItsMask) {
    // 30 x 30: a red 10 pixel border around a blue middle.
    std::vector<unsigned char> px(30 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
            // Four bytes per pixel, row by row. Green is left at the zero the vector starts with.
            unsigned char* p = &px[(y * 30 + x) * 4];
            p[0] = edge ? 255 : 0;
            p[2] = edge ? 0 : 255;
            p[3] = 255;
        }
    SpriteImport im;
    im.borderLeft = im.borderRight = im.borderTop = im.borderBottom = 10;
    Image* img = Make({200, 200, 600, 300}, Color::White());
    img->sprite = Sprite::FromPixels("Panel", 30, 30, px, {}, im);
    img->type = Image::Type::Sliced;
    Screen::RenderNow();
    // The box covers x 200 to 800, so the borders are 200 to 210 and 790 to 800.
    EXPECT_EQ(Ui({205, 350}).r, 255);  // the border stays 10 units wide
    EXPECT_EQ(Ui({215, 350}).b, 255);  // the middle stretches
    EXPECT_EQ(Ui({795, 350}).r, 255);
    img->type = Image::Type::Simple;  // stretched whole, the border grows
    Screen::RenderNow();
    // Stretching 30 pixels over 600 units makes each 20 wide, so the border now reaches from 200
    // to 400.
    EXPECT_EQ(Ui({250, 350}).r, 255);
}

TEST_F(ImageTest, PreserveAspectFitsThePictureInsideTheRectangle) {
    Image* img = Make({200, 200, 800, 200}, Color::White());
    img->sprite = TestSupport::SolidSprite(10, 10, 255, 0, 0, 100);
    img->preserveAspect = true;
    Screen::RenderNow();
    // A square picture in an 800 x 200 box is limited by the height.
    EXPECT_EQ(Ui({250, 300}).r, 255);  // a 200 x 200 square at the pivot (the left end)
    EXPECT_EQ(Ui({600, 300}).r, 0);
    RectTransform* rt = img->rectTransform();
    // The same box as before, described from its center. The square now covers x 500 to 700, so
    // the two probes swap their results.
    rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {600, 300}, {800, 200});  // pivot in the middle
    Screen::RenderNow();
    EXPECT_EQ(Ui({600, 300}).r, 255);
    EXPECT_EQ(Ui({250, 300}).r, 0);
}

}  // namespace
}  // namespace Engine
