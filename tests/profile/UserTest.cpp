/*
 * Follows a player's profile through the preference store: its exact stored JSON, migration from
 * plain text, first creation, and reading back on a later start. Tests arrange the store first,
 * then build a User and call BeginPlay, which loads what is there or makes a new profile. The
 * preferences are what successive User objects share within a test.
 */
#include <gtest/gtest.h>

#include "core/Persistence.h"
#include "profile/User.h"
#include "support/GameFixture.h"

using namespace Engine;
using namespace Kordan;
using Plumora::Persistence;

class UserTest : public TestSupport::GameFixture {
protected:
    static FUserData SmallProfile() {
        FUserData d;
        d.UserCar.UID = "MyCar";
        auto pilot = std::make_shared<FSparePart>();
        pilot->UID = "PILOT_1";
        pilot->MyType = FSparePart::EType::PILOT;
        pilot->Rarity = FSparePart::ERarity::COMMON;
        pilot->Slot = {3, 2};
        pilot->Connectors = std::vector<FSparePart::ESide>{FSparePart::ESide::ALL};
        pilot->Stats = Plumora::ItemList{Plumora::Item::Make("Stat", "Health", 50, 0)};
        d.UserCar.AddPart(pilot);
        d.Inv.Add(Plumora::Item::Make("WHEEL", "WHEEL_1", 2, 0), true);
        return d;
    }
    // BeginPlay is left to the caller, so a test can fill the store first or leave it empty. Stats
    // goes on the same object because the stat shortcuts answer 0 without it.
    User* MakeUser() {
        auto* go = GameObject::Create("User");
        go->AddComponent<Plumora::Stats>();
        return go->AddComponent<User>();
    }
};

TEST_F(UserTest, ProfileIsSavedInTheExactJsonShape) {
    Persistence::SaveEncrypted("UserData", SmallProfile());
    std::string json = Plumora::XOREncryption::Decrypt(Prefs::GetString("UserData_cr"), Persistence::CryptoKey());
    // The slot's magnitude is derived from (3, 2): the root of 9 + 4 is 3.6055512. Enums are
    // written as numbers, so renumbering them would change what stored profiles mean.
    EXPECT_EQ(
        json,
        R"({"UserCar":{"UID":"MyCar","Parts":[{"UID":"PILOT_1","MyType":0,"Rarity":1,)"
        R"("Stats":[{"Type":"Stat","UID":"Health","Amount":50,"MaxAmount":0}],"Slot":{"x":3,"y":2,"magnitude":3.6055512},)"
        R"("Connectors":[0],"Rotation":0.0,"bFlipHorizontally":false}]},)"
        R"("Inv":{"Data":{"WHEEL":{"WHEEL_1":{"Type":"WHEEL","UID":"WHEEL_1","Amount":2,"MaxAmount":0}}}}})");
}

TEST_F(UserTest, LegacyUnscrambledProfileIsReadAndMigratedOnTheNextSave) {
    // Plain JSON under the bare key; a scrambled save uses the same name with _cr added.
    Prefs::SetString("UserData", Engine::JsonText(Engine::Json(SmallProfile())));
    auto* user = MakeUser();
    user->BeginPlay();
    EXPECT_FALSE(user->WasNewUser());
    ASSERT_TRUE(user->Data.UserCar.GetPart({3, 2}));  // the grid was rebuilt after reading
    EXPECT_EQ(user->Data.UserCar.GetPart({3, 2})->UID, "PILOT_1");
    EXPECT_TRUE(Prefs::HasKey("UserData"));  // reading alone changes nothing
    user->SaveData();
    EXPECT_FALSE(Prefs::HasKey("UserData"));
    EXPECT_TRUE(Prefs::HasKey("UserData_cr"));
    EXPECT_EQ(User::LoadData().UserCar.UID, "MyCar");
}

TEST_F(UserTest, NewUserGetsTheConfiguredInventoryAndCarAndIsWrittenAtOnce) {
    auto* user = MakeUser();
    user->BeginPlay();  // without Configs: an empty car
    EXPECT_TRUE(user->WasNewUser());
    EXPECT_TRUE(Logged(LogLevel::Warning, "NEW USER!"));
    EXPECT_FALSE(user->Data.UserCar.Parts && !user->Data.UserCar.Parts->empty());
    EXPECT_TRUE(Prefs::HasKey("UserData_cr"));
    EXPECT_TRUE(Prefs::HasKey("DefaultStatsSaveKey_cr"));
    // SetStats stores 4 and returns it; UpdateStats adds to that, so 4 + 3 gives the 7 that must
    // survive Save and the second start.
    EXPECT_EQ(user->SetStats("TotalWins", 4), 4);
    EXPECT_EQ(user->UpdateStats("TotalWins", 3), 7);
    user->Save();
    // The next start reads the saved profile rather than making another.
    auto* again = MakeUser();
    again->BeginPlay();
    EXPECT_FALSE(again->WasNewUser());
    EXPECT_EQ(again->UserStats->Get_INT("TotalWins"), 7);
}

TEST_F(UserTest, StatsShortcutsAnswerZeroWithoutStats) {
    auto* user = GameObject::Create("Bare")->AddComponent<User>();
    EXPECT_EQ(user->SetStats("TotalWins", 4), 0);
    EXPECT_EQ(user->UpdateStats("TotalWins", 1), 0);
    user->SaveStats();  // nothing to save, nothing breaks
}
