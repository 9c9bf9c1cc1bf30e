/*
 * Builds one car from a blueprint and lets the keyboard drive it. Rebuild drops the old car and
 * starts Assemble, which waits for the configuration, the template and the car's construction in
 * turn. Update and LateUpdate stay off the car until Assemble sets bReady, because ShownCar is
 * already set while construction still runs.
 */
#include "vehicle/ShowcaseDirector.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstdio>

#include "core/Configs.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "vehicle/Car.h"

namespace Kordan {
using Engine::GameObject;

void ShowcaseDirector::Start() { Rebuild(); }

void ShowcaseDirector::Rebuild() {
    // A request during an assembly is dropped, so two assemblies never write ShownCar side by
    // side.
    if (assembling_.Running()) return;
    if (auto* old = ShownCar.Get()) GameObject::Destroy(old->gameObject());
    ShownCar.Reset();
    bReady = bFailed = false;
    DriveMF = 1;
    assembling_ = StartRoutine(Assemble());
}

Engine::Routine ShowcaseDirector::Assemble() {
    // The component may be destroyed during a wait, so self is tested after the waits before
    // members are used again.
    Engine::Ref<ShowcaseDirector> self(this);
    if (!Configs::Exist()) co_await Configs::Load();
    if (!self) co_return;
    CarPtr data = FindBlueprint ? FindBlueprint() : nullptr;
    if (!data || !data->IsValid()) {
        Engine::Log::Error(fmt::format("No blueprint {} in the shipped lists", Blueprint));
        bFailed = true;
        co_return;
    }
    data->RemoveAllDisconnectedParts();
    auto request = Engine::Assets::InstantiateAsync(Car::PrefabAddress);
    while (!request.IsDone()) co_await Engine::NextFrame();
    if (!self) co_return;
    GameObject* carObject = request.Succeeded() ? request.Result()->Get() : nullptr;
    Car* car = carObject ? carObject->GetComponent<Car>() : nullptr;
    if (!car) {
        Engine::Log::Error("The car template could not be loaded");
        bFailed = true;
        co_return;
    }
    ShownCar = car;
    co_await car->Construct(data, 0);
    if (!self || !ShownCar) co_return;
    car->SetColor(Configs::GetColor(true));
    // The lowest row of cells stands just above the ground.
    float lowest = 1e9f;
    for (auto& p : *data->Parts) lowest = std::min(lowest, static_cast<float>(p->Slot.y));
    Engine::Vec2 centre = car->GetCenter() - car->gameObject()->Position();
    // The centre is taken relative to the car object, so -centre.x brings the car's middle to
    // world x 0. With a lowest slot of -1 the object goes to height 1.6.
    car->gameObject()->SetPosition({-centre.x, 0.6f - lowest});
    car->BeginPlay();
    car->DirectionMF(DriveMF);
    bReady = true;
    std::printf("Showcase: %s, %d parts\n", Blueprint.c_str(), static_cast<int>(car->CurrentMaxPartsAmount.y));
    std::fflush(stdout);
}

void ShowcaseDirector::Update() {
    using Engine::Input;
    if (Input::GetKeyDown("R")) {
        Rebuild();
        return;
    }
    auto* car = ShownCar.Get();
    if (!car || !bReady) return;
    // Later tests win when several keys go down in one frame: Right and Down together give 0. The
    // car is told only of a change.
    float mf = DriveMF;
    if (Input::GetKeyDown("Right")) mf = 1;
    if (Input::GetKeyDown("Left")) mf = -1;
    if (Input::GetKeyDown("Down")) mf = 0;
    if (mf != DriveMF) {
        DriveMF = mf;
        car->DirectionMF(mf);
    }
    if (Input::GetKeyDown("Space")) car->Explode(25);
}

void ShowcaseDirector::LateUpdate() {
    auto* car = ShownCar.Get();
    auto* cam = Engine::Camera::Main();
    if (!car || !cam || !bReady || !car->HasLiveParts()) return;
    Engine::Vec2 target = car->GetCenter() + Engine::Vec2{0, 1.5f};
    Engine::Vec2 now = cam->gameObject()->Position();
    // Each frame covers a tenth of the remaining gap: with the target at 10, the camera goes from
    // 0 to 1, then to 1.9.
    cam->gameObject()->SetPosition(Engine::Vec2::Lerp(now, target, 0.1f));
}

}  // namespace Kordan
