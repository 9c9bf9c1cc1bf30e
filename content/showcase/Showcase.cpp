/*
 * Builds a small driving scene around one car blueprint and runs it to an exit code. A UID is
 * searched through the shipped configs and expanded into a full car, but only when the director
 * calls the lookup stored in it, not while the scene is being built. RunShowcase prepares screen
 * and input first, then builds the scene, and from then on watches the director: its loss or its
 * failed flag ends the run with code 1. The screenshot is taken before the runtime is reset.
 */
#include "content/showcase/Showcase.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstdio>

#include "car/CarBlueprintsConfig.h"
#include "car/FCarShort.h"
#include "car/KordanStatics.h"
#include "content/data/ConfigAssets.h"
#include "content/templates/Templates.h"
#include "content/templates/VehiclePools.h"
#include "core/Configs.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/debug/PhysicsDebugView.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "vehicle/Car.h"

namespace Kordan::Content {
using Engine::GameObject;

namespace {
constexpr float GroundHalfWidth = 400;
constexpr int DefaultHeadlessFrames = 300;

// Linear search in which the first match wins. A missing list or a null entry counts as no match,
// so a config that could not be read behaves like an empty one.
CarShortPtr FindIn(const std::shared_ptr<CarBlueprintsConfig>& list, const std::string& uid) {
    if (!list || !list->Data) return nullptr;
    for (auto& bp : *list->Data)
        if (bp && bp->UID == uid) return bp;
    return nullptr;
}
}  // namespace

CarPtr FindShowcaseBlueprint(const std::string& UID) {
    CarShortPtr found;
    // The order matters when a UID occurs in several lists, because the search stops at the first
    // hit. The error text is local to each pass and dropped: an unreadable list just moves the
    // search on.
    for (const char* list : {ConfigAddress::CarBPs, ConfigAddress::EasyCars, ConfigAddress::AllEnemyCarsAvailable,
                             ConfigAddress::NonStandardCars}) {
        std::string error;
        found = FindIn(ReadConfigAsset<CarBlueprintsConfig>(list, error), UID);
        if (found) break;
    }
    if (!found) {
        std::string error;
        // This config holds a single blueprint and not a list, so its UID is compared directly,
        // and only after the lists gave nothing.
        if (auto starter = ReadConfigAsset<FCarShort>(ConfigAddress::NewUserCar, error); starter && starter->UID == UID)
            found = starter;
    }
    return found ? KordanStatics::AsFCar(found) : nullptr;
}

ShowcaseDirector* BuildShowcase(const ShowcaseOptions& Options) {
    RegisterTemplates();
    auto* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    auto* cam = camera->AddComponent<Engine::Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = {0.45f, 0.62f, 0.78f, 1};
    camera->SetPosition({0, 2});
    Engine::PhysicsDebugView::Install(Options.physicsDebug);

    // Flat ground: its surface is y = 0, the height the car template's shadow lies at.
    auto* ground = GameObject::Create("Ground");
    // The box is 1 high and centred at -0.5, which puts its top edge at 0.
    ground->SetPosition({0, -0.5f});
    auto* box = ground->AddComponent<Engine::BoxCollider2D>();
    box->SetSize({GroundHalfWidth * 2, 1});
    box->SetFriction(0.8f);
    Engine::Sprites::Map("Showcase/Ground", "art/arena/Ground_1.svg", {128, {0.5f, 1}});
    if (auto strip = Engine::Sprites::Load("Showcase/Ground")) {
        float w = strip->Size().x;
        // The strip is repeated by its own width from -60 up to 60; a strip 8 units wide gives 15
        // tiles, the last at 52. The collider is separate and reaches 400 to either side.
        for (float x = -60; x < 60; x += w) {
            auto* tile = GameObject::Create("GroundTile", ground);
            tile->SetPosition({x, 0});
            auto* sr = tile->AddComponent<Engine::SpriteRenderer>();
            sr->sprite = strip;
            sr->sortingOrder = -20;
        }
    }
    CreateVehiclePool();
    auto* director = GameObject::Create("Showcase")->AddComponent<ShowcaseDirector>();
    director->Blueprint = Options.blueprint;
    // The UID is copied into the lambda, since Options is a reference that may be gone when the
    // director calls it.
    director->FindBlueprint = [uid = Options.blueprint] { return FindShowcaseBlueprint(uid); };
    return director;
}

int RunShowcase(Engine::Application& App, const ShowcaseOptions& Options) {
    if (App.Headless()) {
        if (!Options.screenshot.empty()) Engine::Screen::InitHeadless(App.Options().width, App.Options().height);
    } else {
        Engine::Screen::AttachWindow(App);
        Engine::Input::Attach(App);
    }
    // The director is held through a Ref because the run loop and the exit code both test whether
    // it still exists.
    Engine::Ref<ShowcaseDirector> director(BuildShowcase(Options));
    // An explicit count wins, including 0, which stops at the first check. Otherwise headless runs
    // get the default, and -1 in a window switches the frame limit off.
    int frames = Options.frames >= 0 ? Options.frames : (App.Headless() ? DefaultHeadlessFrames : -1);
    long start = Engine::Time::FrameCount();
    App.Run([&] {
        if (!director || director->bFailed) return true;
        return frames >= 0 && Engine::Time::FrameCount() - start >= frames;
    });
    int code = !director || director->bFailed ? 1 : 0;
    // A failed save turns a good run into code 1, while a run that already failed skips the save.
    // Both steps come before Reset, which clears the runtime they read from.
    if (code == 0 && !Options.screenshot.empty() && !Engine::Screen::SaveScreenshot(Options.screenshot)) code = 1;
    Engine::Runtime::Get().Reset();
    return code;
}

}  // namespace Kordan::Content
