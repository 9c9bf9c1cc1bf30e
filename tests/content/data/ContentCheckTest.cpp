/*
 * Holds the shipped configuration to the rules of the content check and to minimum figures for
 * parts, blueprints and the new player's start. Tests of the check itself copy the asset folders,
 * damage one value as text and point the global asset root at the copy. They then compare the exit
 * code and the printed fault. The figure tests load the lists by address and count; most figures
 * are lower limits, so content can grow without changes here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "car/CarBlueprintsConfig.h"
#include "car/FCarShort.h"
#include "car/SparePartsConfig.h"
#include "content/data/ConfigAssets.h"
#include "content/data/ContentCheck.h"
#include "core/Item.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using EType = FSparePart::EType;

class ShippedContentTest : public TestSupport::EngineFixture {
protected:
    // A failed load is recorded here but does not stop the test, so callers assert on the pointer
    // before using it.
    template <class T>
    std::shared_ptr<T> Load(const char* address) {
        auto v = Content::LoadConfigAsset<T>(address);
        EXPECT_NE(v, nullptr) << address;
        return v;
    }
};

TEST_F(ShippedContentTest, TheCheckFindsNoFault) {
    std::ostringstream out;
    int code = Content::RunContentCheck(out);
    // The whole report is attached to the failure, so the faults can be read straight from the
    // test output.
    EXPECT_EQ(code, 0) << out.str();
    EXPECT_NE(out.str().find("content check: no faults"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("template"), std::string::npos) << out.str();
}

TEST_F(ShippedContentTest, AFaultIsPrintedAndExitsOne) {
    TestSupport::TempDir dir;
    std::string root = Engine::Assets::Root();
    // The check looks at more than the configuration, so all three folders are copied in full. A
    // folder the root does not have is skipped, as copying it would throw.
    for (const char* folder : {"config", "templates", "art"})
        if (std::filesystem::exists(root + "/" + folder))
            std::filesystem::copy(root + "/" + folder, dir.path / folder, std::filesystem::copy_options::recursive);
    // A blueprint that names a part nobody made.
    std::string file = (dir.path / "config" / "EasyCars.json").string();
    // The root still points at the shipped assets here, so this reads the undamaged text.
    auto text = *Engine::Assets::ReadText("config/EasyCars.json");
    auto pos = text.find("\"BoxWood\"");
    ASSERT_NE(pos, std::string::npos);
    // 9 is the length of the searched text: seven letters and two quotes. Just the first
    // occurrence changes, which is why exactly one fault is expected.
    text.replace(pos, 9, "\"BoxGhost\"");
    std::ofstream(file) << text;
    Engine::Assets::SetRoot(dir.path.string());
    std::ostringstream out;
    int code = Content::RunContentCheck(out);
    // The root goes back before the expectations, so a failing one can't leave it on the temporary
    // folder.
    Engine::Assets::SetRoot(root);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.str().find("fault: blueprint list EasyCars: EasyCar1: ARMOR BoxGhost is not in the part catalogue"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("content check: 1 fault"), std::string::npos) << out.str();
}

TEST_F(ShippedContentTest, CatalogueFigures) {
    auto cat = Load<SparePartsConfig>(Content::ConfigAddress::AllSpares);
    ASSERT_TRUE(cat && cat->Data);
    // A map entry starts at 0 when first touched, so a kind the catalogue lacks fails its limit
    // below instead of throwing.
    std::map<EType, int> kinds;
    std::set<int> rarities;
    int engines = 0, springs = 0;
    std::map<int, int> wheelSpeeds, wheelHealth;
    for (auto& p : *cat->Data) {
        kinds[p->MyType]++;
        rarities.insert(static_cast<int>(p->Rarity));
        // Engines and springs are told apart by the start of their UID, not by their type, so a
        // renamed part drops out of these counts.
        if (p->UID.starts_with("Engine")) {
            ++engines;
            EXPECT_GT(p->GetMotorSpeedMF(), 100.f) << p->UID;
        }
        if (p->UID.starts_with("Spring")) ++springs;
        if (p->MyType == EType::WHEEL) {
            // The maps are used for their size, the number of different values. Six wheels that
            // all share one speed would give a size of 1.
            wheelSpeeds[p->GetMotorSpeed()]++;
            wheelHealth[p->GetHealth()]++;
        }
    }
    EXPECT_GE(cat->Data->size(), 36u);
    EXPECT_GE(kinds[EType::PILOT], 2);
    EXPECT_GE(kinds[EType::WHEEL], 6);
    // Engines are taken out of the armour count, so 10 armour parts of which 2 are engines just
    // meet the limit of 8.
    EXPECT_GE(kinds[EType::ARMOR] - engines, 8);
    EXPECT_GE(kinds[EType::WEAPON], 12);
    EXPECT_GE(kinds[EType::FORCE], 4);
    EXPECT_GE(engines, 2);
    EXPECT_EQ(springs, 2);
    // Compared as a whole set: each rarity from 1 to 5 must occur, and a part with any other value
    // fails the test.
    EXPECT_EQ(rarities, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_GE(wheelSpeeds.size(), 6u);  // wheels differ in speed and health
    EXPECT_GE(wheelHealth.size(), 6u);
    // Not every part connects on every side.
    int everywhere = 0;
    // Each part adds 0 or 1. Only the first connector is looked at, so ALL has to stand first to
    // be counted, and a part without a connector list adds 0.
    for (auto& p : *cat->Data) everywhere += p->Connectors && p->Connectors->front() == FSparePart::ESide::ALL;
    // The division drops the remainder: with 38 parts the limit is 12, so at most 11 may connect
    // everywhere.
    EXPECT_LT(everywhere, static_cast<int>(cat->Data->size()) / 3);
}

TEST_F(ShippedContentTest, BlueprintFigures) {
    auto general = Load<CarBlueprintsConfig>(Content::ConfigAddress::CarBPs);
    auto easy = Load<CarBlueprintsConfig>(Content::ConfigAddress::EasyCars);
    auto regular = Load<CarBlueprintsConfig>(Content::ConfigAddress::AllEnemyCarsAvailable);
    auto odd = Load<CarBlueprintsConfig>(Content::ConfigAddress::NonStandardCars);
    ASSERT_TRUE(general && easy && regular && odd);
    EXPECT_EQ(general->Get("AIDefaultCar")->UID, "AIDefaultCar");
    EXPECT_EQ(general->Get("TestPlayerCar")->UID, "TestPlayerCar");
    EXPECT_EQ(general->Get("TestEnemyCar")->UID, "TestEnemyCar");
    EXPECT_GE(easy->Data->size(), 5u);
    for (auto& bp : *easy->Data) EXPECT_LE(bp->PartsCount(), 7) << bp->UID;  // small enough for a beginner
    // Each index from 0 to 6 needs at least three blueprints of its own; a surplus at one index
    // does not make up for another.
    for (int c = 0; c <= 6; ++c) EXPECT_GE(regular->TableByPartsCount->at(c).size(), 3u) << c;
    EXPECT_GE(odd->Data->size(), 4u);
}

TEST_F(ShippedContentTest, TheNewPlayerStartsWithAWorkingCarAndSpareParts) {
    auto car = Load<FCarShort>(Content::ConfigAddress::NewUserCar);
    auto inv = Load<ItemsSO>(Content::ConfigAddress::InitialInventory);
    ASSERT_TRUE(car && inv);
    int owned = 0;
    // Amounts are added up, not entries, so one entry of four wheels counts as four.
    for (auto& e : inv->WithCost) owned += e->Data->Amount;
    // With 8 parts owned and a car of 5, exactly 3 are left over, which is just enough.
    EXPECT_GE(owned - car->PartsCount(), 3);  // a few spare parts to place
    std::map<EType, int> kinds;
    for (auto& p : *car->PartsShort) kinds[p->MyType]++;
    EXPECT_EQ(kinds[EType::PILOT], 1);
    EXPECT_GE(kinds[EType::WHEEL], 2);
    EXPECT_GE(kinds[EType::WEAPON], 1);
}

// The daily tasks' configuration: each broken rule is one fault in plain words.
TEST_F(ShippedContentTest, ABrokenTaskConfigurationIsFaulted) {
    TestSupport::TempDir dir;
    std::string root = Engine::Assets::Root();
    for (const char* folder : {"config", "templates", "art"})
        if (std::filesystem::exists(root + "/" + folder))
            std::filesystem::copy(root + "/" + folder, dir.path / folder, std::filesystem::copy_options::recursive);
    // Kept in memory because the copy on disk is overwritten in each round.
    const std::string shipped = *Engine::Assets::ReadText("config/Tasks.json");
    // One edit of the shipped text and the fault it must cause. The searched text has to match the
    // file's spacing exactly.
    struct Case {
        const char *from, *to, *fault;
    };
    // Each edit breaks one rule and no other. A difficulty index of 5, for example, needs 6
    // multipliers where the file has 4. The last edit turns the file's first brace into a bracket,
    // so it no longer parses at all.
    const Case cases[] = {
        {"\"ImplUID\": \"BoxesOpened\"", "\"ImplUID\": \"Dancing\"",
         "fault: task OpenBoxes is counted by Dancing, which the game does not know"},
        {"\"UID\": \"EPIC\"", "\"UID\": \"GOLDEN\"",
         "fault: reward road level 5 pays a GOLDEN box, which is no loot box kind"},
        {"\"Required\": 30", "\"Required\": 15",
         "fault: reward road level 4 does not need more points than the one before"},
        {"\"TasksDifficultiesBlueprint\": [0, 1, 2]", "\"TasksDifficultiesBlueprint\": [0, 1, 5]",
         "fault: the task configuration has 4 difficulty multipliers; its sets need 6"},
        {"\"FirstTasksPack\": [\"FightCombats\"", "\"FirstTasksPack\": [\"Juggle\"",
         "fault: the first task pack names Juggle, which is no task"},
        {"\"Amount\": 1, \"MaxAmount\": 3}", "\"Amount\": 3, \"MaxAmount\": 1}",
         "fault: task WinCombats's target range is 3..1; it needs 1 or more, the upper end not below the lower"},
        {"\"Key\": \"TasksRewardRoad\"", "\"Key\": \"\"", "fault: the reward road has no save key"},
        {"{", "[", "fault: Configuration asset Config/Tasks (config/Tasks.json) is broken: "},
    };
    Engine::Assets::SetRoot(dir.path.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each round starts from the shipped text again; otherwise the faults would add up and the
        // count of 1 would fail from the second case on.
        std::string text = shipped;
        auto pos = text.find(c.from);
        // Stops when the shipped file no longer holds the text. Without this, a case whose edit
        // did not apply would go on to test nothing.
        ASSERT_NE(pos, std::string::npos) << c.from;
        text.replace(pos, std::string(c.from).size(), c.to);
        std::ofstream(dir.path / "config" / "Tasks.json") << text;
        std::ostringstream out;
        EXPECT_EQ(Content::RunContentCheck(out), 1);
        EXPECT_NE(out.str().find(c.fault), std::string::npos) << out.str();
        // The line break is part of the match, so the line must end right after the singular word
        // and a plural does not pass.
        EXPECT_NE(out.str().find("content check: 1 fault\n"), std::string::npos) << out.str();
    }
    Engine::Assets::SetRoot(root);
}
