#include "engine/render/Sprite.h"

#include <fstream>

#include <SDL_image.h>

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/render/Screen.h"
#include "engine/render/SpritePixels.h"
#include "support/EngineFixture.h"

namespace Engine {
namespace {

constexpr const char* kRedSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="20" height="20" fill="#ff0000"/></svg>)";
constexpr const char* kLeftMask =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="10" height="20" fill="#ffffff"/></svg>)";

// Pictures in a temporary asset root.
class SpriteTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Sprites::ResetMappings();
        Sprites::Install();  // pictures by address, as the screen or the content would install
        Assets::SetRoot(dir.path.string());
    }
    void TearDown() override {
        Sprites::ResetMappings();
        Assets::SetRoot(KORDAN_ASSET_DIR);
        EngineFixture::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) {
        auto p = dir.path / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    TestSupport::TempDir dir;
};

TEST_F(SpriteTest, AnSvgFileLoadsAtItsOwnSizeWithItsMask) {
    Write("art/part.svg", kRedSquare);
    Write("art/part.mask.svg", kLeftMask);
    auto s = Sprites::Load("art/part.svg");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width(), 40);
    EXPECT_EQ(s->Height(), 20);
    EXPECT_EQ(s->Name(), "part");
    EXPECT_EQ(s->PixelAt(5, 5).r, 1.f);
    EXPECT_EQ(s->PixelAt(30, 5).a, 0.f);
    ASSERT_TRUE(s->HasMask());
    EXPECT_EQ(s->PixelAt(5, 5, true).a, 1.f);
    EXPECT_EQ(s->PixelAt(15, 5, true).a, 0.f);
    EXPECT_EQ(Sprites::Load("art/part.svg"), s);  // cached
}

// Pictures drawn at a multiple of their size are rasterised once, at a size taken from the SVG
// header: it must be the size SDL_image gives the picture, for every shipped picture.
// A picture file holds its size from the load and its pixels only from the first read or draw;
// pixels nothing holds go at a scene unload and come back the same when read again.
TEST_F(SpriteTest, PixelsAreMadeWhenFirstReadAndLetGoWhenNoSceneHoldsThePicture) {
    Write("art/part.svg", kRedSquare);
    Write("art/part.mask.svg", kLeftMask);
    Write("art/other.svg", kRedSquare);
    auto s = Sprites::Load("art/part.svg");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width(), 40);
    EXPECT_TRUE(s->HasMask());
    EXPECT_EQ(s->Pixels()->base, nullptr);
    EXPECT_EQ(s->Pixels()->mask, nullptr);
    EXPECT_EQ(s->PixelAt(5, 5).r, 1.f);
    ASSERT_NE(s->Pixels()->base, nullptr);
    EXPECT_EQ(s->Pixels()->base->w, 40);
    EXPECT_EQ(s->PixelAt(5, 5, true).a, 1.f);

    // Held by a scene object (here: this test), the pixels stay through a scene unload.
    EXPECT_EQ(Sprites::Load("art/other.svg")->PixelAt(5, 5).r, 1.f);
    Engine::SceneManager::Register("Empty", [] {});
    Engine::SceneManager::LoadScene("Empty");
    Step();
    EXPECT_NE(s->Pixels()->base, nullptr);
    EXPECT_EQ(Sprites::Load("art/other.svg")->Pixels()->base, nullptr);

    std::weak_ptr<SpritePixels> pixels = s->Pixels();
    s.reset();
    Sprites::ReleaseUnused();
    auto again = Sprites::Load("art/part.svg");
    ASSERT_EQ(again->Pixels(), pixels.lock());
    EXPECT_EQ(again->Pixels()->base, nullptr);
    EXPECT_EQ(again->Pixels()->mask, nullptr);
    EXPECT_EQ(again->PixelAt(5, 5).r, 1.f);
    EXPECT_EQ(again->PixelAt(30, 5).a, 0.f);
    EXPECT_EQ(again->PixelAt(15, 5, true).a, 0.f);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0);
}

// A window makes a large picture's pixels at the share of its size it is shown at, in quarter
// steps that only grow; its own size, and what it reads as, stay the same.
TEST_F(SpriteTest, ALargePictureIsMadeAtTheSizeAWindowShowsIt) {
    Write("art/wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="512">)"
                          R"(<rect width="512" height="512" fill="#ff0000"/></svg>)");
    Write("art/small.svg", kRedSquare);
    auto wide = Sprites::Load("art/wide.svg");
    ASSERT_NE(wide, nullptr);
    auto& px = *wide->Pixels();
    struct Case {
        float shownW, shownH;
        int rasterW;
    };
    for (const Case& c : {Case{300, 150, 512}, Case{200, 100, 512}, Case{900, 450, 1024}, Case{100, 50, 1024}}) {
        px.FitToScreen(c.shownW, c.shownH);
        ASSERT_TRUE(px.Require());
        EXPECT_EQ(px.base->w, c.rasterW) << c.shownW;
        EXPECT_EQ(px.base->h, c.rasterW / 2) << c.shownW;
        EXPECT_EQ(wide->Width(), 1024);
        EXPECT_EQ(wide->PixelAt(100, 100).r, 1.f) << c.shownW;
        EXPECT_EQ(wide->PixelAt(900, 100).a, 0.f) << c.shownW;
    }
    auto small = Sprites::Load("art/small.svg");
    small->Pixels()->FitToScreen(4, 2);
    ASSERT_TRUE(small->Pixels()->Require());
    EXPECT_EQ(small->Pixels()->base->w, 40);
}

TEST_F(SpriteTest, AnSvgHeaderGivesTheSizeSdlImageRasterisesAt) {
    int checked = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(std::string(KORDAN_ASSET_DIR) + "/art")) {
        if (e.path().extension() != ".svg") continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int w = 0, h = 0;
        ASSERT_TRUE(SvgNaturalSize(text, w, h)) << e.path();
        SDL_Surface* s = IMG_Load(e.path().string().c_str());
        ASSERT_NE(s, nullptr) << e.path();
        EXPECT_EQ(w, s->w) << e.path();
        EXPECT_EQ(h, s->h) << e.path();
        SDL_FreeSurface(s);
        ++checked;
    }
    EXPECT_GT(checked, 0);

    struct Case {
        const char* svg;
        bool ok;
        int w, h;
    };
    for (const Case& c :
         {Case{R"(<svg xmlns="x" width="12.5px" height="7">)", true, 13, 7},
          Case{R"(<svg viewBox="0 0 10 10">)", false, 0, 0}, Case{R"(<svg width="10%" height="5">)", false, 0, 0},
          Case{R"(<svg width="-3" height="5">)", false, 0, 0},
          Case{R"(<svg width="5062" height="10822222222222222222222222222221">)", false, 0, 0},
          Case{R"(<svg width="inf" height="5">)", false, 0, 0}}) {
        int w = 0, h = 0;
        EXPECT_EQ(SvgNaturalSize(c.svg, w, h), c.ok) << c.svg;
        if (c.ok) {
            EXPECT_EQ(std::pair(w, h), std::pair(c.w, c.h)) << c.svg;
        }
    }
}

TEST_F(SpriteTest, AnSvgWithoutASizeInItsHeaderStillLoadsAtAMultiple) {
    Write(
        "art/nosize.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20"><rect width="20" height="20" fill="#ff0000"/></svg>)");
    SpriteImport twice;
    twice.rasterScale = 2;
    auto s = Sprites::LoadFile("art/nosize.svg", twice);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width(), 80);
    EXPECT_EQ(s->Height(), 40);
    EXPECT_EQ(s->PixelAt(10, 10).r, 1.f);
}

TEST_F(SpriteTest, AddressesResolveThroughMapsAtlasesAndPrefixes) {
    Write("art/icons/T_Icon_WHEEL_W1.svg", kRedSquare);
    Write("art/items/SOFT.svg", kRedSquare);
    Write("art/big.svg", kRedSquare);
    Sprites::MapAtlas("T_Icons_SpareParts", "art/icons");
    Sprites::MapPrefix("Resource/", "art/items/");
    SpriteImport im;
    im.rasterScale = 2;
    im.pixelsPerUnit = 20;
    Sprites::Map("Big", "art/big.svg", im);
    ASSERT_NE(Sprites::Load("T_Icons_SpareParts[T_Icon_WHEEL_W1]"), nullptr);
    ASSERT_NE(Sprites::Load("Resource/SOFT.png"), nullptr);  // a .png address served by the .svg
    auto big = Sprites::Load("Big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->Width(), 80);
    EXPECT_EQ(big->Size(), (Vec2{4, 2}));
    EXPECT_EQ(Sprites::Resolve("Atlas[Name]").file, "Atlas/Name.svg");  // an unmapped atlas is a folder
}

TEST_F(SpriteTest, MissingAndBrokenPicturesWarnOnceAndYieldNothing) {
    Write("art/broken.svg", "<svg this is not a picture");
    EXPECT_EQ(Sprites::Load("art/none.svg"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Picture art/none.svg couldn't be loaded: file not found (art/none.svg)"));
    EXPECT_EQ(Sprites::Load("art/broken.svg"), nullptr);
    EXPECT_TRUE(Logged(
        LogLevel::Warning,
        "Picture art/broken.svg couldn't be loaded: broken SVG file (no complete <svg> element) (art/broken.svg)"));
    EXPECT_EQ(Sprites::Load("art/broken.svg"), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Warning), 2);  // said once
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(SpriteTest, AnSvgIsNeverDrawnLargerThanATextureOrWithoutASize) {
    Write(
        "art/huge.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200000" height="100000"><rect width="10" height="10"/></svg>)");
    Write(
        "art/huge_mm.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000mm" height="2000mm"><rect width="1" height="1"/></svg>)");
    Write("art/sizeless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10"/></svg>)");
    // A side no int holds is cut down like any other, not turned into one.
    Write("art/needle.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="1e31"><rect width="1" height="1"/></svg>)");
    auto needle = Sprites::Load("art/needle.svg");
    ASSERT_NE(needle, nullptr);
    EXPECT_EQ(std::pair(needle->Width(), needle->Height()), std::pair(1, 4096));
    // A side a double holds, but not once scaled up.
    Write("art/widest.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1.2e308 40"><rect width="1" height="1"/></svg>)");
    SpriteImport twice;
    twice.rasterScale = 2;
    auto widest = Sprites::LoadFile("art/widest.svg", twice);
    ASSERT_NE(widest, nullptr);
    EXPECT_EQ(std::pair(widest->Width(), widest->Height()), std::pair(4096, 1));
    auto huge = Sprites::Load("art/huge.svg");
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->Width(), 4096);
    EXPECT_EQ(huge->Height(), 2048);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Picture " + Assets::PathOf("art/huge.svg") +
                                              " declares 200000 x 100000 pixels; drawn at 4096 x 2048"));
    auto mm = Sprites::Load("art/huge_mm.svg");  // 2 m at 96 dpi
    ASSERT_NE(mm, nullptr);
    EXPECT_EQ(mm->Width(), 4096);
    EXPECT_EQ(Sprites::Load("art/sizeless.svg"), nullptr);
    EXPECT_TRUE(
        Logged(LogLevel::Warning,
               "Picture art/sizeless.svg couldn't be loaded: broken SVG file (no size declared) (art/sizeless.svg)"));
}

TEST_F(SpriteTest, LoadingByAddressCompletesOnALaterFrame) {
    Write("art/part.svg", kRedSquare);
    auto ok = Assets::LoadAsync<Sprite>("art/part.svg");
    auto bad = Assets::LoadAsync<Sprite>("art/missing.svg");
    EXPECT_FALSE(ok.IsDone());
    Step();
    ASSERT_TRUE(ok.Succeeded());
    EXPECT_EQ(ok.Result()->Width(), 40);
    EXPECT_TRUE(bad.IsDone());
    EXPECT_FALSE(bad.Succeeded());
    EXPECT_EQ(bad.Error(), "No picture at address art/missing.svg");
}

// An off-screen target draws from pixels: a picture loaded while one is up (the scene being
// built under the scene-change cover) is made at once, whether loaded by address or by a
// request, and made again when loaded after it was let go; once there is no target, a load
// makes nothing again.
TEST_F(SpriteTest, AnOffScreenTargetHasPicturesMadeAsTheyAreLoaded) {
    Write("art/part.svg", kRedSquare);
    Write("art/part.mask.svg", kLeftMask);
    Write("art/other.svg", kRedSquare);
    ASSERT_TRUE(Screen::InitHeadless(64, 64));
    auto s = Sprites::Load("art/part.svg");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->Pixels()->base, nullptr);
    EXPECT_EQ(s->Pixels()->base->w, 40);
    EXPECT_NE(s->Pixels()->mask, nullptr);
    EXPECT_EQ(s->Pixels()->baseTextures.opaque, 0);  // half of it is clear: found with the pixels
    auto request = Assets::LoadAsync<Sprite>("art/other.svg");
    Step();
    ASSERT_TRUE(request.Succeeded());
    EXPECT_NE(request.Result()->Pixels()->base, nullptr);

    std::weak_ptr<SpritePixels> pixels = s->Pixels();
    s.reset();
    Sprites::ReleaseUnused();
    ASSERT_FALSE(pixels.expired());
    EXPECT_EQ(pixels.lock()->base, nullptr);
    EXPECT_NE(Sprites::Load("art/part.svg")->Pixels()->base, nullptr);

    Screen::Shutdown();
    Sprites::ReleaseUnused();
    EXPECT_EQ(Sprites::Load("art/part.svg")->Pixels()->base, nullptr);
    Screen::SetSize(1280, 720);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace Engine
