/*
 * Checks the loot box kinds, their weighted reward tables, the combat rewards and the free part
 * offer, both as shipped and with small made-up files. A table may list rewards itself and may
 * also hold rules that give a weight to a whole rarity; ResolveCatalogueParts turns those rules
 * into entries once a part catalogue is known. The tests therefore load a table, resolve it
 * against a catalogue and read the resulting list. Tests that need the running game boot it to the
 * lobby first. UseAssets changes the global asset root, and TearDown resets it.
 */
#include "content/data/LootBoxAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "car/KordanStatics.h"
#include "car/SparePartsConfig.h"
#include "core/Configs.h"
#include "game/CGame.h"
#include "lootbox/Gacha.h"
#include "lootbox/LootBoxController.h"
#include "support/GameFixture.h"

using namespace Kordan;
using namespace Kordan::Content;
using Engine::LogLevel;
using R = FSparePart::ERarity;

namespace {
// Ordered from the commonest to the rarest. Two tests walk this list and compare each box with the
// one before, so the order matters.
const char* const Rarities[] = {"COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY"};

// Builds a small catalogue in memory, which makes the expected weights easy to work out by hand.
// The parts keep the order given, and the resolved entries are compared in that order.
std::shared_ptr<SparePartsConfig> Catalogue(std::vector<std::tuple<FSparePart::EType, const char*, R>> parts) {
    auto cat = std::make_shared<SparePartsConfig>();
    // Data starts out without a list, so one has to be created before parts can be added.
    cat->Data.emplace();
    for (auto& [type, uid, rarity] : parts) {
        auto p = std::make_shared<FSparePart>();
        p->MyType = type;
        p->UID = uid;
        p->Rarity = rarity;
        cat->Data->push_back(p);
    }
    // Comes after the last part is added, so that lookups by UID find them all.
    cat->InitDataTables();
    return cat;
}
// Sum of the entry weights of one box by the rarity of the part each entry pays.
std::map<R, int> WeightByRarity(const BoxData& box, const SparePartsConfig& cat) {
    std::map<R, int> out;
    for (auto& e : *box.RewardsList) {
        auto part = cat.GetByUID(e.Item->UID);
        EXPECT_TRUE(part) << e.Item->UID;
        if (part) out[part->Rarity] += e.Weight;
    }
    return out;
}
}  // namespace

class LootBoxAssetsTest : public TestSupport::GameFixture {
protected:
    // Resets the root whether or not the test called UseAssets, so the next test starts with the
    // shipped assets.
    void TearDown() override {
        Engine::Assets::SetRoot(KORDAN_ASSET_DIR);
        GameFixture::TearDown();
    }
    // An asset folder holding only the given files.
    void UseAssets(const std::map<std::string, std::string>& files) {
        for (auto& [name, text] : files) {
            std::filesystem::create_directories((dir.path / name).parent_path());
            std::ofstream(dir.path / name) << text;
        }
        Engine::Assets::SetRoot(dir.path.string());
    }
    TestSupport::TempDir dir;
};

TEST_F(LootBoxAssetsTest, TheShippedSlotRowAndBoxKinds) {
    auto cfg = LoadLootBoxConfig(LootBoxConfigAddress);
    ASSERT_TRUE(cfg);
    auto& slots = cfg->StoreSettings.Slots;
    // Empty slots are part of the row. Four slots with one supply box, as counted below, means
    // that the other three are empty.
    ASSERT_EQ(slots.size(), 4u);
    int supplySlots = 0;
    for (auto& s : slots) {
        if (FLootBox::IsEmpty(s)) continue;
        EXPECT_TRUE(LootBoxConfigSO::IsSupplyBox(s)) << s->UID << ": a slot only names supply boxes";
        // A slot only names its box, so the name must also lead to a configured kind.
        EXPECT_TRUE(cfg->GetBox(s->UID)) << s->UID;
        ++supplySlots;
    }
    EXPECT_EQ(supplySlots, 1);
    EXPECT_GE(cfg->StoreSettings.SimultaneousOpeningBoxesCount, 1);

    // One kind per rarity, each slower than the one before: seconds for the commonest,
    // hours for the rarest.
    int previous = 0;
    for (auto* rarity : Rarities) {
        auto box = cfg->GetBox(rarity);
        ASSERT_TRUE(box) << rarity;
        ASSERT_TRUE(box->OpenConditions) << rarity;
        EXPECT_GT(box->OpenConditions->MaxAmount, previous) << rarity;
        // Amount is the progress made so far, so a kind that has not been opened starts at 0, with
        // MaxAmount as the goal.
        EXPECT_EQ(box->OpenConditions->Amount, 0) << rarity;
        EXPECT_GE(box->RewardAmount, 1) << rarity;
        EXPECT_EQ(box->State, FLootBox::EState::NONE) << rarity;
        previous = box->OpenConditions->MaxAmount;
    }
    EXPECT_LT(cfg->GetBox("COMMON")->OpenConditions->MaxAmount, 60);
    EXPECT_GE(cfg->GetBox("LEGENDARY")->OpenConditions->MaxAmount, 3600);

    ASSERT_TRUE(cfg->GACHAData);
    // Each box finds its reward table by GACHAuid. A wrong one would leave a box that can be
    // opened but has nothing to draw from.
    for (auto& box : *cfg->LootBoxes) EXPECT_TRUE(cfg->GACHAData->Get(box->GACHAuid)) << box->UID;
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(LootBoxAssetsTest, TheShippedCombatRewardsAndFreePartOffer) {
    // Set before Boot, so that start-up already finds an existing user.
    Engine::Prefs::SetInt("bHasUser", 1);
    Boot();
    ASSERT_TRUE(StepUntilScene("Lobby"));
    auto boxes = LoadLootBoxConfig(LootBoxConfigAddress);
    auto rewards = Configs::I()->CombatRewards;
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->CombatsTillRolette, 3);
    ASSERT_TRUE(rewards->RouletteConfig && rewards->RouletteConfig->RoulettePossibleRewards);
    ItemList all = *rewards->RouletteConfig->RoulettePossibleRewards;
    EXPECT_GE(all.size(), 5u);
    // The two default rewards join the list, so they go through the same checks as the roulette's
    // own rewards.
    all.push_back(rewards->DefaultReward);
    all.push_back(rewards->RouletteDefaultReward);
    for (auto& item : all) {
        ASSERT_TRUE(item);
        EXPECT_TRUE(Plumora::IsLootBox(item)) << item->ToString();
        EXPECT_TRUE(boxes->GetBox(item->UID)) << item->ToString() << " is not a configured box";
        // Supply boxes belong to the slot row, so no fight reward may pay one.
        EXPECT_FALSE(LootBoxConfigSO::IsSupplyBox(boxes->GetBox(item->UID))) << item->ToString();
    }
    ASSERT_TRUE(Configs::I()->PartsForAdConfig);
    EXPECT_TRUE(Configs::I()->PartsForAdConfig->Get("ADS"));
    // The game's controller got the same slot row.
    EXPECT_EQ(CGame::I()->LBCtr->Data->StoreSettings.Slots.size(), 4u);
}

TEST_F(LootBoxAssetsTest, ShippedTablesPayCatalogueParts) {
    Engine::Prefs::SetInt("bHasUser", 1);
    Boot();
    ASSERT_TRUE(StepUntilScene("Lobby"));
    auto cat = Configs::I()->AllSpares;
    if (!cat || !cat->Data || cat->Data->empty()) GTEST_SKIP() << "no part catalogue shipped yet";
    auto& tables = *CGame::I()->LBCtr->Data->GACHAData;
    // The free part offer uses the same table type as the loot boxes, so both go through one loop.
    // The pointers own nothing; the controller and Configs keep the tables alive.
    std::vector<GachaConfigSO*> all = {&tables, Configs::I()->PartsForAdConfig.get()};
    for (auto* so : all) {
        for (auto& box : *so->Boxes) {
            ASSERT_TRUE(box->RewardsList);
            EXPECT_FALSE(box->RewardsList->empty()) << box->BoxUID;
            for (auto& e : *box->RewardsList) {
                // The UID is compared as well, so getting some part back is not enough: it has to
                // be the one the entry names.
                auto part = KordanStatics::AsPart(e.Item);
                EXPECT_TRUE(part && part->UID == e.Item->UID) << box->BoxUID << " pays " << e.Item->ToString();
            }
        }
    }
}

TEST_F(LootBoxAssetsTest, RarityRulesShareTheirWeightAmongTheCatalogueParts) {
    using T = FSparePart::EType;
    // Two common parts share a rule, and Gun has a rarity for which there is no rule, so it must
    // not turn up in the result.
    auto cat = Catalogue({{T::WHEEL, "W1", R::COMMON},
                          {T::ARMOR, "A1", R::COMMON},
                          {T::WEAPON, "Saw", R::RARE},
                          {T::FORCE, "Jet", R::EPIC},
                          {T::WEAPON, "Gun", R::UNCOMMON}});
    // Shows the forms a rule can take. A rarity may be a name or a number, and the 3 here selects
    // the RARE part. A rule without amounts pays exactly one. LEGENDARY has a rule but no part.
    UseAssets({{"config/t.json", R"({"Boxes": [
        {"BoxUID": "X", "RewardsList": [{"Item": {"Type": "Resource", "UID": "Coin", "Amount": 5, "MaxAmount": 9}, "Weight": 40}],
         "CatalogueParts": [{"Rarity": "COMMON", "Weight": 70, "Amount": 1, "MaxAmount": 2}, {"Rarity": 3, "Weight": 30},
                            {"Rarity": "LEGENDARY", "Weight": 10}]},
        {"BoxUID": "Plain", "RewardsList": [{"Item": {"Type": "Resource", "UID": "Coin", "Amount": 1, "MaxAmount": 1}, "Weight": 1}]}
      ]})"}});
    // Loaded while no catalogue exists, so the rules have to be kept until one arrives.
    auto so = LoadGachaConfig("Config/t");
    ASSERT_TRUE(so);
    EXPECT_EQ(so->Get("X")->RewardsList->size(), 1u);  // no catalogue yet: only the authored entry
    // No table is passed in: the call has to find the tables loaded earlier by itself, and so is
    // pointer stays the one that gets filled.
    ResolveCatalogueParts(cat.get());
    ResolveCatalogueParts(cat.get());  // resolving again replaces, never adds
    auto& list = *so->Get("X")->RewardsList;
    // One entry from the file, two common parts and one rare part.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].Item->ToString(), "Item: Resource/Coin [5/9]");  // authored entries first
    // A weight written in the file stays as it is, while the weights worked out from rules are
    // multiplied by 100.
    EXPECT_EQ(list[0].Weight, 40);
    EXPECT_EQ(list[1].Item->ToString(), "Item: WHEEL/W1 [1/2]");
    EXPECT_EQ(list[2].Item->ToString(), "Item: ARMOR/A1 [1/2]");
    EXPECT_EQ(list[3].Item->ToString(), "Item: WEAPON/Saw [1/1]");
    // Two commons share 70, the one rare has 30; no legendary part, so that rule pays nothing.
    EXPECT_EQ(list[1].Weight, 3500);
    EXPECT_EQ(list[2].Weight, 3500);
    EXPECT_EQ(list[3].Weight, 3000);
    EXPECT_EQ(so->Get("Plain")->RewardsList->size(), 1u);

    // What a gacha built from it draws: the amount range of the rule, both ends included.
    Gacha g;
    g.Init(so);
    std::set<int> amounts;
    // W1 has 3500 of a total weight of 10040, so about 139 of the 400 draws should be W1. That is
    // plenty to see both amounts, and the test does not depend on a particular random sequence.
    auto drawn = g.OpenBox("X", 400);
    ASSERT_TRUE(drawn);
    for (auto& item : *drawn)
        if (item->UID == "W1") amounts.insert(item->Amount);
    EXPECT_EQ(amounts, (std::set<int>{1, 2}));
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(LootBoxAssetsTest, ATableReadOnceTheCatalogueIsLoadedIsCompleteAtOnce) {
    using T = FSparePart::EType;
    // The catalogue is in place before the table is read, so the load itself must resolve the
    // rules; ResolveCatalogueParts is not called here.
    auto* configs = Engine::GameObject::Create("Configs")->AddComponent<Configs>();
    configs->AllSpares =
        Catalogue({{T::WHEEL, "W1", R::UNCOMMON}, {T::WHEEL, "W2", R::UNCOMMON}, {T::WHEEL, "W3", R::UNCOMMON}});
    UseAssets({{"config/t.json",
                R"({"Boxes": [{"BoxUID": "X", "CatalogueParts": [{"Rarity": "UNCOMMON", "Weight": 10}]}]})"}});
    auto so = LoadGachaConfig("Config/t");
    ASSERT_TRUE(so);
    auto& list = *so->Get("X")->RewardsList;
    ASSERT_EQ(list.size(), 3u);
    // 10 times 100 split three ways is 333, with the remainder of 1 dropped, so the parts of a
    // rule can add up to slightly less than its full share.
    for (auto& e : list) EXPECT_EQ(e.Weight, 333);
}

TEST_F(LootBoxAssetsTest, TheShippedLootBoxTablesFollowTheirRarityShares) {
    using T = FSparePart::EType;
    // One part per rarity, so each rule's share is the part's weight (times 100).
    auto cat = Catalogue({{T::WHEEL, "C", R::COMMON},
                          {T::WHEEL, "U", R::UNCOMMON},
                          {T::WHEEL, "R", R::RARE},
                          {T::WHEEL, "E", R::EPIC},
                          {T::WHEEL, "L", R::LEGENDARY}});
    auto cfg = LoadLootBoxConfig(LootBoxConfigAddress);
    // Replaces whatever the shipped rules held with entries for the five made-up parts, so the
    // result does not depend on the real catalogue.
    ResolveCatalogueParts(cat.get());
    // The rarer the box, the larger the share of parts rarer than common.
    int previousRare = -1;
    for (auto* rarity : Rarities) {
        auto table = cfg->GACHAData->Get(cfg->GetBox(rarity)->GACHAuid);
        // Also shows that these five tables are made of rules alone: a reward named in the file
        // would not be in this catalogue and would fail.
        auto shares = WeightByRarity(*table, *cat);
        int total = 0, rare = 0;
        for (auto& [r, w] : shares) {
            total += w;
            // Relies on the enum rising with rarity, so RARE, EPIC and LEGENDARY all count as
            // rare.
            if (r >= R::RARE) rare += w;
        }
        ASSERT_GT(total, 0) << rarity;
        // Weights of 2500 out of 10000 give 250. The totals of two tables may differ, so shares
        // are compared, not sums. Two boxes that differ by less than a thousandth can come out
        // equal and fail.
        int rarePerMille = rare * 1000 / total;
        EXPECT_GT(rarePerMille, previousRare) << rarity;
        previousRare = rarePerMille;
    }
    // Supply is not in the list of rarities, so it stays outside the comparison and merely has to
    // pay something.
    EXPECT_GT(cfg->GACHAData->Get(cfg->GetBox("SUPPLY")->GACHAuid)->RewardsList->size(), 0u);
}

TEST_F(LootBoxAssetsTest, MissingAndBrokenAssetsAreLoggedAndGiveNothing) {
    // Each file fails at a different point: one does not parse, three hold a value of the wrong
    // kind, and badref has a usable slot row next to a table reference that is no address.
    UseAssets({{"config/broken.json", "{\"Boxes\": ["},
               {"config/badrarity.json",
                R"({"Boxes": [{"BoxUID": "X", "CatalogueParts": [{"Rarity": "SHINY", "Weight": 1}]}]})"},
               {"config/badslots.json", R"({"StoreSettings": {"Slots": 4}})"},
               {"config/badref.json", R"({"StoreSettings": {"Slots": [null]}, "GACHAData": 7})"},
               {"config/rewards.json", R"({"CombatsTillRolette": "three"})"}});
    struct Case {
        const char* name;
        // Answers whether anything was loaded, so that loaders with different return types fit in
        // one list.
        std::function<bool()> load;
        const char* line;
    };
    std::vector<Case> cases = {
        {"missing table", [] { return LoadGachaConfig("Config/none") != nullptr; },
         "Configuration asset Config/none (config/none.json) is missing"},
        {"missing boxes", [] { return LoadLootBoxConfig("Config/none") != nullptr; },
         "Configuration asset Config/none (config/none.json) is missing"},
        {"missing rewards", [] { return LoadCombatRewardConfig("Config/none") != nullptr; },
         "Configuration asset Config/none (config/none.json) is missing"},
        {"missing roulette", [] { return LoadRewardRouletteConfig("Config/none") != nullptr; },
         "Configuration asset Config/none (config/none.json) is missing"},
        {"not an address", [] { return LoadGachaConfig("config/broken.json") != nullptr; },
         "config/broken.json is not a configuration address"},
    };
    for (auto& c : cases) {
        // Several cases expect the very same line, so without clearing, the line from an earlier
        // case would satisfy a later one.
        log->Clear();
        EXPECT_FALSE(c.load()) << c.name;
        EXPECT_TRUE(Logged(LogLevel::Error, c.line)) << c.name;
    }
    // Used where the error detail follows the fixed part of the line. It accepts error lines
    // alone, so a warning with the same text would not do.
    auto startsWith = [&](const std::string& prefix) {
        for (auto& l : log->Lines())
            if (l.level == LogLevel::Error && l.text.rfind(prefix, 0) == 0) return true;
        return false;
    };
    // Clearing once is enough for the next four checks, because each line names its own asset.
    log->Clear();
    EXPECT_FALSE(LoadGachaConfig("Config/broken"));
    EXPECT_TRUE(startsWith("Configuration asset Config/broken (config/broken.json) is broken: "));
    EXPECT_FALSE(LoadGachaConfig("Config/badrarity"));
    EXPECT_TRUE(startsWith("Configuration asset Config/badrarity has a bad value: "));
    EXPECT_FALSE(LoadLootBoxConfig("Config/badslots"));
    EXPECT_TRUE(startsWith("Configuration asset Config/badslots has a bad value: "));
    EXPECT_FALSE(LoadCombatRewardConfig("Config/rewards"));
    EXPECT_TRUE(startsWith("Configuration asset Config/rewards has a bad value: "));
    // Cleared so that the search below sees nothing but what this last load logs.
    log->Clear();
    auto noTables = LoadLootBoxConfig("Config/badref");
    ASSERT_TRUE(noTables);  // the row is usable; the reference is not
    EXPECT_FALSE(noTables->GACHAData);
    EXPECT_TRUE(startsWith("GACHAData must be an asset address: "));
}
