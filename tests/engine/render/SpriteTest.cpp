#include "engine/render/Sprite.h"

#include <fstream>

#include "engine/core/Assets.h"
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
    EXPECT_TRUE(Logged(LogLevel::Warning,
                       "Picture art/broken.svg couldn't be loaded: broken SVG file (no complete <svg> element) (art/broken.svg)"));
    EXPECT_EQ(Sprites::Load("art/broken.svg"), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Warning), 2);  // said once
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(SpriteTest, AnSvgIsNeverDrawnLargerThanATextureOrWithoutASize) {
    Write("art/huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200000" height="100000"><rect width="10" height="10"/></svg>)");
    Write("art/huge_mm.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000mm" height="2000mm"><rect width="1" height="1"/></svg>)");
    Write("art/sizeless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10"/></svg>)");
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
    EXPECT_TRUE(Logged(LogLevel::Warning,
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

}  // namespace
}  // namespace Engine
