/*
 * Tests how enemy cars are matched to the player's record, and how the designs passed to CountCar
 * are remembered and saved. Most tests call MakeGame first, set wins, combats and inventory
 * through Record and Own, hand the provider small car lists, and then read its picks. The lists
 * and the history are public state on the provider, so a test can replace or reset them between
 * draws. Other tests run a lone provider or the bare history structure, with no game object behind
 * them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "car/KordanStatics.h"
#include "combat/CombatCars.h"
#include "core/Persistence.h"
#include "core/Stats.h"
#include "game/CGame.h"
#include "profile/CarBlueprintsProvider.h"
#include "profile/User.h"
#include "support/CarParts.h"
#include "support/SavesFixture.h"

using namespace Kordan;
using EType = FSparePart::EType;
using Engine::LogLevel;
using TestSupport::MakeBlueprint;
using TestSupport::MakeShort;

// The pointers below stay null until MakeGame runs, so Own and Record must not be called before
// it. They do not own the components, which belong to their game objects.
class CarBlueprintsProviderTest : public TestSupport::SavesFixture {
protected:
    // The game object with the profile and the provider, as the loading scene makes it.
    void MakeGame() {
        auto* game = Engine::GameObject::Create("CGame");
        auto* userGo = Engine::GameObject::Create("User", game);
        stats = userGo->AddComponent<Plumora::Stats>();
        user = userGo->AddComponent<User>();
        provider = Engine::GameObject::Create("CarBlueprintsProvider", game)->AddComponent<CarBlueprintsProvider>();
        // CGame is added after the profile and the provider are in place under its object. Stats
        // then begins before the provider, whose choices depend on the recorded wins and combats.
        game->AddComponent<CGame>();
        stats->BeginPlay("DefaultStatsSaveKey");
        provider->BeginPlay();
    }
    static std::shared_ptr<CarBlueprintsConfig> List(std::vector<CarShortPtr> bps) {
        auto c = std::make_shared<CarBlueprintsConfig>();
        c->Data = std::move(bps);
        // The tables are built from Data, so this has to follow the assignment; a list changed
        // later needs the call again.
        c->InitDataTables();
        return c;
    }
    static CarShortPtr Sized(const std::string& uid, int n) {
        std::vector<SparePartShortPtr> parts;
        // Parts fill rows of eight cells, so no two share a cell: with n = 31 the last one, i =
        // 30, lands on {6, 3}. Each part's UID starts with the car's, which makes differently
        // named cars differ in their parts too.
        for (int i = 0; i < n; ++i) parts.push_back(MakeShort(EType::ARMOR, uid + std::to_string(i), {i % 8, i / 8}));
        return MakeBlueprint(uid, parts);
    }
    // Adds to what the inventory already holds, so a test that needs an exact count clears it
    // first. Record, in contrast, overwrites both totals.
    void Own(int parts) { user->Data.Inv.Add(Item::Make("ARMOR", "Box", parts)); }
    void Record(int wins, int combats) {
        stats->Set_INT("TotalWins", wins);
        stats->Set_INT("TotalCombats", combats);
    }

    Plumora::Stats* stats = nullptr;
    User* user = nullptr;
    CarBlueprintsProvider* provider = nullptr;
};

TEST_F(CarBlueprintsProviderTest, AdjustedPartCountExamples) {
    MakeGame();
    // The count is owned parts times a factor of 1.5 × (wins - 10) / combats. First row: (30 - 10)
    // / 40 = 0.5, factor 0.75, 40 × 0.75 = 30 parts, which is size class 5.
    struct Case {
        int wins, combats, owned, count, size;
    } cases[] = {
        {30, 40, 40, 30, 5}, {12, 20, 50, 8, 0},  // ratio 0.1, factor 0.15, 7.5 rounds to even 8
        {5, 20, 50, 0, 0},                        // no wins beyond the easy cap
        {0, 0, 50, 0, 0},                         // no combat played
        {20, 10, 10, 15, 2},                      // the factor is not clamped
    };
    for (auto& c : cases) {
        user->Data.Inv.Clear();
        Own(c.owned);
        Record(c.wins, c.combats);
        EXPECT_EQ(provider->GetAdjustedUserSparePartsCount(), c.count) << c.wins << "/" << c.combats;
        EXPECT_EQ(CarBlueprintsConfig::GetIndexByPartsCount(provider->GetAdjustedUserSparePartsCount()), c.size);
    }
    // Every spare-part kind counts, equipped or not; other items do not.
    user->Data.Inv.Clear();
    // Two pilots and four wheels make six parts; the 100 boxes add nothing. With the record below
    // that gives 6 × 2.25 = 13.5.
    user->Data.Inv.Add(Item::Make("PILOT", "P", 2));
    user->Data.Inv.Add(Item::Make("WHEEL", "W", 4));
    user->Data.Inv.Add(Item::Make("LootBox", "COMMON", 100));
    Record(40, 20);                                             // ratio 1.5, factor 2.25
    EXPECT_EQ(provider->GetAdjustedUserSparePartsCount(), 14);  // 13.5 rounds to even 14
}

TEST_F(CarBlueprintsProviderTest, BeginnersMeetEasyCars) {
    MakeGame();
    provider->EasyCars = List({Sized("Easy1", 3), Sized("Easy2", 4)});
    provider->AllEnemyCarsAvailable = List({Sized("Regular", 5)});
    Record(10, 12);
    // Ten wins still count as a beginner and the eleventh ends it. The pick is random between two
    // easy cars, hence the shared name prefix and the repeated draws.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(provider->GetCar()->UID.substr(0, 4), "Easy");
    Record(11, 12);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(provider->GetCar()->UID, "Regular");
    Record(3, 3);
    provider->EasyCars = List({});  // no beginner car: the regular choice
    EXPECT_EQ(provider->GetCar()->UID, "Regular");
}

TEST_F(CarBlueprintsProviderTest, SomeCarMixesSizeClassHistoryAndOddCars) {
    MakeGame();
    provider->AllEnemyCarsAvailable = List({Sized("Tiny", 3), Sized("Class5", 30), Sized("Class5b", 31)});
    provider->NonStandardCars = List({Sized("Odd", 7)});
    Own(40);
    Record(30, 34);  // ratio 20/34, factor 0.88, 35 parts -> class 6: empty, so the whole list
    // Two hundred draws make it very unlikely that one of the three cars is missed. At 34 combats
    // the odd car must not turn up, even though its list is filled.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(provider->GetSomeCar()->UID);
    EXPECT_EQ(seen, (std::set<std::string>{"Tiny", "Class5", "Class5b"}));

    Record(30, 35);  // 34 parts: class 5; and from 35 combats on the odd cars join
    // The counted car has just two parts, yet it is drawn alongside class 5: remembered designs
    // are not filtered by size.
    provider->CountCar(KordanStatics::AsFCar(Sized("Mine", 2)));
    std::map<std::string, int> counts;
    for (int i = 0; i < 400; ++i) counts[provider->GetSomeCar()->UID]++;
    // The size is checked before the lookups below, because operator[] on a map inserts a missing
    // key and would raise it.
    EXPECT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts.count("Tiny"), 0u);
    EXPECT_GT(counts["Odd"], 0);
    EXPECT_GT(counts["Mine"], 0);

    // With every source gone, the answer is null instead of a failure, so callers have to handle a
    // missing car.
    provider->AllEnemyCarsAvailable.reset();
    provider->NonStandardCars.reset();
    provider->Data.UsersCarHistory.reset();
    EXPECT_EQ(provider->GetSomeCar(), nullptr);
}

TEST_F(CarBlueprintsProviderTest, WithoutTheGame) {
    auto* lone = Engine::GameObject::Create("P")->AddComponent<CarBlueprintsProvider>();
    lone->EasyCars = List({Sized("Easy1", 3)});
    EXPECT_EQ(lone->GetCar(), nullptr);
    EXPECT_EQ(lone->GetAdjustedUserSparePartsCount(), 0);
    EXPECT_EQ(lone->GetUserTotalWins(), 0);
    EXPECT_EQ(lone->GetUserTotalCombats(), 0);
}

TEST_F(CarBlueprintsProviderTest, HistoryRingKeepsFiveDesigns) {
    FCarBlueprintsSaveData h;
    EXPECT_FALSE(h.Add(nullptr));
    EXPECT_FALSE(h.HasCar(Sized("a", 1)->GetKindaUniqueCarID()));
    EXPECT_EQ(h.GetRandom(), nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(h.Add(Sized("d" + std::to_string(i), 1)));
        EXPECT_EQ(h.CurrentIndex, i);
    }
    // A known design reports success but neither grows the ring nor moves the index, so it takes
    // no other car's place.
    EXPECT_TRUE(h.Add(Sized("d2", 1)));  // remembered already
    EXPECT_EQ(h.UsersCarHistory->size(), 5u);
    EXPECT_EQ(h.CurrentIndex, 4);
    // A full ring wraps and overwrites the oldest entry: n0 replaces d0 at index 0, n4 replaces d4
    // at 4, and n5 then replaces n0.
    int expected[] = {0, 1, 2, 3, 4, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(h.Add(Sized("n" + std::to_string(i), 1)));
        EXPECT_EQ(h.CurrentIndex, expected[i]);
        EXPECT_EQ(h.UsersCarHistory->size(), 5u);
    }
    EXPECT_EQ(h.UsersCarHistory->at(0)->UID, "n5");
    EXPECT_EQ(h.UsersCarHistory->at(1)->UID, "n1");
    EXPECT_FALSE(h.HasCar(Sized("d4", 1)->GetKindaUniqueCarID()));
}

TEST_F(CarBlueprintsProviderTest, CountCarSameDesignOnceAndSavesOnlyOnSave) {
    MakeGame();
    TestSupport::MakeConfigsWithCatalogue();
    auto car = KordanStatics::AsFCar(
        MakeBlueprint("Win", {MakeShort(EType::PILOT, "P", {1, 1}), MakeShort(EType::WHEEL, "W", {1, 0})}));
    provider->CountCar(*car);
    // Rotation is not part of a design's identity, so the second count adds no entry.
    car->GetPart({1, 0})->Rotation = 90;  // the same design, turned
    provider->CountCar(car);
    EXPECT_EQ(provider->Data.UsersCarHistory->size(), 1u);
    provider->CountCar(CarPtr{});
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to count the car!"));
    // Counting changes memory alone; the key appears in the preferences once Save is called.
    EXPECT_FALSE(Engine::Prefs::HasKey("CarBPProviderSaveKey_cr"));

    provider->Save();
    std::string json = Plumora::XOREncryption::Decrypt(Engine::Prefs::GetString("CarBPProviderSaveKey_cr"),
                                                       Plumora::Persistence::CryptoKey());
    EXPECT_TRUE(json.starts_with(R"({"MaxAmount":5,"CurrentIndex":0,"UsersCarHistory":[{"UID":"Win","PartsShort")"))
        << json;

    // A second provider proves that the history comes back from the store, not from the first
    // one's memory.
    auto* again = Engine::GameObject::Create("P2")->AddComponent<CarBlueprintsProvider>();
    again->BeginPlay();
    ASSERT_TRUE(again->Data.UsersCarHistory.has_value());
    EXPECT_EQ(again->Data.UsersCarHistory->front()->PartsCount(), 2);
}

TEST_F(CarBlueprintsProviderTest, NewAndDamagedHistories) {
    auto* p = Engine::GameObject::Create("P")->AddComponent<CarBlueprintsProvider>();
    p->BeginPlay();
    EXPECT_EQ(p->Data.MaxAmount, 5);
    EXPECT_EQ(p->Data.CurrentIndex, 0);
    EXPECT_FALSE(p->Data.UsersCarHistory.has_value());
    p->Save();
    std::string json = Plumora::XOREncryption::Decrypt(Engine::Prefs::GetString("CarBPProviderSaveKey_cr"),
                                                       Plumora::Persistence::CryptoKey());
    EXPECT_EQ(json, R"({"MaxAmount":5,"CurrentIndex":0,"UsersCarHistory":null})");

    // Each field is unusable in its own way: no capacity, a negative index, a null car. Loading
    // restores the capacity of 5 and drops the null entry, and the seven adds below show that the
    // ring works from there.
    Plumora::Persistence::SaveEncryptedText("CarBPProviderSaveKey",
                                            R"({"MaxAmount":0,"CurrentIndex":-7,"UsersCarHistory":[null]})");
    p->BeginPlay();
    EXPECT_EQ(p->Data.MaxAmount, 5);
    EXPECT_TRUE(p->Data.UsersCarHistory->empty());
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(p->Data.Add(Sized("x" + std::to_string(i), 1)));
    EXPECT_EQ(p->Data.UsersCarHistory->size(), 5u);

    // Text that cannot be decrypted yields a history without a value, replacing the five cars
    // still held in memory.
    Engine::Prefs::SetString("CarBPProviderSaveKey_cr", "garbage!");
    p->BeginPlay();
    EXPECT_FALSE(p->Data.UsersCarHistory.has_value());
}

TEST_F(CarBlueprintsProviderTest, CombatCarsWithTheGame) {
    MakeGame();
    auto* cfg = TestSupport::MakeConfigsWithCatalogue();
    // The second car gives the ten draws below something to get wrong: a random pick from this
    // catalogue would almost surely return it at least once.
    cfg->CarBPs->Data = CarShortList{MakeBlueprint("AIDefaultCar", {MakeShort(EType::PILOT, "P", {2, 2})}),
                                     MakeBlueprint("Other", {MakeShort(EType::PILOT, "P", {3, 3})})};
    cfg->CarBPs->InitDataTables();
    user->Data.UserCar.UID = "Mine";
    auto userCar = KordanStatics::GetCombatCar(true);
    // The pointer refers to the profile's car itself, so changes made through it reach the
    // profile.
    EXPECT_EQ(userCar.get(), &user->Data.UserCar);  // the profile's own record

    // No enemy lists: the provider answers nothing and the default enemy comes.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(KordanStatics::GetCombatCar(false)->UID, "AIDefaultCar");
    provider->EasyCars = List({MakeBlueprint("Easy", {MakeShort(EType::PILOT, "P", {1, 1})})});
    auto enemy = KordanStatics::GetCombatCar(false);
    EXPECT_EQ(enemy->UID, "Easy");
    // The list holds the short form of the car; the enemy returned is a full one whose pilot has
    // health.
    EXPECT_EQ(enemy->GetPart({1, 1})->GetHealth(), 100);
}
