/*
 * Checks the static combat helpers with no game running: which blueprint each side gets and what a
 * finished combat pays. The car tests fill the blueprint list and call InitDataTables before
 * asking for cars; once a CombatGameMode exists, the UIDs it holds decide the choice.
 */
#include <gtest/gtest.h>

#include "combat/CombatCars.h"
#include "combat/CombatGameMode.h"
#include "support/CarParts.h"
#include "support/EngineFixture.h"

namespace {

using namespace Kordan;
using EType = FSparePart::EType;
using TestSupport::MakeBlueprint;
using TestSupport::MakeShort;

class CombatCarsTest : public TestSupport::EngineFixture {};

}  // namespace

TEST_F(CombatCarsTest, CombatCarsWithoutTheGame) {
    EXPECT_EQ(KordanStatics::GetCombatCar(true), nullptr);  // no configuration at all
    auto* cfg = TestSupport::MakeConfigsWithCatalogue();
    cfg->CarBPs->Data = CarShortList{MakeBlueprint("Only", {MakeShort(EType::PILOT, "P", {1, 1})})};
    cfg->CarBPs->InitDataTables();
    // A list of one blueprint has to serve both sides.
    EXPECT_EQ(KordanStatics::GetCombatCar(true)->UID, "Only");
    EXPECT_EQ(KordanStatics::GetCombatCar(false)->UID, "Only");
}

TEST_F(CombatCarsTest, TheCombatSceneOnItsOwnFightsTheBlueprintsItsModeNames) {
    auto* cfg = TestSupport::MakeConfigsWithCatalogue();
    cfg->CarBPs->Data = CarShortList{MakeBlueprint("Mine", {MakeShort(EType::PILOT, "P", {1, 1})}),
                                     MakeBlueprint("Theirs", {MakeShort(EType::PILOT, "P", {2, 1})})};
    cfg->CarBPs->InitDataTables();
    auto* mode = Engine::GameObject::Create("CombatGameMode")->AddComponent<CombatGameMode>();
    mode->UserTestCarUID = "Mine";
    mode->EnemyTestCarUID = "Theirs";
    // Repeated to expose a random choice: an even pick between the two blueprints would give one
    // side the right car ten times running only once in 1024.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(KordanStatics::GetCombatCar(true)->UID, "Mine");
        EXPECT_EQ(KordanStatics::GetCombatCar(false)->UID, "Theirs");
    }
}

TEST_F(CombatCarsTest, CombatEndDataWithoutTheGameIsACommonBoxAtAFullBar) {
    for (bool bWin : {true, false}) {
        auto ced = KordanStatics::GetCombatEndData(bWin, false);
        EXPECT_EQ(ced.bWin, bWin);
        ASSERT_TRUE(ced.CanClaim());
        EXPECT_EQ(ced.RewardItem->Type, "LootBox");
        EXPECT_EQ(ced.RewardItem->UID, "COMMON");
        EXPECT_EQ(ced.Progress->Amount, 3);
        EXPECT_EQ(ced.Progress->MaxAmount, 3);
    }
    // A default-made value has nothing to claim, so the claims above come from what
    // GetCombatEndData fills in.
    EXPECT_FALSE(CombatEndData{}.CanClaim());
}
