/*
 * Runs the showcase at three levels: finding a blueprint by its UID, building the director and
 * letting its car drive, and running a whole application from start to exit code. Assembly and
 * configuration loading are spread over frames, so the tests step until a flag or routine reports
 * the end before they read results. The application tests use headless mode and judge by the
 * return value, the log and the written file.
 */
#include "content/showcase/Showcase.h"

#include "content/Content.h"
#include "core/Configs.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"
#include "vehicle/Car.h"

namespace {
using namespace Kordan;

class ShowcaseTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Content::RegisterAll();
    }
};

// StartRoutine is called on a component, so this empty one exists to carry Configs::Load.
struct Runner : Engine::Component {};

TEST_F(ShowcaseTest, FindsBlueprintsInEveryShippedList) {
    // Expanding a blueprint takes the catalogue of the loaded configuration.
    auto* runner = Engine::GameObject::Create("Runner")->AddComponent<Runner>();
    auto loading = runner->StartRoutine(Configs::Load());
    ASSERT_TRUE(StepUntil([&] { return !loading.Running(); }, 30));
    for (const char* uid : {"AIDefaultCar", "EasyCar3", "Enemy6C", "SnakeCar", "StarterCar"}) {
        auto car = Content::FindShowcaseBlueprint(uid);
        ASSERT_NE(car, nullptr) << uid;
        EXPECT_EQ(car->UID, uid);
        EXPECT_TRUE(car->IsValid());
    }
    EXPECT_EQ(Content::FindShowcaseBlueprint("NoSuchCar"), nullptr);
}

TEST_F(ShowcaseTest, TheBlueprintAssemblesOnTheGroundAndDrivesForwards) {
    auto* d = Content::BuildShowcase({"Enemy6C", "", -1, false});
    // Waiting for either flag ends the loop early when assembly fails; the next assertion then
    // tells failure from success.
    ASSERT_TRUE(StepUntil([&] { return d->bReady || d->bFailed; }, 600));
    ASSERT_TRUE(d->bReady);
    Car* car = d->ShownCar.Get();
    auto record = Content::FindShowcaseBlueprint("Enemy6C");
    // Parts not connected to the car are not assembled, so the record must drop them before its
    // size can match y.
    record->RemoveAllDisconnectedParts();
    EXPECT_EQ(car->CurrentMaxPartsAmount.y, static_cast<float>(record->Parts->size()));
    float x0 = car->GetCenter().x;
    // Over these 180 frames the centre must move more than one unit towards positive x, and x must
    // still equal y in the part counts afterwards.
    Step(3 * 60);
    EXPECT_GT(car->GetCenter().x, x0 + 1);
    EXPECT_GT(car->GetCenter().y, 0.3f);  // on the ground, not through it
    EXPECT_EQ(car->CurrentMaxPartsAmount.x, car->CurrentMaxPartsAmount.y);
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0);
}

TEST_F(ShowcaseTest, AnUnknownBlueprintEndsTheRunWithAnError) {
    Engine::AppOptions o;
    o.headless = true;
    Engine::Application app(o);
    ASSERT_TRUE(app.Init());
    // An unknown UID gives exit code 1, where the completed run in the next test gives 0.
    EXPECT_EQ(Content::RunShowcase(app, {"NoSuchCar", "", 100, false}), 1);
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "No blueprint NoSuchCar in the shipped lists"));
}

TEST_F(ShowcaseTest, AHeadlessRunWritesItsScreenshot) {
    TestSupport::TempDir dir;
    Engine::AppOptions o;
    o.headless = true;
    o.width = 320;
    o.height = 180;
    Engine::Application app(o);
    ASSERT_TRUE(app.Init());
    std::string file = dir.File("show.png");
    EXPECT_EQ(Content::RunShowcase(app, {"StarterCar", file, 90, true}), 0);
    EXPECT_TRUE(std::filesystem::exists(file));
    Engine::Screen::Shutdown();
}

}  // namespace
