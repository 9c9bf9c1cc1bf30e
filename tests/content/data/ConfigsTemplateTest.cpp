/*
 * Runs the game's configuration load as a routine and checks the object it leaves in Configs::I().
 * One test uses the shipped template and goes on to build a new player from it; the other uses a
 * copied folder with a file removed and the template replaced. The asset root has to point at the
 * wanted folder while the load runs, and Configs::I() is read after the routine has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "car/CarBlueprintsConfig.h"
#include "car/FCarShort.h"
#include "car/SparePartsConfig.h"
#include "core/Configs.h"
#include "core/Item.h"
#include "profile/User.h"
#include "support/GameFixture.h"

using namespace Kordan;
using Engine::LogLevel;

class ConfigsTemplateTest : public TestSupport::GameFixture {
protected:
    // Configs::Load is a coroutine, so a small component is made to await it, and frames are
    // stepped until that routine stops running. The fields can be read as soon as this returns.
    void LoadConfigs() {
        struct Loader : Engine::Component {
            Engine::Routine Go() { co_await Configs::Load(); }
        };
        auto* l = Engine::GameObject::Create("Loader")->AddComponent<Loader>();
        auto r = l->StartRoutine(l->Go());
        ASSERT_TRUE(StepUntil([&] { return !r.Running(); }));
    }
};

TEST_F(ConfigsTemplateTest, CarAssetsAreLoadedWithTheTemplate) {
    LoadConfigs();
    ASSERT_TRUE(Configs::Exist());
    auto* c = Configs::I();
    ASSERT_TRUE(c->AllSpares && c->CarBPs && c->NewUserCar && c->InitialInventory);
    EXPECT_NE(c->AllSpares->Get(FSparePart::EType::WHEEL, "WheelBasic"), nullptr);
    EXPECT_EQ(c->CarBPs->Get("AIDefaultCar")->UID, "AIDefaultCar");
    EXPECT_NE(c->InitialInventory->Get("PilotRookie"), nullptr);
    EXPECT_EQ(c->RarityColors.size(), 6u);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);

    // A new player: the starter car, whole and linked, and every part counted in the inventory.
    FUserData user = User::NewUser();
    ASSERT_TRUE(user.UserCar.IsValid());
    // Expanding the blueprint must not drop a part, which a UID unknown to the catalogue could
    // cause.
    EXPECT_EQ(user.UserCar.Parts->size(), static_cast<std::size_t>(c->NewUserCar->PartsCount()));
    for (auto& p : *user.UserCar.Parts) {
        EXPECT_TRUE(user.UserCar.IsPartConnectedToThePilot(p->Slot)) << p->UID;
        // The inventory is keyed by the part type's name and the UID, and must hold at least one
        // of each part the car uses.
        EXPECT_TRUE(user.Inv.Has(ToString(p->MyType), p->UID, 1)) << p->UID;
    }
}

TEST_F(ConfigsTemplateTest, AMissingAssetLeavesItsFieldEmpty) {
    TestSupport::TempDir dir;
    std::string root = Engine::Assets::Root();
    // Without the recursive option this copies just the files directly in config.
    std::filesystem::copy(root + "/config", dir.path / "config");
    std::filesystem::remove(dir.path / "config" / "AllSpares.json");
    {
        // The inner block closes the stream, so the template is fully written before it is loaded.
        std::ofstream f(dir.path / "config" / "Configs.json");
        // Three cases in one template: addresses to follow, a blueprint written in place, and an
        // inventory of the wrong shape. One bad field must not stop the others from being filled.
        f << R"({"AllSpares":"Config/AllSpares","CarBPs":"Config/CarBPs","NewUserCar":{"UID":"Inline","PartsShort":[]},
                 "InitialInventory":{"WithCost":"oops"}})";
    }
    Engine::Assets::SetRoot(dir.path.string());
    LoadConfigs();
    // The fields were filled during the load, so the root can go back before they are checked.
    Engine::Assets::SetRoot(root);
    ASSERT_TRUE(Configs::Exist());
    auto* c = Configs::I();
    EXPECT_EQ(c->AllSpares, nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Configuration asset Config/AllSpares (config/AllSpares.json) is missing"));
    EXPECT_NE(c->CarBPs, nullptr);
    ASSERT_NE(c->NewUserCar, nullptr);
    EXPECT_EQ(c->NewUserCar->UID, "Inline");
    EXPECT_EQ(c->InitialInventory, nullptr);
    // The prefix names the template and the field. What follows is the detail of the error, which
    // is left open, but it must be logged just once.
    int bad = 0;
    for (auto& l : log->Lines())
        bad += l.text.starts_with("Configuration template config/Configs.json has a bad InitialInventory: ");
    EXPECT_EQ(bad, 1);
    // Without a catalogue the blueprint expands to a car with its UID and no parts.
    auto car = c->CarBPs->Get("AIDefaultCar")->AsFCar();
    EXPECT_EQ(car.UID, "AIDefaultCar");
    EXPECT_TRUE(!car.Parts || car.Parts->empty());
}
