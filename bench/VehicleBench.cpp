// Vehicles: assembling a 48-part car from its templates, and one physics step of two
// 48-part cars fighting with running weapons (saws, guns, flamethrowers, a hammer, blades).
#include <benchmark/benchmark.h>

#include "car/SparePartsConfig.h"
#include "content/Content.h"
#include "content/data/ConfigAssets.h"
#include "content/templates/VehiclePools.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "vehicle/Vehicle.h"

using namespace Kordan;
using EType = FSparePart::EType;

namespace {
void Quiet() {
    static bool once = [] {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
        Content::RegisterAll();
        return true;
    }();
    (void)once;
}

// The full 8 x 6 grid: wheels along the bottom, boxes, a pilot and an engine, weapons at the
// front column and a hammer on the roof.
CarPtr FullCar() {
    static auto catalogue = Content::LoadConfigAsset<SparePartsConfig>(Content::ConfigAddress::AllSpares);
    auto car = std::make_shared<FCar>();
    car->UID = "Bench48";
    auto add = [&](EType t, const char* uid, int x, int y) {
        auto p = FSparePart::Copy(catalogue->Get(t, uid));
        p->Slot = {x, y};
        car->AddPart(p);
    };
    for (int x = 0; x < 8; ++x) add(EType::WHEEL, "WheelBasic", x, 0);
    const char* front[] = {"SawBig", "GunPistol", "FlamethrowerBasic", "GunRifle", "BladeLong"};
    for (int y = 1; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            if (x == 7)
                add(EType::WEAPON, front[y - 1], x, y);
            else if (x == 3 && y == 3)
                add(EType::PILOT, "PilotRookie", x, y);
            else if (x == 2 && y == 1)
                add(EType::ARMOR, "EngineBasic", x, y);
            else if (x == 1 && y == 5)
                add(EType::WEAPON, "HammerPendulum", x, y);
            else
                add(EType::ARMOR, "BoxMetal", x, y);
        }
    return car;
}

void Frame() { Engine::Runtime::Get().Frame(1.0 / 60.0); }

void Scene() {
    Engine::Runtime::Get().Reset();
    auto* cam = Engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Engine::Camera>();
    auto* ground = Engine::GameObject::Create("Ground");
    ground->SetPosition({0, -0.5f});
    ground->AddComponent<Engine::BoxCollider2D>()->SetSize({400, 1});
    Content::CreateVehiclePool();
}

Car* Assemble(const CarPtr& record, int id, Engine::Vec2 at, bool mirrored, int* frames = nullptr) {
    auto request = Engine::Assets::InstantiateAsync(Car::PrefabAddress);
    while (!request.IsDone()) Frame();
    Car* car = request.Result()->Get()->GetComponent<Car>();
    auto handle = car->StartRoutine(car->Construct(record, id));
    int n = 0;
    while (handle.Running()) {
        Frame();
        ++n;
    }
    if (frames) *frames = n;
    if (mirrored) car->gameObject()->SetLocalScale({-1, 1});
    car->gameObject()->SetPosition(at);
    return car;
}

// Instantiating, constructing and welding 48 parts (each part loads on a frame of its own).
void BM_Assemble48PartCar(benchmark::State& state) {
    Quiet();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scene();
        auto record = FullCar();
        state.ResumeTiming();
        Car* car = Assemble(record, 0, {0, 0.6f}, false, &frames);
        car->BeginPlay();
        benchmark::DoNotOptimize(car);
    }
    state.counters["frames"] = frames;
    Engine::Runtime::Get().Reset();
}
BENCHMARK(BM_Assemble48PartCar)->Unit(benchmark::kMillisecond);

// One frame carrying exactly one physics step, with both cars driving into each other and
// every weapon running; the solver's own share is reported as solver_ms. The figure is the
// mean over the first 12 seconds of the fight (600 steps, the same fight every run). Args:
// velocity and position iterations.
void BM_StepTwo48PartCars(benchmark::State& state) {
    Quiet();
    Engine::Random::Seed(7);
    Scene();
    Car* a = Assemble(FullCar(), 0, {-5, 0.6f}, false);
    Car* b = Assemble(FullCar(), 1, {5 + 7, 0.6f}, true);
    Engine::PhysicsSystem::Instance().SetIterations(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    a->BeginPlay();
    b->BeginPlay();
    for (int i = 0; i < 90; ++i) Frame();  // into contact, guns firing
    double solver = 0;
    for (auto _ : state) {
        Engine::Runtime::Get().Frame(Engine::Time::FixedDeltaTime);
        solver += Engine::PhysicsSystem::Instance().Stats().stepMilliseconds;
    }
    auto stats = Engine::PhysicsSystem::Instance().Stats();
    state.counters["bodies_at_end"] = stats.bodies;
    state.counters["joints_at_end"] = stats.joints;
    state.counters["parts_left"] = static_cast<double>(a->LiveParts().size() + b->LiveParts().size());
    state.counters["solver_ms"] = solver / static_cast<double>(state.iterations());
    Engine::Runtime::Get().Reset();
}
BENCHMARK(BM_StepTwo48PartCars)
    ->Args({VehiclePhysics::VelocityIterations, VehiclePhysics::PositionIterations})
    ->Args({10, 3})  // the physics module's defaults, for comparison
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
