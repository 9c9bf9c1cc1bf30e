/*
 * Draws sprites and fills with a Painter into a small ARGB surface and reads the bytes back. The
 * first two tests compute the expected colour of a pixel in floating point from a copy of the
 * ground taken before the draw, and allow a few steps of rounding. The third has no model: it
 * draws the same things with one painter and then with two in turn, and wants identical frames.
 * Random pictures and grounds come from fixed seeds, so a failure repeats. Painter coordinates run
 * upwards from the bottom while surface rows run downwards, so the checks flip y.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpritePixels.h"
#include "support/EngineFixture.h"
#include "support/HeldBackgroundDraws.h"

namespace Engine {
namespace {

// Drawing straight into an off-screen surface (what a headless screen does): every way a
// picture is laid down there is checked pixel by pixel against a plain per-pixel model of it:
// the texel under each pixel's centre, multiplied by the colour, blended over what was there.
class SoftwarePainterTest : public TestSupport::EngineFixture {
protected:
    static constexpr int W = 67, H = 45;  // odd sizes leave rows whose ends are not a multiple of four
    void SetUp() override {
        EngineFixture::SetUp();
        // The tests draw with a renderer and surface of their own, so the engine's screen is
        // closed first.
        Screen::Shutdown();
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        // This renderer writes into the surface's own memory, which is why At can read the results
        // without a copy back.
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        // The renderer goes first because it draws into the surface.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        EngineFixture::TearDown();
    }
    // Counts y from the top row. The pitch is in bytes and may exceed the width times four, so the
    // row is found on a byte pointer before the cast to pixels.
    Uint32& At(SDL_Surface* s, int x, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    }
    // A ground of random opaque colours, the same for the painter and the model.
    void Ground(std::mt19937& rng) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) At(surface, x, y) = 0xff000000u | (rng() & 0xffffffu);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Channel c (0..255) times k (0..255) over 255, and s over d by alpha a, in real numbers:
// the painter's integer sums may round either way (by a step or so where two roundings add up).
double Byte(float v) { return static_cast<double>(std::lround(v * 255.f)); }
double Mul(double c, double k) { return c * k / 255; }
// For example, 200 over 100 with alpha 51 gives (200 * 51 + 100 * 204) / 255 = 120.
double Over(double s, double d, double a) { return (s * a + d * (255 - a)) / 255; }

// A picture as real-valued straight-alpha texels, rows from the top.
struct Texels {
    int w = 0, h = 0;
    std::vector<double> rgba;
    // Points at four values, red, green, blue and alpha. There is no range check, so callers keep
    // x and y inside the picture, and the pointer lasts only while rgba is not resized.
    const double* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};
// The picture halved: each texel the alpha-weighted mean of the two by two it covers (odd
// sides round up, the last row or column standing in for the one past it).
Texels Halve(const Texels& t) {
    // Rounding up keeps the odd column: a width of 61 becomes 31, then 16.
    Texels out{std::max(1, (t.w + 1) / 2), std::max(1, (t.h + 1) / 2), {}};
    out.rgba.assign(static_cast<std::size_t>(out.w) * out.h * 4, 0);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k picks the column and bit 1 the row. At width 61 the last output
                // column, 30, would read columns 60 and 61; the clamp makes both 60.
                const double* p = t.At(std::min(2 * x + (k & 1), t.w - 1), std::min(2 * y + (k >> 1), t.h - 1));
                // Weighting by alpha keeps the hidden colour of clear texels out of the mean. One
                // solid texel of red 255 beside three clear ones stays red 255, with alpha 63.75.
                for (int ch = 0; ch < 3; ++ch) sum[ch] += p[ch] * p[3];
                sum[3] += p[3];
            }
            double* q = &out.rgba[(static_cast<std::size_t>(y) * out.w + x) * 4];
            // Four clear texels have no weight to divide by, so their colour is set to 0.
            for (int ch = 0; ch < 3; ++ch) q[ch] = sum[3] > 0 ? sum[ch] / sum[3] : 0;
            q[3] = sum[3] / 4;
        }
    return out;
}

// One picture and the way it is laid down. The last two fields have defaults, so a case without a
// clip or opaque rows can end its list at the colour.
struct Case {
    std::string name;
    int texW, texH;
    bool translucent;  // the picture's alpha varies; else every pixel is opaque
    Affine2D m;        // local -> screen, y up
    // The rectangle drawn, in local units, and the part of the picture it shows as fractions, with
    // v rising from the bottom. For a 20 by 16 picture, uv {0.25, 0.5, 0.5, 0.5} means columns 5
    // to 14 of the top eight rows.
    Rect local, uv;
    Color color;
    Rect clip{-1, -1, 0, 0};  // none when w is 0
    int opaqueFrom = -1;      // translucent: the rows from this one down (from the top) are opaque
};

TEST_F(SoftwarePainterTest, EveryWayOfDrawingAPictureGivesThePixelsOfThePlainModel) {
    // The cases cross scale, mirroring, turning, tint, fading, clipping and alpha, since a painter
    // may treat these combinations differently. Mostly fractional scales and offsets keep pixel
    // centres from lining up with the edges of texels, where either neighbour would be a fair
    // answer.
    const std::vector<Case> cases = {
        {"one to one", 23, 17, false, {1, 0, 0, 1, 5, 7}, {0, 0, 23, 17}, {0, 0, 1, 1}, Color::White()},
        {"one to one, translucent", 23, 17, true, {1, 0, 0, 1, 5, 7}, {0, 0, 23, 17}, {0, 0, 1, 1}, Color::White()},
        {"enlarged a little",
         50,
         36,
         false,
         {1.04f, 0, 0, 1.03f, 3.3f, 2.1f},
         {0, 0, 50, 36},
         {0, 0, 1, 1},
         Color::White()},
        {"enlarged", 7, 5, false, {3, 0, 0, 3, 2.2f, 1.3f}, {0, 0, 7, 5}, {0, 0, 1, 1}, Color::White()},
        {"enlarged, translucent", 7, 5, true, {3, 0, 0, 3, 2.2f, 1.3f}, {0, 0, 7, 5}, {0, 0, 1, 1}, Color::White()},
        // Drawn at half its size or less, a picture is read from a copy halved as often as that allows.
        {"shrunk", 61, 43, false, {0.37f, 0, 0, 0.41f, 3.1f, 2.3f}, {0, 0, 61, 43}, {0, 0, 1, 1}, Color::White()},
        {"shrunk, translucent",
         61,
         43,
         true,
         {0.37f, 0, 0, 0.41f, 3.1f, 2.3f},
         {0, 0, 61, 43},
         {0, 0, 1, 1},
         Color::White()},
        {"shrunk four times, turned and tinted",
         130,
         90,
         true,
         {0, 0.21f, -0.23f, 0, 40.3f, 5.2f},
         {0, 0, 130, 90},
         {0, 0, 1, 1},
         {0.7f, 0.9f, 0.4f, 0.8f}},
        {"mirrored", 13, 11, false, {-2.3f, 0, 0, 1.7f, 50.2f, 4.1f}, {0, 0, 13, 11}, {0, 0, 1, 1}, Color::White()},
        {"upside down, translucent",
         13,
         11,
         true,
         {2.3f, 0, 0, -1.7f, 4.2f, 40.1f},
         {0, 0, 13, 11},
         {0, 0, 1, 1},
         Color::White()},
        {"faded and tinted",
         13,
         11,
         false,
         {2.3f, 0, 0, 1.7f, 4.2f, 3.1f},
         {0, 0, 13, 11},
         {0, 0, 1, 1},
         {0.8f, 0.3f, 0.6f, 0.55f}},
        {"tinted, translucent",
         13,
         11,
         true,
         {2.3f, 0, 0, 1.7f, 4.2f, 3.1f},
         {0, 0, 13, 11},
         {0, 0, 1, 1},
         {0.2f, 0.9f, 1.f, 1.f}},
        {"part of the picture",
         20,
         16,
         true,
         {2.1f, 0, 0, 2.1f, 6.3f, 5.2f},
         {0, 0, 10, 8},
         {0.25f, 0.5f, 0.5f, 0.5f},
         Color::White()},
        {"clipped and off the edge",
         20,
         16,
         true,
         {3.1f, 0, 0, 2.9f, -9.3f, 20.2f},
         {0, 0, 20, 16},
         {0, 0, 1, 1},
         Color::White(),
         {4, 3, 40, 30}},
        {"turned", 13, 11, true, {0, 2.37f, -2.13f, 0, 40.31f, 5.17f}, {0, 0, 13, 11}, {0, 0, 1, 1}, Color::White()},
        // Rows opaque below a translucent edge (a ground tile).
        {"opaque below its edge, enlarged a little",
         29,
         13,
         true,
         {1.13f, 0, 0, 1.21f, 6.3f, 3.2f},
         {0, 0, 29, 13},
         {0, 0, 1, 1},
         Color::White(),
         {-1, -1, 0, 0},
         4},
        {"opaque below its edge, mirrored and shrunk a little",
         29,
         13,
         true,
         {-1.63f, 0, 0, 2.2f, 55.3f, 3.2f},
         {0, 0, 29, 13},
         {0, 0, 1, 1},
         Color::White(),
         {-1, -1, 0, 0},
         3},
        {"opaque below its edge, tinted",
         29,
         13,
         true,
         {1.93f, 0, 0, 1.4f, 2.3f, 8.2f},
         {0, 0, 29, 13},
         {0, 0, 1, 1},
         {0.4f, 0.8f, 0.6f, 1},
         {-1, -1, 0, 0},
         5},
        {"opaque below its edge, faded and clipped",
         29,
         13,
         true,
         {1.93f, 0, 0, 1.4f, 2.3f, 8.2f},
         {0, 0, 29, 13},
         {0, 0, 1, 1},
         {1, 1, 1, 0.6f},
         {7, 3, 40, 30},
         5},
        {"one pixel, translucent",
         1,
         1,
         true,
         {41.3f, 0, 0, 30.2f, 3.4f, 6.1f},
         {0, 0, 1, 1},
         {0, 0, 1, 1},
         {1, 1, 1, 0.7f}},
    };
    // One generator serves all cases in order, so adding or moving a case changes the random
    // pixels of those after it.
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> rgba(static_cast<std::size_t>(c.texW) * c.texH * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            for (int k = 0; k < 3; ++k) rgba[i + k] = static_cast<unsigned char>(rng());
            // Some clear, some solid, the rest in between.
            const unsigned r = rng() % 4;
            // About a quarter of the texels are fully clear and a quarter fully solid, so both
            // ends of the alpha range are met as well as the blend between them.
            rgba[i + 3] = !c.translucent ? 255 : r == 0 ? 0 : r == 1 ? 255 : static_cast<unsigned char>(rng());
            // Dividing the texel index by the width gives its row from the top: with a width of 29
            // and opaqueFrom 4, texels from 116 on are made solid.
            if (c.opaqueFrom >= 0 && static_cast<int>(i / 4) / c.texW >= c.opaqueFrom) rgba[i + 3] = 255;
        }
        auto sprite = Sprite::FromPixels("Test", c.texW, c.texH, rgba);
        ASSERT_NE(sprite, nullptr);
        Ground(rng);
        // The blend depends on what was underneath, so the ground is copied before the painter
        // changes it.
        SDL_Surface* before = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_NE(before, nullptr);
        {
            // The painter lives in its own block so that it is finished, with nothing still held
            // back, before the pixels are read.
            Painter painter(renderer, W, H, CurrentRendererGeneration(), nullptr, surface);
            if (c.clip.w > 0) painter.PushClip(c.clip);
            painter.DrawSprite(*sprite, c.m, c.local, c.color, c.uv);
            if (c.clip.w > 0) painter.PopClip();
        }
        // SDL may queue draw commands; the flush carries them out before the surface is read
        // directly.
        SDL_RenderFlush(renderer);

        // The copy the painter reads: halved while it keeps a texel per screen pixel.
        Texels model{c.texW, c.texH, std::vector<double>(rgba.begin(), rgba.end())};
        {
            // The rectangle's two sides as vectors on the screen. Taking their lengths gives the
            // right scale for turned and mirrored pictures too.
            const Vec2 ex = c.m.ApplyVector({c.local.w, 0}), ey = c.m.ApplyVector({0, c.local.h});
            // Texels per screen pixel along the less shrunken side. At scales 0.37 and 0.41 that
            // is the smaller of 2.70 and 2.44, so the picture is halved once.
            double f = std::min(c.uv.w * c.texW / std::hypot(ex.x, ex.y), c.uv.h * c.texH / std::hypot(ey.x, ey.y));
            // In the turned case f starts near 4.35 and falls to 2.17, then 1.09: two halvings,
            // from 130 by 90 to 65 by 45 to 33 by 23.
            for (; f >= 2; f /= 2) model = Halve(model);
        }
        // The model works backwards, from a screen pixel to the texel under it, so it needs the
        // inverse transform.
        const Affine2D inv = c.m.Inverse();
        const double k[4] = {Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
        // Where the centre of pixel (x, y) falls in the picture: texel coordinates, or false off it.
        auto sample = [&](int x, int y, double& tu, double& tv) {
            // The pixel's centre with y turned upwards: surface row 0 lies at 44.5 when H is 45.
            const Vec2 p{x + 0.5f, H - y - 0.5f};
            // The clip and the rectangle below include their lower edges and leave out their upper
            // ones, so a centre on a shared edge belongs to one side only.
            const bool inClip = c.clip.w <= 0 || (p.x >= c.clip.x && p.x < c.clip.x + c.clip.w && p.y >= c.clip.y &&
                                                  p.y < c.clip.y + c.clip.h);
            const Vec2 q = inv.Apply(p);
            // Scaled by the model's current size, so the same formula serves the full picture and
            // a halved copy.
            tu = (c.uv.x + (q.x - c.local.x) / c.local.w * c.uv.w) * model.w;
            // The picture's rows run from the top while v and local y run from the bottom, hence
            // the 1 minus.
            tv = (1 - c.uv.y - (q.y - c.local.y) / c.local.h * c.uv.h) * model.h;
            return inClip && q.x >= c.local.x && q.x < c.local.x + c.local.w && q.y >= c.local.y &&
                   q.y < c.local.y + c.local.h;
        };
        // Within a hundredth of a texel boundary, float rounding alone can decide which texel is
        // read.
        auto nearSeam = [](double t) { return std::fabs(t - std::round(t)) < 0.01; };
        int wrong = 0, compared = 0;
        std::string first;
        // The outermost ring is left out, so a compared pixel has all four of its neighbours on
        // the surface.
        for (int y = 1; y + 1 < H; ++y)
            for (int x = 1; x + 1 < W; ++x) {
                double tu = 0, tv = 0, nu = 0, nv = 0;
                const bool drawn = sample(x, y, tu, tv);
                // The picture's outline and the seams between texels may fall either way.
                if (nearSeam(tu) || nearSeam(tv) || sample(x - 1, y, nu, nv) != drawn ||
                    sample(x + 1, y, nu, nv) != drawn || sample(x, y - 1, nu, nv) != drawn ||
                    sample(x, y + 1, nu, nv) != drawn)
                    continue;
                ++compared;
                const Uint32 was = At(before, x, y), now = At(surface, x, y);
                // Starts as the ground, which remains the expected colour where the picture does
                // not reach. This also catches drawing outside the outline or the clip.
                double want[3] = {double((was >> 16) & 255), double((was >> 8) & 255), double(was & 255)};
                if (drawn) {
                    // The texel is taken whole, with no smoothing between neighbours. The index
                    // stays in range because a drawn pixel lies inside the picture and the seam
                    // check has dropped coordinates that rounding could push onto its far edge.
                    const int tx = static_cast<int>(std::floor(tu)), ty = static_cast<int>(std::floor(tv));
                    const double* t = model.At(tx, ty);
                    // The texel's alpha and the colour's alpha multiply: 128 under a colour alpha
                    // of 0.8, which is byte 204, gives 102.4.
                    const double a = Mul(t[3], k[3]);
                    for (int ch = 0; ch < 3; ++ch) want[ch] = Over(Mul(t[ch], k[ch]), want[ch], a);
                }
                const int got[3] = {int((now >> 16) & 255), int((now >> 8) & 255), int(now & 255)};
                bool ok = true;
                // Tint, alpha and blend are each rounded to whole steps in the painter, so their
                // errors add up; the extra 0.01 absorbs noise in the doubles.
                for (int ch = 0; ch < 3; ++ch) ok = ok && std::fabs(got[ch] - want[ch]) <= 3.01;
                // The count rises only for a mismatch, and only the first one is written out, so a
                // broken case reports one readable pixel rather than thousands.
                if (!ok && wrong++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): got " + std::to_string(got[0]) +
                            " " + std::to_string(got[1]) + " " + std::to_string(got[2]) + ", want " +
                            std::to_string(want[0]) + " " + std::to_string(want[1]) + " " + std::to_string(want[2]);
            }
        // Guards the test itself: if the seam and outline rules skipped too much, no mismatch
        // would mean little. More than 1507 of the 3015 pixels must have been compared.
        EXPECT_GT(compared, W * H / 2);
        EXPECT_EQ(wrong, 0) << first;
        SDL_FreeSurface(before);
    }
}

// A fill with whole-number edges has no doubtful outline, so here the border pixels are checked
// too and none is skipped.
TEST_F(SoftwarePainterTest, TranslucentFillsBlendEveryPixelOfTheirRectangleAndNoOther) {
    struct Fill {
        const char* name;
        Rect r;
        Color color;
    };
    // Widths of 67, 29 and 3 all leave a remainder when pixels are taken in fours, and the last is
    // shorter than one such group.
    const Fill fills[] = {
        {"whole screen", {0, 0, W, H}, {0.02f, 0.03f, 0.06f, 0.9f}},
        {"odd span", {3, 4, 29, 7}, {0.9f, 0.2f, 0.4f, 0.35f}},
        {"three pixels", {10, 10, 3, 1}, {1, 1, 1, 0.5f}},
    };
    std::mt19937 rng(5);
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.name);
        Ground(rng);
        SDL_Surface* before = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_NE(before, nullptr);
        {
            Painter painter(renderer, W, H, CurrentRendererGeneration(), nullptr, surface);
            painter.FillScreenRect(f.r, f.color);
        }
        const double k[4] = {Byte(f.color.r), Byte(f.color.g), Byte(f.color.b), Byte(f.color.a)};
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Uint32 was = At(before, x, y), now = At(surface, x, y);
                // Row y from the top is row H - 1 - y from the bottom. The one-row fill at height
                // 10 therefore lands on surface row 34.
                const bool inside = x >= f.r.x && x < f.r.x + f.r.w && H - 1 - y >= f.r.y && H - 1 - y < f.r.y + f.r.h;
                for (int ch = 0; ch < 3; ++ch) {
                    // The shift is 16, 8 and 0 for red, green and blue.
                    const double d = (was >> (16 - 8 * ch)) & 255;
                    const double want = inside ? Over(k[ch], d, k[3]) : d;
                    // Counts channels rather than pixels. The tolerance is tighter than for
                    // pictures because no texel is multiplied in first, leaving a single blend to
                    // round.
                    if (std::fabs(double((now >> (16 - 8 * ch)) & 255) - want) > 1.01) ++wrong;
                }
            }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(before);
    }
}

// An opaque picture over the whole screen is laid down only when the next draw comes, leaving
// out the rows that draw hides from edge to edge: the frame must be the one drawn in order,
// whatever comes after it.
TEST_F(SoftwarePainterTest, ABackgroundLaidWithTheNextDrawGivesTheFrameOfBothInTurn) {
    // The generator is passed by reference, so successive pictures differ. An opaque picture draws
    // no random alpha, so changing that flag shifts the pictures made after it.
    auto picture = [](int w, int h, std::mt19937& rng, bool translucent) {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            for (int k = 0; k < 3; ++k) rgba[i + k] = static_cast<unsigned char>(rng());
            rgba[i + 3] = translucent ? static_cast<unsigned char>(rng()) : 255;
        }
        return Sprite::FromPixels("Test", w, h, rgba);
    };
    std::mt19937 rng(23);
    auto background = picture(61, 41, rng, false), other = picture(9, 3, rng, false);
    auto block = picture(1, 1, rng, false), glass = picture(9, 3, rng, true);
    // A ground tile: translucent along its top edge, opaque below it.
    std::vector<unsigned char> tileRgba(11 * 6 * 4);
    for (std::size_t i = 0; i < tileRgba.size(); i += 4) {
        for (int k = 0; k < 3; ++k) tileRgba[i + k] = static_cast<unsigned char>(rng());
        // The first 22 texels, two rows of 11, get random alpha; the four rows below are solid.
        tileRgba[i + 3] = i / 4 < 2 * 11 ? static_cast<unsigned char>(rng()) : 255;
    }
    auto tile = Sprite::FromPixels("Test", 11, 6, tileRgba);
    // The 61 by 41 background reaches from -2.3 to about 69.1 across and from -1.9 to about 46.1
    // up, past all four edges of the 67 by 45 surface.
    const Affine2D enlarged{1.17f, 0, 0, 1.17f, -2.3f, -1.9f};  // covers the screen, a little enlarged
    const Color solid = TestDraws::Solid, faded = TestDraws::Faded;
    std::vector<TestDraws::NextDraw> nexts = TestDraws::AcrossTheScreen(W, H, block);
    // These draws capture the local sprites by reference, so the list must not outlive this test
    // body.
    nexts.insert(nexts.end(),
                 {
                     {"an opaque picture stretched across, tinted",
                      [&](Painter& p) {
                          // Spans -3.1 to 69.8, the full width. A tint leaves it opaque, so it
                          // does hide whole rows of the background.
                          p.DrawSprite(*other, {8.1f, 0, 0, 3.7f, -3.1f, 4.4f}, {0, 0, 9, 3}, {0.5f, 1, 0.8f, 1});
                      }},
                     {"an opaque picture across, faded",
                      [&](Painter& p) {
                          // The same shape, but now the background shows through, so none of its
                          // rows may be left out.
                          p.DrawSprite(*other, {8.1f, 0, 0, 3.7f, -3.1f, 4.4f}, {0, 0, 9, 3}, faded);
                      }},
                     {"a translucent picture across",
                      [&](Painter& p) {
                          p.DrawSprite(*glass, {8.1f, 0, 0, 3.7f, -3.1f, 4.4f}, {0, 0, 9, 3}, Color::White());
                      }},
                     {"an opaque picture across, turned",
                      [&](Painter& p) {
                          // The lower edge climbs 3.6 pixels from left to right, so the rows near
                          // it are hidden for only part of their width.
                          p.DrawSprite(*other, {8.1f, 0.4f, -0.3f, 3.7f, -3.1f, 4.4f}, {0, 0, 9, 3}, Color::White());
                      }},
                     {"the background again, then a band",
                      [&](Painter& p) {
                          // The second background covers the first completely and becomes the
                          // picture beneath the band that follows.
                          p.DrawSprite(*background, {1.2f, 0, 0, 1.2f, -3.3f, -2.7f}, {0, 0, 61, 41}, Color::White());
                          p.FillScreenRect({0, 20, W, 5}, solid);
                      }},
                     {"ground tiles side by side, then a translucent band over them",
                      [&](Painter& p) {
                          // The step equals a tile's drawn width, 12.43, so the tiles meet without
                          // overlap. No single tile spans the screen, but the seven together do.
                          for (int i = 0; i < 7; ++i)
                              p.DrawSprite(*tile, {1.13f, 0, 0, 1.3f, -4.2f + 11 * 1.13f * i, 2.4f}, {0, 0, 11, 6},
                                           Color::White());
                          p.FillScreenRect({0, 4, W, 3}, faded);
                      }},
                     {"mirrored and tinted tiles, one faded, under a turned translucent picture",
                      [&](Painter& p) {
                          // Mirrored tiles extend leftwards from their origin, so the row is built
                          // from the right edge. The faded third tile leaves a stretch where the
                          // background shows in otherwise covered rows.
                          for (int i = 0; i < 5; ++i)
                              p.DrawSprite(*tile, {-1.4f, 0, 0, 1.7f, 70.1f - 11 * 1.4f * i, 12.6f}, {0, 0, 11, 6},
                                           i == 2 ? faded : Color{0.9f, 0.5f, 1, 1});
                          p.DrawSprite(*glass, {3.1f, 1.9f, -1.4f, 2.7f, 30.2f, 8.3f}, {0, 0, 9, 3}, Color::White());
                      }},
                     {"narrow opaque blocks along the same rows, then a translucent band over them all",
                      [&](Painter& p) {
                          // Blocks three wide at every sixth pixel leave gaps, and the changing
                          // height staggers their edges. The background must still appear between
                          // them, under the band.
                          for (int i = 0; i < 11; ++i) p.FillScreenRect({2.f + 6 * i, 15.2f + (i % 3), 3, 7}, solid);
                          p.DrawSprite(*glass, {8.1f, 0, 0, 4.2f, -3.1f, 14.4f}, {0, 0, 9, 3}, Color::White());
                      }},
                     {"an opaque picture short of the edges, then translucent triangles through SDL over it",
                      [&](Painter& p) {
                          // Runs from 10.2 to 47.1, so background is needed on both sides of it in
                          // the same rows.
                          p.DrawSprite(*other, {4.1f, 0, 0, 3.7f, 10.2f, 12.3f}, {0, 0, 9, 3}, Color::White());
                          const Color half{0.9f, 0.2f, 0.4f, 0.5f};
                          // The triangle blends with what is already on the surface, so anything
                          // held back has to be laid down before SDL draws it.
                          p.DrawGeometry(nullptr, false,
                                         {{{5, 5}, {0, 0}, half}, {{50, 14}, {1, 0}, half}, {{22, 38}, {1, 1}, half}},
                                         {0, 1, 2});
                      }},
                 });
    for (const TestDraws::NextDraw& next : nexts) {
        SCOPED_TRACE(next.name);
        // In one frame.
        Ground(rng);
        {
            Painter painter(renderer, W, H, CurrentRendererGeneration(), nullptr, surface);
            // The generator has moved on between the two passes, so their grounds differ. A pixel
            // that was neither cleared nor painted would therefore show up as a difference.
            painter.Clear({0.1f, 0.1f, 0.1f, 1});
            painter.DrawSprite(*background, enlarged, {0, 0, 61, 41}, Color::White());
            next.draw(painter);
        }
        // Keeps the first frame, since the second pass draws over the same surface.
        SDL_Surface* once = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_NE(once, nullptr);
        // The background done with before the next draw starts.
        Ground(rng);
        {
            // Ending this painter's block forces the background down whole, before it can be known
            // what the next draw hides.
            Painter painter(renderer, W, H, CurrentRendererGeneration(), nullptr, surface);
            painter.Clear({0.1f, 0.1f, 0.1f, 1});
            painter.DrawSprite(*background, enlarged, {0, 0, 61, 41}, Color::White());
        }
        {
            // A new painter without a Clear, so the finished background stays and the next draw
            // goes on top of it.
            Painter painter(renderer, W, H, CurrentRendererGeneration(), nullptr, surface);
            next.draw(painter);
        }
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) wrong += At(once, x, y) != At(surface, x, y);
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(once);
    }
}

}  // namespace
}  // namespace Engine
