/*
 * Runs the content checker over small made-up catalogues, blueprints, lists and inventories and
 * compares its findings word for word. The fixture builds a sound catalogue and a checker that
 * finds each template; a test then breaks something, calls one or more checks and looks for the
 * sentences expected in the report. Findings gather in the one report over several calls, so later
 * calls add to it. Most tests look for certain faults and let others stand beside them, while
 * those for sound content ask for no fault at all.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "car/ContentCheck.h"
#include "support/CarParts.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using EType = FSparePart::EType;
using ESide = FSparePart::ESide;
using TestSupport::MakeBlueprint;
using TestSupport::MakePart;
using TestSupport::MakeShort;

class ContentCheckTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        catalogue.Data = SparePartList{Part(EType::PILOT, "P", {ESide::ALL}), Part(EType::ARMOR, "Box", {ESide::ALL}),
                                       Part(EType::WHEEL, "W", {ESide::TOP}),
                                       Part(EType::ARMOR, "Plate", {ESide::LEFT, ESide::RIGHT})};
        // Entry 2 is the wheel. It gets a MotorSpeed stat on top of Health, so that the catalogue
        // check has nothing to say about it.
        catalogue.Data->at(2)->Stats->push_back(Item::Make("Stat", "MotorSpeed", 500));
        catalogue.InitDataTables();
        // Each address counts as found, which keeps notes on missing templates out of tests about
        // other things.
        check.HasTemplate = [](const std::string&) { return true; };
    }
    // Sets the rarity and the Health stat that the catalogue check asks for, so a test has to
    // spoil a part on purpose to get a fault.
    static SparePartPtr Part(EType t, const char* uid, std::vector<ESide> c) {
        auto p = MakePart(t, uid, {0, 0}, std::move(c));
        p->Rarity = FSparePart::ERarity::COMMON;
        p->Stats = ItemList{Item::Make("Stat", "Health", 10)};
        return p;
    }
    // Compares whole sentences; a fault that merely contains the text does not count.
    bool HasFault(const std::string& text) const {
        auto& f = check.Report.Faults;
        return std::find(f.begin(), f.end(), text) != f.end();
    }
    std::string Faults() const {
        std::string all;
        for (auto& f : check.Report.Faults) all += f + "\n";
        return all;
    }
    SparePartsConfig catalogue;
    ContentCheck check;
};

TEST_F(ContentCheckTest, AGoodBlueprintPasses) {
    // Each part touches the pilot at (3, 1) with a connector facing it: the plate at (4, 1) has
    // one on its left, and the wheel at (3, 0), one cell below, has one on top.
    auto bp = MakeBlueprint("Good", {MakeShort(EType::PILOT, "P", {3, 1}), MakeShort(EType::ARMOR, "Plate", {4, 1}),
                                     MakeShort(EType::WHEEL, "W", {3, 0})});
    check.CheckBlueprint("list", bp.get(), &catalogue);
    EXPECT_TRUE(check.Report.Ok()) << Faults();
}

TEST_F(ContentCheckTest, BlueprintFaultsInPlainWords) {
    // After the sound pilot each part brings one of the faults: an unknown UID, the pilot's own
    // cell, column 9 where the grid ends at 7, and a turn of 45 degrees. Finding all four shows
    // that the check goes on after the first.
    auto bp = MakeBlueprint("Bad", {
                                       MakeShort(EType::PILOT, "P", {3, 1}),
                                       MakeShort(EType::WHEEL, "Nope", {2, 1}),
                                       MakeShort(EType::ARMOR, "Box", {3, 1}),
                                       MakeShort(EType::ARMOR, "Box", {9, 1}),
                                       MakeShort(EType::ARMOR, "Plate", {4, 1}, 45),
                                   });
    check.CheckBlueprint("list L", bp.get(), &catalogue);
    EXPECT_TRUE(HasFault("list L: Bad: WHEEL Nope is not in the part catalogue")) << Faults();
    EXPECT_TRUE(HasFault("list L: Bad: PILOT P and ARMOR Box both take cell (3, 1)")) << Faults();
    EXPECT_TRUE(HasFault("list L: Bad: ARMOR Box sits at (9, 1), outside the 8 x 6 grid")) << Faults();
    EXPECT_TRUE(HasFault("list L: Bad: ARMOR Plate is turned 45 degrees, not a quarter turn")) << Faults();
}

TEST_F(ContentCheckTest, PilotsAndLinks) {
    check.CheckBlueprint("l", MakeBlueprint("NoPilot", {MakeShort(EType::ARMOR, "Box", {0, 0})}).get(), &catalogue);
    check.CheckBlueprint(
        "l", MakeBlueprint("Two", {MakeShort(EType::PILOT, "P", {0, 1}), MakeShort(EType::PILOT, "P", {1, 1})}).get(),
        &catalogue);
    // The wheel at (1, 0) is only diagonal to the pilot at (0, 1). The plate at (0, 2) is right
    // above it, but its connectors point left and right, so it does not link either.
    check.CheckBlueprint(
        "l",
        MakeBlueprint("Loose", {MakeShort(EType::PILOT, "P", {0, 1}), MakeShort(EType::WHEEL, "W", {1, 0}),
                                MakeShort(EType::ARMOR, "Plate", {0, 2}, 0)})
            .get(),
        &catalogue);
    // No UID and no parts are two separate faults of the same blueprint, and both are reported.
    // The null blueprint after it gets a sentence of its own instead of a crash.
    check.CheckBlueprint("l", MakeBlueprint("", {}).get(), &catalogue);
    check.CheckBlueprint("l", nullptr, &catalogue);
    EXPECT_TRUE(HasFault("l: NoPilot has 0 pilots; it needs exactly one")) << Faults();
    EXPECT_TRUE(HasFault("l: Two has 2 pilots; it needs exactly one")) << Faults();
    EXPECT_TRUE(HasFault("l: Loose: WHEEL W at (1, 0) is not linked to the pilot")) << Faults();
    EXPECT_TRUE(HasFault("l: Loose: ARMOR Plate at (0, 2) is not linked to the pilot")) << Faults();
    EXPECT_TRUE(HasFault("l: a blueprint without UID needs a UID")) << Faults();
    EXPECT_TRUE(HasFault("l: a blueprint without UID has no parts")) << Faults();
    EXPECT_TRUE(HasFault("l: there is no blueprint")) << Faults();
}

TEST_F(ContentCheckTest, ListsRepeatNoUIDAndCoverEverySizeClass) {
    CarBlueprintsConfig list;
    auto one = MakeBlueprint("One", {MakeShort(EType::PILOT, "P", {0, 0})});
    // The same blueprint twice repeats its UID. With a single part it belongs to size class 0, so
    // class 3 is reported as empty and class 0 is not.
    list.Data = CarShortList{one, one};
    check.CheckBlueprintList("Enemies", &list, &catalogue, true);
    EXPECT_TRUE(HasFault("blueprint list Enemies: UID One appears twice")) << Faults();
    EXPECT_TRUE(HasFault("blueprint list Enemies has no blueprint of size class 3")) << Faults();
    EXPECT_FALSE(HasFault("blueprint list Enemies has no blueprint of size class 0")) << Faults();
    check.CheckBlueprintList("Empty", nullptr, &catalogue);
    EXPECT_TRUE(HasFault("blueprint list Empty has no blueprints"));
}

TEST_F(ContentCheckTest, CatalogueFaults) {
    auto noStats = Part(EType::WEAPON, "Saw", {ESide::LEFT});
    // Removes the whole list of stats and not just one entry; the checker must then report both
    // Health and Damage for this weapon.
    noStats->Stats.reset();
    auto dupKind = Part(EType::ARMOR, "Box", {ESide::ALL});
    // Takes the wheel's UID on purpose. The Damage stat below gives the weapon what it needs, so
    // the clash of UIDs is what is left to find.
    auto dupUid = Part(EType::WEAPON, "W", {ESide::LEFT});
    dupUid->Stats->push_back(Item::Make("Stat", "Damage", 3));
    auto noConn = Part(EType::FORCE, "Jet", {});
    noConn->Rarity = FSparePart::ERarity::NONE;
    auto badName = Part(EType::ARMOR, "Bad Name[1]", {ESide::ALL});
    auto deadEngine = Part(EType::ARMOR, "Engine", {ESide::ALL});
    // Under StatMF the value is read as a multiplier, and 0 would bring the wheels to a halt.
    deadEngine->Stats->push_back(Item::Make("StatMF", "MotorSpeed", 0));
    // These go behind the four entries from SetUp, so the null has index 10 and is reported as
    // entry 11, counted from 1.
    catalogue.Data->insert(catalogue.Data->end(), {noStats, dupKind, dupUid, noConn, badName, deadEngine, nullptr});
    check.CheckCatalogue(&catalogue);
    for (const char* f :
         {"part catalogue: WEAPON Saw has no Health stat", "part catalogue: WEAPON Saw has no Damage stat",
          "part catalogue: ARMOR Box appears twice", "part catalogue: UID W is used by both WHEEL and WEAPON",
          "part catalogue: FORCE Jet has no connectors, so it can never be linked",
          "part catalogue: FORCE Jet has no rarity (COMMON to LEGENDARY)",
          "part catalogue: FORCE Jet has no Force stat",
          "part catalogue: ARMOR Bad Name[1] cannot form its template and icon addresses (a UID takes letters, digits "
          "and _ only)",
          "part catalogue: ARMOR Engine has a MotorSpeed multiplier of 0, which would stop the wheels",
          "part catalogue: entry 11 is empty"})
        EXPECT_TRUE(HasFault(f)) << f << "\n" << Faults();
    // Guards against a false alarm: the wheel was given MotorSpeed in SetUp.
    EXPECT_FALSE(HasFault("part catalogue: WHEEL W has no MotorSpeed stat")) << Faults();
    check.CheckCatalogue(nullptr);
    EXPECT_TRUE(HasFault("the part catalogue has no parts"));
}

TEST_F(ContentCheckTest, MissingTemplatesAreListedUntilRequired) {
    // Only an address with "_W." in it is found, so the wheel has its template and the pilot, Box
    // and Plate do not. That makes the three notes.
    check.HasTemplate = [](const std::string& a) { return a.find("_W.") != std::string::npos; };
    check.CheckCatalogue(&catalogue);
    EXPECT_TRUE(check.Report.Ok()) << Faults();
    ASSERT_EQ(check.Report.Notes.size(), 3u);
    EXPECT_EQ(check.Report.Notes[0],
              "missing part template (not required yet): PILOT P has no combat template at "
              "Assets/_Kordan/Prefabs/Combat/SpareParts/SparePart_PILOT_P.prefab");
    // The same catalogue and the same lookup, but with templates required the three notes become
    // three faults.
    ContentCheck strict;
    strict.bRequirePartTemplates = true;
    strict.HasTemplate = check.HasTemplate;
    strict.CheckCatalogue(&catalogue);
    EXPECT_EQ(strict.Report.Faults.size(), 3u);
}

TEST_F(ContentCheckTest, InitialInventoryCoversTheNewCar) {
    // W is listed as a wheel and again as a resource, which counts as a repeated UID although the
    // types differ. Ghost is unknown to the catalogue, and the resource has amount 0.
    ItemsSO inv;
    inv.WithCost = {std::make_shared<ItemWithPrice>("PILOT", "P", 1), std::make_shared<ItemWithPrice>("WHEEL", "W", 1),
                    std::make_shared<ItemWithPrice>("ARMOR", "Ghost", 1),
                    std::make_shared<ItemWithPrice>("Resource", "W", 0)};
    // The car needs two W wheels where the inventory has one, so amounts are compared per part and
    // not just its presence.
    auto car = MakeBlueprint("New", {MakeShort(EType::PILOT, "P", {1, 1}), MakeShort(EType::WHEEL, "W", {0, 0}),
                                     MakeShort(EType::WHEEL, "W", {2, 0})});
    check.CheckInitialInventory(&inv, &catalogue, car.get());
    for (const char* f :
         {"the new player's inventory: ARMOR Ghost is not in the part catalogue",
          "the new player's inventory: UID W appears twice", "the new player's inventory: Resource W has amount 0",
          "the new player's car uses 2 WHEEL W but the inventory holds 1"})
        EXPECT_TRUE(HasFault(f)) << f << "\n" << Faults();
    check.CheckInitialInventory(nullptr, &catalogue, car.get());
    EXPECT_TRUE(HasFault("the new player's inventory is empty"));
    check.CheckRarityColors({Engine::Color()});
    EXPECT_TRUE(HasFault("there are 1 rarity colours; there must be six, NONE to LEGENDARY"));
}
