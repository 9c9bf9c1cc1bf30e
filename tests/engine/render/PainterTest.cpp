#include "engine/render/Painter.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpritePixels.h"
#include "support/EngineFixture.h"
#include "support/HeldBackgroundDraws.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORDAN_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORDAN_LEAK_CHECKED 1
#endif
#endif
#ifdef KORDAN_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace Engine {
namespace {

// Drawing through SDL's own renderer (what a window uses), here SDL's software renderer on a
// 128 x 128 surface of its own: pictures go through textures, not straight into the pixels.
class PainterTest : public TestSupport::EngineFixture {
protected:
    static constexpr int Side = 128;
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::Shutdown();  // textures made before belong to an older renderer
        surface = SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        sprites.clear();  // their textures go before the renderer
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        Screen::Shutdown();  // and no later drawing takes this renderer's atlas for its own
        EngineFixture::TearDown();
    }
    // A picture w x h whose pixel (x, y from the top) is colour(x, y), ARGB.
    std::shared_ptr<Sprite> Picture(int w, int h, const std::function<Uint32(int, int)>& colour) {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Uint32 p = colour(x, y);
                unsigned char* q = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                q[0] = (p >> 16) & 255;
                q[1] = (p >> 8) & 255;
                q[2] = p & 255;
                q[3] = p >> 24;
            }
        sprites.push_back(Sprite::FromPixels("Test", w, h, rgba));
        return sprites.back();
    }
    // Draws one frame: a dark grey ground, then draw(painter).
    void Frame(const std::function<void(Painter&)>& draw) {
        Painter painter(renderer, Side, Side, CurrentRendererGeneration(), nullptr);
        painter.Clear({0.2f, 0.2f, 0.2f, 1});
        draw(painter);
        SDL_RenderFlush(renderer);
    }
    // Channels 0..255 of pixel (x, y from the top).
    struct Rgb {
        int r, g, b;
    };
    Rgb At(int x, int y) const {
        const Uint32 p =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    }
    // A picture drawn with its lower-left corner at (x, y) screen pixels (y up), w x h pixels.
    static Affine2D Placed(float x, float y) { return {1, 0, 0, 1, x, y}; }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<std::shared_ptr<Sprite>> sprites;
};

TEST_F(PainterTest, APictureDrawnSmallIsSampledFromACopyOfAboutThatSize) {
    // One-pixel black and white columns: sampled at every fourth texel they would come out
    // all black or all white; taken from a copy of the drawn size they average to grey.
    auto stripes = Picture(64, 64, [](int x, int) { return x % 2 ? 0xffffffffu : 0xff000000u; });
    Frame([&](Painter& p) {
        p.DrawSprite(*stripes, Placed(0, 0), {0, 0, 16, 16}, Color::White());
        p.DrawSprite(*stripes, Placed(64, 0), {0, 0, 64, 64}, Color::White());
    });
    for (int x = 0; x < 16; ++x) {
        const Rgb small = At(x, Side - 8);
        EXPECT_NEAR(small.r, 128, 2) << x;
        EXPECT_NEAR(small.g, 128, 2) << x;
    }
    // At its own size the picture is itself, column by column.
    for (int x = 0; x < 64; ++x) EXPECT_EQ(At(64 + x, Side - 8).r, x % 2 ? 255 : 0) << x;
}

TEST_F(PainterTest, PackedPicturesShowOnlyTheirOwnPixelsAndFadeOrBlendAsAsked) {
    auto red = Picture(8, 8, [](int, int) { return 0xffff0000u; });
    auto halfGreen = Picture(8, 8, [](int, int) { return 0x8000ff00u; });
    auto blue = Picture(8, 8, [](int, int) { return 0xff0000ffu; });
    Frame([&](Painter& p) {
        // Enlarged four times: an edge sample of a neighbour in the page would show at the rims.
        p.DrawSprite(*red, Placed(0, 0), {0, 0, 32, 32}, Color::White());
        p.DrawSprite(*halfGreen, Placed(40, 0), {0, 0, 32, 32}, Color::White());
        p.DrawSprite(*blue, Placed(80, 0), {0, 0, 32, 32}, {1, 1, 1, 0.5f});
        // Turned a quarter and mirrored: drawn as triangles.
        p.DrawSprite(*red, Affine2D{0, -1, -1, 0, 120, 100}, {0, 0, 16, 16}, Color::White());
    });
    for (int i = 0; i < 32; ++i) {
        const Rgb rim[4] = {At(i, Side - 1), At(i, Side - 32), At(0, Side - 1 - i), At(31, Side - 1 - i)};
        for (const Rgb& c : rim) {
            EXPECT_EQ(c.r, 255) << i;
            EXPECT_EQ(c.g + c.b, 0) << i;
        }
    }
    // Translucent pixels blend over the ground: 0.5 * green + 0.5 * grey.
    const Rgb green = At(56, Side - 16);
    EXPECT_NEAR(green.r, 26, 2);
    EXPECT_NEAR(green.g, 153, 2);
    // An opaque picture faded by its colour still blends.
    const Rgb faded = At(96, Side - 16);
    EXPECT_NEAR(faded.r, 26, 2);
    EXPECT_NEAR(faded.b, 153, 2);
    const Rgb turned = At(112, Side - 92);
    EXPECT_EQ(turned.r, 255);
    EXPECT_EQ(turned.g + turned.b, 0);
}

TEST_F(PainterTest, TheDrawnAreaCountsWhatShowsOnScreen) {
    auto red = Picture(8, 8, [](int, int) { return 0xffff0000u; });
    PainterStats stats;
    Frame([&](Painter& p) {
        p.DrawSprite(*red, Placed(0, 0), {0, 0, 10, 20}, Color::White());
        p.DrawSprite(*red, Placed(Side - 5, 0), {0, 0, 10, 10}, Color::White());  // half of it shows
        p.DrawSprite(*red, Placed(-50, 0), {0, 0, 10, 10}, Color::White());       // none of it
        stats = p.stats;
    });
    EXPECT_EQ(stats.drawCalls, 3);  // the ground and two pictures
    EXPECT_EQ(stats.culled, 1);
    EXPECT_FLOAT_EQ(stats.drawnArea, Side * Side + 200 + 50);
}

// A full-screen opaque background hides the whole ground, so the ground is not laid under it;
// anything that lets some of it show gets it first. Through SDL and straight into the pixels alike.
TEST_F(PainterTest, TheGroundIsLaidOnlyWhereTheFirstDrawLetsItShow) {
    auto opaque = Picture(8, 8, [](int, int) { return 0xffff0000u; });
    auto clear = Picture(8, 8, [](int x, int) { return x < 4 ? 0xffff0000u : 0x00000000u; });
    struct Case {
        const char* what;
        std::shared_ptr<Sprite> picture;
        Rect local;
        Color color;
        int drawCalls;
        Rgb right;  // the pixel at (100, 64)
    };
    const Case cases[] = {
        {"opaque, beyond every edge", opaque, {-10, -10, Side + 20, Side + 20}, Color::White(), 1, {255, 0, 0}},
        {"opaque, the screen exactly", opaque, {0, 0, Side, Side}, Color::White(), 1, {255, 0, 0}},
        {"opaque, one pixel short", opaque, {0, 0, Side - 1, Side}, Color::White(), 2, {255, 0, 0}},
        {"opaque but faded", opaque, {0, 0, Side, Side}, {1, 1, 1, 0.5f}, 2, {153, 26, 26}},
        {"with clear pixels", clear, {0, 0, Side, Side}, Color::White(), 2, {51, 51, 51}},
    };
    for (bool straight : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (straight ? ", into the pixels" : ", through SDL"));
            SDL_FillRect(surface, nullptr, 0xff00ff00u);  // what an older frame left
            Painter painter(renderer, Side, Side, CurrentRendererGeneration(), nullptr, straight ? surface : nullptr);
            painter.Clear({0.2f, 0.2f, 0.2f, 1});
            painter.DrawSprite(*c.picture, Placed(0, 0), c.local, c.color);
            painter.Finish();
            SDL_RenderFlush(renderer);
            EXPECT_EQ(painter.stats.drawCalls, c.drawCalls);
            const Rgb right = At(100, 64), left = At(10, 64), edge = At(Side - 1, 64);
            EXPECT_NEAR(right.r, c.right.r, 2);
            EXPECT_NEAR(right.g, c.right.g, 2);
            EXPECT_NEAR(right.b, c.right.b, 2);
            EXPECT_EQ(left.r, c.color.a < 1 ? 153 : 255);
            // Nothing of the older frame shows anywhere.
            EXPECT_NE(edge.g, 255);
        }
    }
    // A frame where nothing is drawn is all ground.
    Painter painter(renderer, Side, Side, CurrentRendererGeneration(), nullptr);
    SDL_FillRect(surface, nullptr, 0xff00ff00u);
    painter.Clear({0.2f, 0.2f, 0.2f, 1});
    painter.Finish();
    SDL_RenderFlush(renderer);
    EXPECT_EQ(At(64, 64).g, 51);
    EXPECT_EQ(painter.stats.drawCalls, 1);
}

// Through a driver that shades every pixel of a copy (SDL's OpenGL renderer, here llvmpipe on
// SDL's off-screen video driver), a full-screen opaque background waits for the next draw and
// leaves out the rows that draw hides from edge to edge: the frame must be the one drawn in
// order, whatever comes next and whatever clip is current when the background goes down.
// A GL driver keeps some allocations for the life of the process and is unloaded before the
// leak check runs, so the check can no longer tell them from ours: what the driver allocates
// while the test holds it is left out of the check.
struct DriverAllocationsUnchecked {
#ifdef KORDAN_LEAK_CHECKED
    DriverAllocationsUnchecked() { __lsan_disable(); }
    ~DriverAllocationsUnchecked() { __lsan_enable(); }
#else
    DriverAllocationsUnchecked() = default;
#endif
    DriverAllocationsUnchecked(const DriverAllocationsUnchecked&) = delete;
    DriverAllocationsUnchecked& operator=(const DriverAllocationsUnchecked&) = delete;
};

TEST_F(PainterTest, ABackgroundHeldForTheDriverGivesTheFrameOfEachDrawInTurn) {
    [[maybe_unused]] const DriverAllocationsUnchecked driver;
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video is already open with another driver";
    const char* was = std::getenv("SDL_VIDEODRIVER");
    const std::string before = was ? was : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (was)
        setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    if (!video) GTEST_SKIP() << "no off-screen video here: " << SDL_GetError();
    constexpr int W = 67, H = 45;
    SDL_Window* window = SDL_CreateWindow("Test", 0, 0, W, H, SDL_WINDOW_HIDDEN);
    SDL_Renderer* gl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!gl) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no accelerated renderer here";
    }
    std::mt19937 rng(31);
    auto background = Picture(61, 41, [&](int, int) { return 0xff000000u | (rng() & 0xffffffu); });
    auto block = Picture(1, 1, [](int, int) { return 0xff4080c0u; });
    const Affine2D enlarged{1.17f, 0, 0, 1.17f, -2.3f, -1.9f};  // covers the screen, a little enlarged
    const Color faded = TestDraws::Faded;
    std::vector<TestDraws::NextDraw> nexts = TestDraws::AcrossTheScreen(W, H, block);
    nexts.insert(nexts.end(), {
                                  {"a plain block stretched across, faded",
                                   [&](Painter& p) {
                                       p.DrawSprite(*block, {W + 10.f, 0, 0, 11.3f, -5, 20.2f}, {0, 0, 1, 1}, faded);
                                   }},
                                  {"a narrower clip, then a translucent band inside it",
                                   [&](Painter& p) {
                                       p.PushClip({5, 3, 40, 30});
                                       p.FillScreenRect({0, 10, W, 8}, faded);
                                       p.PopClip();
                                   }},
                              });
    auto read = [&] {
        std::vector<Uint32> pixels(static_cast<std::size_t>(W) * H);
        SDL_RenderReadPixels(gl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), W * 4);
        return pixels;
    };
    for (const TestDraws::NextDraw& next : nexts) {
        SCOPED_TRACE(next.name);
        SDL_SetRenderDrawColor(gl, 0, 255, 0, 255);
        SDL_RenderClear(gl);
        int calls = 0;
        {
            Painter painter(gl, W, H, CurrentRendererGeneration(), nullptr);
            painter.Clear({0.1f, 0.1f, 0.1f, 1});
            painter.DrawSprite(*background, enlarged, {0, 0, 61, 41}, Color::White());
            next.draw(painter);
            painter.Finish();
            calls = painter.stats.drawCalls;
        }
        const std::vector<Uint32> once = read();
        // The background done with before the next draw starts.
        SDL_RenderClear(gl);
        int inTurn = 0;
        {
            Painter painter(gl, W, H, CurrentRendererGeneration(), nullptr);
            painter.Clear({0.1f, 0.1f, 0.1f, 1});
            painter.DrawSprite(*background, enlarged, {0, 0, 61, 41}, Color::White());
            painter.Finish();
            inTurn += painter.stats.drawCalls;
        }
        {
            Painter painter(gl, W, H, CurrentRendererGeneration(), nullptr);
            next.draw(painter);
            painter.Finish();
            inTurn += painter.stats.drawCalls;
        }
        const std::vector<Uint32> twice = read();
        int wrong = 0;
        for (std::size_t i = 0; i < once.size(); ++i) wrong += (once[i] & 0xffffffu) != (twice[i] & 0xffffffu);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(calls, inTurn);
    }
    sprites.clear();
    Screen::Shutdown();  // the textures go with this renderer
    SDL_DestroyRenderer(gl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace Engine
