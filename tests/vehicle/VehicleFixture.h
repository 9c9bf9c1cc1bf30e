// Fixture of the vehicle tests: the engine fixture with the game's content registered, a
// camera, flat ground (surface at y = 0, layer 0) and the vehicle pools, and helpers that
// make part records from the shipped catalogue and assemble cars from the shipped templates.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "car/FCar.h"
#include "car/SparePartsConfig.h"
#include "content/Content.h"
#include "content/data/ConfigAssets.h"
#include "content/templates/VehiclePools.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"
#include "vehicle/Vehicle.h"

namespace TestSupport {

struct PartAt {
    Kordan::FSparePart::EType type;
    std::string uid;
    Kordan::Vec2Int slot;
    float rotation = 0;
    bool flip = false;
};

class VehicleFixture : public EngineFixture {
protected:
    using EType = Kordan::FSparePart::EType;
    using ESide = Kordan::FSparePart::ESide;

    void SetUp() override {
        EngineFixture::SetUp();
        Kordan::Content::RegisterAll();
        auto* cam = Engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Engine::Camera>();
        ground = Engine::GameObject::Create("Ground");
        ground->SetPosition({0, -0.5f});
        ground->AddComponent<Engine::BoxCollider2D>()->SetSize({400, 1});
        Kordan::Content::CreateVehiclePool();
        static std::shared_ptr<Kordan::SparePartsConfig> shipped =
            Kordan::Content::LoadConfigAsset<Kordan::SparePartsConfig>(Kordan::Content::ConfigAddress::AllSpares);
        catalogue = shipped;
    }

    // A copy of the catalogue entry at the slot.
    Kordan::SparePartPtr Part(const PartAt& p) {
        auto entry = catalogue->Get(p.type, p.uid);
        EXPECT_NE(entry, nullptr) << p.uid;
        auto part = Kordan::FSparePart::Copy(entry);
        part->Slot = p.slot;
        part->Rotation = p.rotation;
        part->bFlipHorizontally = p.flip;
        return part;
    }
    // The part with its stats replaced: Health, and Damage / Force / MotorSpeed as given.
    static void SetStat(const Kordan::SparePartPtr& part, const char* family, const char* name, int value) {
        if (!part->Stats) part->Stats.emplace();
        for (auto& s : *part->Stats)
            if (s->Type == family && s->UID == name) {
                s->Amount = value;
                return;
            }
        part->Stats->push_back(Plumora::Item::Make(family, name, value));
    }
    Kordan::CarPtr Record(const std::vector<PartAt>& parts, const std::string& uid = "TestCar") {
        auto car = std::make_shared<Kordan::FCar>();
        car->UID = uid;
        for (auto& p : parts) EXPECT_TRUE(car->AddPart(Part(p))) << p.uid;
        return car;
    }

    // The car template, assembled from the record (stepping frames until Construct ends),
    // placed with its origin at position.
    Kordan::Car* Assemble(const Kordan::CarPtr& record, int id, Engine::Vec2 position = {0, 0.6f},
                          bool mirrored = false) {
        auto request = Engine::Assets::InstantiateAsync(Kordan::Car::PrefabAddress);
        EXPECT_TRUE(StepUntil([&] { return request.IsDone(); }, 10));
        if (!request.Succeeded()) return nullptr;
        auto* car = request.Result()->Get()->GetComponent<Kordan::Car>();
        auto handle = car->StartRoutine(car->Construct(record, id));
        EXPECT_TRUE(StepUntil([&] { return !handle.Running(); }, 400));
        if (mirrored) {
            auto s = car->gameObject()->Local().scale;
            car->gameObject()->SetLocalScale({-s.x, s.y});
        }
        car->gameObject()->SetPosition(position);
        return car;
    }
    Kordan::Car* AssembleAndPlay(const Kordan::CarPtr& record, int id, Engine::Vec2 position = {0, 0.6f},
                                 bool mirrored = false) {
        auto* car = Assemble(record, id, position, mirrored);
        if (car) car->BeginPlay();
        return car;
    }
    // Seconds of play on the 60 Hz stepped clock.
    void Play(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }

    template <class T>
    T* PartOf(Kordan::Car* car, int x, int y) {
        return dynamic_cast<T*>(car->GetPart(x, y));
    }
    // Fixed joints between two parts' bodies, either way round, still in the scene.
    static int WeldsBetween(Kordan::SparePartBase* a, Kordan::SparePartBase* b) {
        int n = 0;
        auto count = [&](Kordan::SparePartBase* owner, Kordan::SparePartBase* other) {
            for (auto* j : owner->gameObject()->GetComponentsInChildren<Engine::FixedJoint2D>(true)) {
                auto* connected = j->ConnectedBody();
                if (!connected) continue;
                for (auto& rb : other->MyRigidBodies)
                    if (rb.Get() == connected) ++n;
            }
        };
        count(a, b);
        count(b, a);
        return n;
    }
    static int PhysicsJoints() { return Engine::PhysicsSystem::Instance().Stats().joints; }

    Engine::GameObject* ground = nullptr;
    std::shared_ptr<Kordan::SparePartsConfig> catalogue;
};

}  // namespace TestSupport
