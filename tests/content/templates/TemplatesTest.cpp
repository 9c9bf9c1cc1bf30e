/*
 * Covers the step from prefab addresses to template files: first the plain text mapping, then
 * instantiation through Engine::Assets once RegisterTemplates has run. The second part uses a
 * temporary asset root, so whether an address has a template depends on the files the test writes.
 */
#include "content/templates/Templates.h"

#include <fstream>

#include "content/templates/TemplateBuilder.h"
#include "support/EngineFixture.h"

namespace {
using Kordan::Content::TemplateFileFor;

// The prefix "Assets/_Kordan/Prefabs/" becomes "templates/" and ".prefab" becomes ".json", with
// the folders between them kept.
TEST(TemplatesTest, AddressesNameFilesUnderTemplates) {
    EXPECT_EQ(TemplateFileFor("Assets/_Kordan/Prefabs/Combat/SpareParts/SparePart_WHEEL_WheelBasic.prefab"),
              "templates/Combat/SpareParts/SparePart_WHEEL_WheelBasic.json");
    EXPECT_EQ(TemplateFileFor("Assets/_Kordan/Prefabs/Combat/Car.prefab"), "templates/Combat/Car.json");
    // An empty result means the address has no template file. The cases cover an empty address, no
    // name between prefix and extension, another folder, another extension and a bare name.
    for (const char* other : {"", "Assets/_Kordan/Prefabs/.prefab", "Assets/_Kordan/Configs/Configs.prefab",
                              "Assets/_Kordan/Prefabs/Combat/Car.png", "VFX_Hit"})
        EXPECT_EQ(TemplateFileFor(other), "") << other;
}

class TemplateResolverTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(dir.path.string());
        Kordan::Content::TemplateBuilder::ClearCache();
        Kordan::Content::RegisterTemplates();
    }
    void TearDown() override {
        Kordan::Content::TemplateBuilder::ClearCache();
        Engine::Assets::SetRoot(previousRoot);
        EngineFixture::TearDown();
    }
    TestSupport::TempDir dir;
    std::string previousRoot;
};

TEST_F(TemplateResolverTest, AnAddressWithAFileInstantiatesOnALaterFrame) {
    std::filesystem::create_directories(dir.path / "templates/Combat");
    std::ofstream(dir.File("templates/Combat/Thing.json")) << R"({"Root": {"Name": "Thing"}})";
    EXPECT_TRUE(Engine::Assets::HasTemplate("Assets/_Kordan/Prefabs/Combat/Thing.prefab"));
    EXPECT_FALSE(Engine::Assets::HasTemplate("Assets/_Kordan/Prefabs/Combat/Other.prefab"));

    auto ok = Engine::Assets::InstantiateAsync("Assets/_Kordan/Prefabs/Combat/Thing.prefab");
    auto missing = Engine::Assets::InstantiateAsync("Assets/_Kordan/Prefabs/Combat/Other.prefab");
    // Even with the file present, the request is not complete on return; callers must let a frame
    // pass before taking the result.
    EXPECT_FALSE(ok.IsDone());
    Step();
    ASSERT_TRUE(ok.Succeeded());
    EXPECT_EQ(ok.Result()->Get()->Name(), "Thing");
    // A missing template also completes, as a failure, so code waiting on IsDone does not wait for
    // ever.
    EXPECT_TRUE(missing.IsDone());
    EXPECT_FALSE(missing.Succeeded());
}

}  // namespace
