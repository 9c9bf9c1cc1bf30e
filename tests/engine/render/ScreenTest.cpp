#include "engine/render/Screen.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/platform/Application.h"

#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "support/PixelArt.h"
#include "support/ScreenFixture.h"

namespace Engine {
namespace {

using TestSupport::SolidSprite;

// 960 x 540: the canvas draws at half its 1920 x 1080 units; the camera shows 10 units of
// height, 54 pixels each, centred on the origin.
class ScreenTest : public TestSupport::ScreenFixture {
protected:
    ScreenTest() : ScreenFixture(960, 540) {}
    void SetUp() override {
        ScreenFixture::SetUp();
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        canvas = UI::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    SpriteRenderer* Sprite(std::shared_ptr<Engine::Sprite> s, Vec2 at) {
        GameObject* g = GameObject::Create("Sprite");
        g->SetPosition(at);
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = std::move(s);
        return r;
    }
    // Pixel at a world point.
    Rgb World(Vec2 p) {
        Vec2 s = camera->WorldToScreenPoint(p);
        return Pixel(static_cast<int>(s.x), height_ - 1 - static_cast<int>(s.y));
    }
    // Pixel at a canvas point (units of the 1920 x 1080 layout, from the lower-left corner).
    Rgb Ui(Vec2 p) { return Pixel(static_cast<int>(p.x / 2), height_ - 1 - static_cast<int>(p.y / 2)); }
    Image* Box(const char* name, Rect r, Color c, GameObject* parent = nullptr) {
        GameObject* g = UI::CreateObject(name, parent ? parent : canvas);
        RectTransform::Of(g)->Set({0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
        auto* img = g->AddComponent<Image>();
        img->color = c;
        return img;
    }
    // Pixels in a canvas rectangle brighter than the background.
    int LitPixels(Rect r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < r.y + r.h; y += 2)
            for (int x = static_cast<int>(r.x); x < r.x + r.w; x += 2) {
                Rgb p = Ui({static_cast<float>(x), static_cast<float>(y)});
                if (p.r + p.g + p.b > 300) ++n;
            }
        return n;
    }
    // Two sprites (one recoloured), Latin and Cyrillic text, a half-filled bar and a slider.
    void BuildSmallScene();
    void CheckSmallScene();
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(ScreenTest, ASmallSceneDrawsEachOfItsPieces) {
    BuildSmallScene();
    ASSERT_TRUE(Screen::RenderNow());
    CheckSmallScene();
}

// A window drawn in software is painted as the off-screen target is: the same pixels, at
// its size after a resize too.
TEST_F(ScreenTest, AWindowDrawnInSoftwareShowsTheOffScreenPicture) {
    BuildSmallScene();
    ASSERT_TRUE(Screen::RenderNow());
    std::vector<Color> offScreen;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) offScreen.push_back(Screen::ReadPixel(x, y));

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (RendererKind asked : {RendererKind::Software, RendererKind::Gpu}) {
        AppOptions options;
        options.headless = false;
        options.width = width_;
        options.height = height_;
        options.renderer = asked;
        Application app(options);
        ASSERT_TRUE(app.Init()) << app.Error();
        // The dummy display has no GPU renderer: asked for one, the window falls back to software.
        EXPECT_EQ(app.Drawing(), RendererKind::Software);
        ASSERT_NE(app.WindowPixels(), nullptr);
        ASSERT_TRUE(Screen::AttachWindow(app));
        app.Step(1.0 / 60);
        int differing = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const Color a = Screen::ReadPixel(x, y), b = offScreen[static_cast<std::size_t>(y * width_ + x)];
                if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 1e-3f) ++differing;
            }
        EXPECT_EQ(differing, 0);
        CheckSmallScene();

        SDL_SetWindowSize(app.Window(), width_ / 2, height_ / 2);
        app.Step(1.0 / 60);
        EXPECT_EQ(Screen::Width(), width_ / 2);
        EXPECT_EQ(app.WindowPixels()->w, width_ / 2);
        ASSERT_TRUE(Screen::RenderNow());
        // The canvas keeps its layout at half the scale: the filled half of the bar is blue.
        EXPECT_EQ(Screen::ReadPixel(1050 / 4, height_ / 2 - 1 - 150 / 4).b, 1.f);
        EXPECT_EQ(Screen::ReadPixel(1350 / 4, height_ / 2 - 1 - 150 / 4).b, 0.f);
        Screen::Shutdown();
    }
}

void ScreenTest::BuildSmallScene() {
    Sprite(SolidSprite(10, 10, 255, 0, 0, 10), {-6, 2});
    SpriteRenderer* tinted = Sprite(SolidSprite(20, 20, 128, 128, 128, 10, true), {-2, 2});
    tinted->GetMaterial().SetColor(Material::RecolorProperty, {0, 1, 0, 1});

    GameObject* latin = UI::CreateObject("Latin", canvas);
    RectTransform::Of(latin)->Set({0, 0}, {0, 0}, {0, 0}, {100, 100}, {600, 120});
    auto* t1 = latin->AddComponent<Text>();
    t1->text = "Kordan";
    t1->fontSize = 90;
    GameObject* cyrillic = UI::CreateObject("Cyrillic", canvas);
    RectTransform::Of(cyrillic)->Set({0, 0}, {0, 0}, {0, 0}, {100, 260}, {600, 120});
    auto* t2 = cyrillic->AddComponent<Text>();
    t2->text = "Кордан";
    t2->fontSize = 90;

    Image* half = Box("Half", {1000, 100, 400, 100}, {0, 0, 1, 1});
    half->type = Image::Type::Filled;
    half->fillMethod = Image::FillMethod::Horizontal;
    half->SetFillAmount(0.5f);

    Image* track = Box("Track", {1000, 300, 600, 40}, {0.2f, 0.2f, 0.2f, 1});
    GameObject* fill = UI::CreateObject("Fill", track->gameObject());
    fill->AddComponent<Image>()->color = {1, 1, 0, 1};
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->fillRect = RectTransform::Of(fill);
    slider->SetValue(0.3f);
}

void ScreenTest::CheckSmallScene() {
    EXPECT_EQ(World({-6, 2}).r, 255);  // the sprite
    EXPECT_EQ(World({-4, 2}).r, 0);    // and nothing beside it
    Rgb left = World({-2.5f, 2}), right = World({-1.5f, 2});
    EXPECT_EQ(left.g, 255);  // white mask times the green tint, over the base
    EXPECT_EQ(left.r, 0);
    EXPECT_EQ(right.r, 128);  // outside the mask: the picture as it is
    EXPECT_EQ(right.g, 128);

    EXPECT_GT(LitPixels({100, 100, 600, 120}), 40);  // Latin letters
    EXPECT_GT(LitPixels({100, 260, 600, 120}), 40);  // Cyrillic letters
    EXPECT_EQ(LitPixels({100, 420, 600, 120}), 0);   // nothing where no text is

    EXPECT_EQ(Ui({1050, 150}).b, 255);  // filled half
    EXPECT_EQ(Ui({1350, 150}).b, 0);    // empty half

    Rgb filled = Ui({1100, 320}), empty = Ui({1400, 320});
    EXPECT_EQ(filled.r, 255);
    EXPECT_EQ(filled.g, 255);
    EXPECT_EQ(empty.r, 51);
}

TEST_F(ScreenTest, HeadlessFramesAreDrawnOnlyWhenAsked) {
    Box("White", {0, 0, 1920, 1080}, Color::White());
    Step(2);
    EXPECT_EQ(Pixel(10, 10).r, 0);  // nothing drawn yet
    Screen::SetRenderEveryFrame(true);
    Step(1);
    EXPECT_EQ(Pixel(10, 10).r, 255);
    EXPECT_GT(Screen::LastFrameStats().drawCalls, 0);
    Screen::SetRenderEveryFrame(false);
}

TEST_F(ScreenTest, ScreenshotsAreThePixelsAPlayerSees) {
    TestSupport::TempDir dir;
    Box("Magenta", {0, 0, 960, 1080}, {1, 0, 1, 1});
    std::string file = dir.File("shot.png");
    ASSERT_TRUE(Screen::SaveScreenshot(file));
    EXPECT_TRUE(Logged(LogLevel::Info, "Screenshot saved to " + file));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 960);
    EXPECT_EQ(s->h, 540);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    auto px = [&](int x, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch)[x];
    };
    EXPECT_EQ(px(10, 10) & 0xffffff, 0xff00ffu);
    EXPECT_EQ(px(900, 10) & 0xffffff, 0x000000u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    EXPECT_FALSE(Screen::SaveScreenshot(dir.File("no/such/folder/shot.png")));
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
}

TEST_F(ScreenTest, SortingLayerThenOrderDecideWhatIsOnTop) {
    SpriteRenderer* red = Sprite(SolidSprite(10, 10, 255, 0, 0, 10), {0, 0});
    SpriteRenderer* blue = Sprite(SolidSprite(10, 10, 0, 0, 255, 10), {0, 0});
    red->sortingOrder = 5;
    Screen::RenderNow();
    EXPECT_EQ(World({0, 0}).r, 255);
    blue->sortingLayer = 1;  // a higher layer wins whatever the order
    Screen::RenderNow();
    EXPECT_EQ(World({0, 0}).b, 255);
    blue->sortingLayer = 0;
    red->sortingOrder = 0;  // equal: the later made is on top
    Screen::RenderNow();
    EXPECT_EQ(World({0, 0}).b, 255);
}

TEST_F(ScreenTest, UiDrawsOverTheWorldAndLaterSiblingsOverEarlier) {
    Sprite(SolidSprite(10, 10, 255, 0, 0, 1), {0, 0});  // 10 units: covers the middle
    Box("Green", {900, 500, 120, 80}, {0, 1, 0, 1});
    Box("Blue", {960, 540, 120, 80}, {0, 0, 1, 1});
    Screen::RenderNow();
    EXPECT_EQ(Ui({930, 520}).g, 255);
    EXPECT_EQ(Ui({1000, 560}).b, 255);
    EXPECT_EQ(Ui({960, 200}).r, 255);
}

TEST_F(ScreenTest, CanvasGroupsFadeAndMasksClip) {
    Image* panel = Box("Panel", {0, 0, 800, 800}, {0, 0, 0, 0});
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box("White", {0, 0, 400, 400}, Color::White(), panel->gameObject());
    Image* viewport = Box("Viewport", {1000, 0, 200, 200}, {0, 0, 0, 0});
    viewport->gameObject()->AddComponent<Mask>();
    Box("Big", {0, 0, 600, 600}, {1, 0, 0, 1}, viewport->gameObject());
    Screen::RenderNow();
    EXPECT_NEAR(Ui({100, 100}).r, 128, 1);
    EXPECT_EQ(Ui({1100, 100}).r, 255);
    EXPECT_EQ(Ui({1300, 100}).r, 0);  // outside the mask
    EXPECT_EQ(Ui({1100, 300}).r, 0);
}

// A layer over the whole screen in opaque colour (a video, say) hides everything under it,
// which is then not drawn at all; anything less leaves what is under it drawn.
TEST_F(ScreenTest, AFullScreenOpaqueLayerHidesWhatIsUnderIt) {
    struct Case {
        const char* name;
        Rect cover;  // canvas units
        float alpha, groupAlpha, turn;
        bool sameCanvas;  // the cover is a later sibling in the lower canvas
        bool hides;
    };
    const Case cases[] = {
        {"opaque, whole screen", {-10, -10, 1940, 1100}, 1, 1, 0, false, true},
        {"opaque, in the same canvas", {0, 0, 1920, 1080}, 1, 1, 0, true, true},
        {"translucent", {0, 0, 1920, 1080}, 0.99f, 1, 0, false, false},
        {"faded by its group", {0, 0, 1920, 1080}, 1, 0.5f, 0, false, false},
        {"short of an edge", {0, 0, 1920, 1070}, 1, 1, 0, false, false},
        {"turned", {-200, -200, 2320, 1480}, 1, 1, 5, false, false},
    };
    Sprite(SolidSprite(10, 10, 255, 0, 0, 1), {0, 0});
    Box("Green", {100, 100, 200, 200}, {0, 1, 0, 1});
    GameObject* top = UI::CreateObject("Top");
    auto* topCanvas = top->AddComponent<Canvas>();
    topCanvas->sortingOrder = 10;
    Screen::RenderNow();
    const int uncovered = Screen::LastFrameStats().drawCalls;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = UI::CreateObject("Holder", c.sameCanvas ? canvas : top);
        RectTransform::Of(holder)->Stretch();
        holder->AddComponent<CanvasGroup>()->alpha = c.groupAlpha;
        Image* cover = Box("Cover", c.cover, {0, 0, 1, c.alpha}, holder);
        cover->gameObject()->SetLocalRotation(c.turn);
        Box("Close", {1700, 900, 100, 100}, Color::White(), holder);  // drawn over the cover
        Screen::RenderNow();
        if (c.hides) {
            EXPECT_EQ(Screen::LastFrameStats().drawCalls, 2);  // the cover and what is on it
            EXPECT_EQ(Ui({200, 200}).b, 255);
            EXPECT_EQ(Ui({960, 540}).b, 255);
        } else {
            EXPECT_EQ(Screen::LastFrameStats().drawCalls, uncovered + 2);
            EXPECT_GT(Ui({1750, 950}).r, 120);  // the close box, faded with its group or not
        }
        GameObject::DestroyImmediate(holder);
    }
    Screen::RenderNow();
    EXPECT_EQ(Screen::LastFrameStats().drawCalls, uncovered);
    EXPECT_EQ(Ui({200, 200}).g, 255);
}

TEST_F(ScreenTest, ARendererWithoutAPictureDrawsNothing) {
    Sprite(nullptr, {0, 0});
    Screen::RenderNow();
    EXPECT_EQ(World({0, 0}).r, 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace Engine
