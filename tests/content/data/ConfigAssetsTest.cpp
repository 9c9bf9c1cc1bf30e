/*
 * Checks how configuration addresses become files and typed objects, both directly and through
 * asynchronous requests, and how the car blueprint provider is filled from them. The tests share
 * the asset root, which is global: Write puts a file in a temporary folder and points the root
 * there, and TearDown puts the old root back. Failures are observed in two ways, as an empty
 * result and as an error line in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "car/CarBlueprintsConfig.h"
#include "car/SparePartsConfig.h"
#include "content/Content.h"
#include "content/data/ConfigAssets.h"
#include "profile/CarBlueprintsProvider.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using Engine::LogLevel;

// Until a test calls Write it reads the shipped assets; from the first Write on, it sees just the
// files it wrote itself.
class ConfigAssetsTest : public TestSupport::EngineFixture {
protected:
    // The root is remembered before a test can change it. The config folder must exist too, since
    // std::ofstream does not create folders.
    void SetUp() override {
        EngineFixture::SetUp();
        root = Engine::Assets::Root();
        std::filesystem::create_directories(dir.path / "config");
    }
    // The root outlives the fixture object, so without this the next test would look in a
    // temporary folder.
    void TearDown() override {
        Engine::Assets::SetRoot(root);
        EngineFixture::TearDown();
    }
    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // before the root moves.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.path / "config" / name) << text;
        Engine::Assets::SetRoot(dir.path.string());
    }
    TestSupport::TempDir dir;
    std::string root;
};

TEST_F(ConfigAssetsTest, AddressesMapToFilesUnderConfig) {
    EXPECT_EQ(Content::ConfigAssetFile("Config/AllSpares"), "config/AllSpares.json");
    // An address needs a name after the prefix, the right prefix, and no way out of the config
    // folder. Anything else gives nullopt.
    EXPECT_EQ(Content::ConfigAssetFile("Config/"), std::nullopt);
    EXPECT_EQ(Content::ConfigAssetFile("Other/AllSpares"), std::nullopt);
    EXPECT_EQ(Content::ConfigAssetFile("Config/../../etc/passwd"), std::nullopt);
}

TEST_F(ConfigAssetsTest, MissingAndBrokenAssetsLogAndAnswerNothing) {
    // One file is cut off in the middle and fails to parse; the other is valid JSON whose Data is
    // a number where a list belongs.
    Write("Broken.json", R"({"Data": [ {"UID": )");
    Write("WrongShape.json", R"({"Data": 5})");
    EXPECT_EQ(Content::LoadConfigAsset<SparePartsConfig>("Config/Nope"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Configuration asset Config/Nope (config/Nope.json) is missing"));
    EXPECT_EQ(Content::LoadConfigAsset<SparePartsConfig>("Config/Broken"), nullptr);
    EXPECT_EQ(Content::LoadConfigAsset<CarBlueprintsConfig>("Config/WrongShape"), nullptr);
    // The parser's own words follow this prefix, so the test fixes the prefix alone, and that it
    // is logged exactly once.
    int broken = 0;
    for (auto& l : log->Lines())
        broken += l.text.starts_with("Configuration asset Config/Broken (config/Broken.json) is broken: ");
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(Content::LoadConfigAsset<SparePartsConfig>("NotAnAddress"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "NotAnAddress is not a configuration address"));
}

TEST_F(ConfigAssetsTest, IndexesAreBuiltOnLoad) {
    // Each list repeats a UID. The repeat must be logged and skipped while the load itself still
    // succeeds.
    Write("Parts.json", R"({"Data":[{"UID":"W","MyType":1,"Connectors":[2]},{"UID":"W","MyType":1}]})");
    Write("Cars.json", R"({"Data":[{"UID":"A","PartsShort":[]},{"UID":"A","PartsShort":[]}]})");
    auto parts = Content::LoadConfigAsset<SparePartsConfig>("Config/Parts");
    ASSERT_NE(parts, nullptr);
    EXPECT_NE(parts->Get(FSparePart::EType::WHEEL, "W"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Duplicate part type and UID: WHEEL : W  Skip..."));
    auto cars = Content::LoadConfigAsset<CarBlueprintsConfig>("Config/Cars");
    EXPECT_TRUE(Logged(LogLevel::Error, "Duplicated Car blueprint UID! A -> Skip..."));
    // The first of the two records wins, so the lookup gives the same object as the front of the
    // list.
    EXPECT_EQ(cars->Get("A"), cars->Data->front());
}

TEST_F(ConfigAssetsTest, AsyncLoadsCompleteOnALaterFrame) {
    // The asynchronous requests below go through the asset system by address, so the content has
    // to be registered first.
    Content::RegisterAll();
    auto request = Engine::Assets::LoadAsync<SparePartsConfig>(Content::ConfigAddress::AllSpares);
    // Even a file that is at hand must not complete within the call; callers can count on at least
    // one step in between.
    EXPECT_FALSE(request.IsDone());
    ASSERT_TRUE(StepUntil([&] { return request.IsDone(); }, 5));
    ASSERT_TRUE(request.Succeeded()) << request.Error();
    EXPECT_NE(request.Result()->Get(FSparePart::EType::PILOT, "PilotRookie"), nullptr);
    auto missing = Engine::Assets::LoadAsync<CarBlueprintsConfig>("Config/NoSuchList");
    ASSERT_TRUE(StepUntil([&] { return missing.IsDone(); }, 5));
    EXPECT_FALSE(missing.Succeeded());
    EXPECT_EQ(missing.Error(), "Configuration asset Config/NoSuchList (config/NoSuchList.json) is missing");
}

TEST_F(ConfigAssetsTest, TheProviderGetsItsThreeLists) {
    auto* p = Engine::GameObject::Create("Provider")->AddComponent<CarBlueprintsProvider>();
    Content::SetUpCarBlueprintsProvider(*p);
    ASSERT_TRUE(p->EasyCars && p->AllEnemyCarsAvailable && p->NonStandardCars);
    EXPECT_NE(p->EasyCars->Get(""), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);

    // Write also moves the root, so the other two lists are now missing. One broken list and two
    // missing ones give the three errors expected below.
    Write("EasyCars.json", "not json");
    Content::SetUpCarBlueprintsProvider(*p);
    EXPECT_EQ(p->EasyCars, nullptr);  // a broken list leaves the field empty
    EXPECT_EQ(p->AllEnemyCarsAvailable, nullptr);
    EXPECT_GE(log->Count(LogLevel::Error), 3);
}
