/*
 * Runs the content check over a private copy of the shipped configuration, templates and art,
 * first untouched and then with three part templates damaged. SetUp copies the folders, moves the
 * asset root to the copy and loads the catalogue from there. Check then gathers faults from both
 * the catalogue and the vehicle templates into one report, which the tests search by exact text.
 */
#include "content/templates/TemplateCheck.h"

#include <filesystem>
#include <fstream>

#include "car/KordanStatics.h"
#include "content/Content.h"
#include "content/data/ConfigAssets.h"
#include "content/templates/TemplateBuilder.h"
#include "support/EngineFixture.h"

namespace {
using namespace Kordan;

class TemplateCheckTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Content::RegisterAll();
        root = Engine::Assets::Root();
        // Tests delete and overwrite templates, so they must work on copies; the real root has to
        // be read before SetRoot replaces it.
        for (const char* folder : {"config", "templates", "art"})
            std::filesystem::copy(root + "/" + folder, dir.path / folder, std::filesystem::copy_options::recursive);
        Engine::Assets::SetRoot(dir.path.string());
        // Templates parsed under the earlier root would otherwise stand in for the copied files of
        // the same name.
        Content::TemplateBuilder::ClearCache();
        catalogue = Content::LoadConfigAsset<SparePartsConfig>(Content::ConfigAddress::AllSpares);
    }
    void TearDown() override {
        Engine::Assets::SetRoot(root);
        Content::TemplateBuilder::ClearCache();
        EngineFixture::TearDown();
    }
    ContentCheckReport Check() {
        ContentCheck check;
        // With this set, a catalogue part that has no combat template counts as a fault, which the
        // removed wheel below relies on.
        check.bRequirePartTemplates = true;
        check.CheckCatalogue(catalogue.get());
        Content::CheckVehicleTemplates(check, catalogue.get());
        return check.Report;
    }
    // Compares whole messages, so a fault with extra or different wording does not match.
    bool Has(const ContentCheckReport& r, const std::string& text) {
        for (auto& f : r.Faults)
            if (f == text) return true;
        return false;
    }
    std::string File(const char* name) { return (dir.path / "templates/Combat/SpareParts" / name).string(); }
    TestSupport::TempDir dir;
    std::string root;
    std::shared_ptr<SparePartsConfig> catalogue;
};

TEST_F(TemplateCheckTest, TheShippedTemplatesPass) {
    auto report = Check();
    EXPECT_TRUE(report.Ok()) << (report.Faults.empty() ? "" : report.Faults[0]);
    for (auto& p : *catalogue->Data)
        EXPECT_TRUE(Engine::Assets::HasTemplate(KordanStatics::GetSparePartPrefabPath(p))) << p->UID;
    // Nothing built for the check is left behind.
    EXPECT_EQ(Engine::Runtime::Get().ObjectCount(), 0u);
}

TEST_F(TemplateCheckTest, AMissingBrokenOrIncompleteTemplateIsAFault) {
    // Each part is damaged differently: one file is gone, one names an unregistered component, and
    // one builds but lacks required components and a loadable picture.
    std::filesystem::remove(File("SparePart_WHEEL_WheelBasic.json"));
    std::ofstream(File("SparePart_ARMOR_BoxWood.json")) << R"({"Root": {"Components": [{"Type": "Wheelbarrow"}]}})";
    std::ofstream(File("SparePart_ARMOR_BoxMetal.json"))
        << R"({"Root": {"Components": [{"Type": "SparePartBase"}, {"Type": "SpriteRenderer", "Sprite": "art/nothing.svg"}]}})";
    auto report = Check();
    EXPECT_TRUE(Has(report,
                    "part catalogue: WHEEL WheelBasic has no combat template at "
                    "Assets/_Kordan/Prefabs/Combat/SpareParts/SparePart_WHEEL_WheelBasic.prefab"));
    EXPECT_TRUE(
        Has(report,
            "part template templates/Combat/SpareParts/SparePart_ARMOR_BoxWood.json: Template "
            "templates/Combat/SpareParts/SparePart_ARMOR_BoxWood.json: (root): unknown component type Wheelbarrow"));
    const std::string metal = "part template templates/Combat/SpareParts/SparePart_ARMOR_BoxMetal.json";
    EXPECT_TRUE(Has(report, metal + " has no Health on its root"));
    EXPECT_TRUE(Has(report, metal + " has no Rigidbody2D on its root"));
    EXPECT_TRUE(Has(report, metal + " has no health bar"));
    EXPECT_TRUE(Has(report, metal + " has 1 picture that cannot be loaded"));
    // One fault for the wheel, one for the wooden box and four for the metal box make six, so a
    // single mistake must not set off further reports.
    EXPECT_EQ(report.Faults.size(), 6u);
}

}  // namespace
