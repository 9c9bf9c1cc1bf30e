/*
 * Assembles a car from its record and then passes each command on to the parts that are still
 * alive. Loading runs through PlaceLoadedPart, which enters a part in the grid, used to find
 * neighbours for welding, and in ActiveParts, which the later commands walk through LiveParts. A
 * destroyed part reports back through SPB_EventOnPartDestroy, which takes it off ActiveParts but
 * does not touch its grid cell. Construct has to finish before BeginPlay, because the parts, the
 * welds and the grid width handed to the shadow come from it.
 */
#include "vehicle/Car.h"

#include <fmt/format.h>
#include <algorithm>

#include "car/KordanStatics.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "vehicle/CarShadow.h"
#include "vehicle/SparePartBase.h"
#include "vehicle/SparePartConnections.h"
#include "vehicle/SparePartForce.h"
#include "vehicle/SparePartWheel.h"
#include "vehicle/VehicleLayers.h"

namespace Kordan {
using Engine::GameObject;
using Engine::Ref;

void Car::Awake() { VehiclePhysics::Configure(); }

// Returns a separate list of pointers, so a caller can loop over it while destroy events erase
// entries from ActiveParts. References whose part no longer exists are left out.
std::vector<SparePartBase*> Car::LiveParts() const {
    std::vector<SparePartBase*> out;
    if (ActiveParts)
        for (auto& p : *ActiveParts)
            if (auto* part = p.Get()) out.push_back(part);
    return out;
}

bool Car::HasLiveParts() const {
    if (ActiveParts)
        for (auto& p : *ActiveParts)
            if (p.Get()) return true;
    return false;
}

Engine::Routine Car::Construct(CarPtr CarData, int Index) {
    // The car may be destroyed while a template is loading. This reference then turns empty, and
    // the routine stops before it touches a member.
    Ref<Car> self(this);
    ID = Index;
    if (CarData && CarData->Parts) {
        InitPartsGridDimentions(*CarData->Parts);
        // A copy: the record's list must not change under the loading loop.
        SparePartList parts = *CarData->Parts;
        for (auto& part : parts) {
            // The same steps as LoadSparePartPrefab, without a nested routine: the next part
            // starts loading on the frame the last one arrived, not a frame later.
            auto request = Engine::Assets::InstantiateAsync(KordanStatics::GetSparePartPrefabPath(part), gameObject());
            while (!request.IsDone()) co_await Engine::NextFrame();
            if (!self) co_return;
            PlaceLoadedPart(part, request);
        }
        // Welding waits for the whole loop, since a neighbour that loads later would not be on the
        // grid yet.
        for (auto* part : LiveParts()) part->EstablishFixedJoints(GetPartNeighbors(part));
    }
    // Counts the parts that arrived, not those in the record: eight entries with one failed load
    // give {7, 7}.
    float n = static_cast<float>(LiveParts().size());
    CurrentMaxPartsAmount = {n, n};
}

// Places one part only. It neither welds the part to its neighbours nor changes
// CurrentMaxPartsAmount, both of which Construct does after its own loop.
Engine::Routine Car::LoadSparePartPrefab(SparePartPtr Part) {
    Ref<Car> self(this);
    auto request = Engine::Assets::InstantiateAsync(KordanStatics::GetSparePartPrefabPath(Part), gameObject());
    while (!request.IsDone()) co_await Engine::NextFrame();
    if (self) PlaceLoadedPart(Part, request);
}

void Car::PlaceLoadedPart(const SparePartPtr& Part, const Engine::AssetRequest<Engine::InstanceResult>& Request) {
    if (!Request.Succeeded()) return;
    GameObject* g = Request.Result()->Get();
    if (!g) return;
    g->SetActive(false);
    g->SetParent(gameObject(), false);
    auto* spb = g->GetComponent<SparePartBase>();
    if (!spb) {
        // A template without the component cannot take part in the car, so its instance is
        // destroyed rather than left hanging under the car.
        Engine::Log::Error(fmt::format("Template of {} has no spare part component!", Part ? Part->UID : ""), g);
        GameObject::Destroy(g);
        return;
    }
    // The layer depends on ID, which is why Construct stores the index before it loads the first
    // part.
    VehicleLayers::SetLayerRecursively(g, VehicleLayers::CarLayer(ID));
    spb->Construct(Part, this);
    AddPartToTheGrid(spb);
    ToggleActivePart(spb, true);
    // CarShadow follows this object and switches itself off when it is gone.
    if (Part && Part->MyType == FSparePart::EType::PILOT) PILOT_TRANSFORM = g;
}

void Car::InitPartsGridDimentions(const SparePartList& Parts) {
    if (Parts.empty()) return;
    // Slots count from 0, so each size is the largest index plus one: slots (0, 0) and (2, 1) give
    // 3 columns and 2 rows.
    int w = 0, h = 0;
    for (auto& p : Parts) {
        if (!p) continue;
        w = std::max(w, p->Slot.x + 1);
        h = std::max(h, p->Slot.y + 1);
    }
    CarPartsGrid.emplace(static_cast<std::size_t>(w), std::vector<Ref<SparePartBase>>(static_cast<std::size_t>(h)));
}

int Car::GridWidth() const { return CarPartsGrid ? static_cast<int>(CarPartsGrid->size()) : 0; }
int Car::GridHeight() const {
    return CarPartsGrid && !CarPartsGrid->empty() ? static_cast<int>(CarPartsGrid->front().size()) : 0;
}

void Car::AddPartToTheGrid(SparePartBase* NewPart) {
    if (!NewPart || !NewPart->MyPart) return;
    auto slot = NewPart->MyPart->Slot;
    // Without a grid both sizes are 0, so this check also keeps the code below from reaching into
    // an absent grid.
    if (slot.x < 0 || slot.y < 0 || slot.x >= GridWidth() || slot.y >= GridHeight()) {
        Engine::Log::Error("Something went wrong here!", NewPart->gameObject());
        return;
    }
    auto& cell = (*CarPartsGrid)[static_cast<std::size_t>(slot.x)][static_cast<std::size_t>(slot.y)];
    if (cell) {
        Engine::Log::Error("Something went wrong here!", NewPart->gameObject());
        return;
    }
    cell = NewPart;
}

// Membership is checked in both directions before anything changes, so the list entry and the
// event subscription come and go together and a part is not subscribed twice.
void Car::ToggleActivePart(SparePartBase* SPB, bool bAdd) {
    if (!SPB) return;
    auto has = [&] {
        return ActiveParts && std::any_of(ActiveParts->begin(), ActiveParts->end(),
                                          [&](const Ref<SparePartBase>& p) { return p.Get() == SPB; });
    };
    if (bAdd) {
        if (!ActiveParts) ActiveParts.emplace();
        if (has()) {
            Engine::Log::Error("Already contains part in active!", SPB->gameObject());
            return;
        }
        ActiveParts->emplace_back(SPB);
        SPB->EventOnPartDestroy.Add(this, &Car::SPB_EventOnPartDestroy);
        return;
    }
    if (!has()) {
        Engine::Log::Error("Unable to remove part!", SPB->gameObject());
        return;
    }
    SPB->EventOnPartDestroy.Remove(this, &Car::SPB_EventOnPartDestroy);
    std::erase_if(*ActiveParts, [&](const Ref<SparePartBase>& p) { return p.Get() == SPB; });
}

SparePartBase* Car::GetPart(int X, int Y) const {
    if (X < 0 || Y < 0 || !CarPartsGrid || X >= GridWidth() || Y >= GridHeight()) return nullptr;
    return (*CarPartsGrid)[static_cast<std::size_t>(X)][static_cast<std::size_t>(Y)].Get();
}

// A link needs a slot on both parts: a RIGHT slot here counts only if the part in the cell on that
// side has a LEFT slot. An empty cell, or one beyond the grid's edge, gives null and is skipped.
std::optional<std::vector<SparePartBase*>> Car::GetPartNeighbors(SparePartBase* Part) const {
    if (!Part) return std::nullopt;
    std::vector<SparePartBase*> out;
    if (!Part->MyPart) return out;
    auto slot = Part->MyPart->Slot;
    for (ESide side : {ESide::LEFT, ESide::TOP, ESide::RIGHT, ESide::BOTTOM}) {
        if (!Part->HasSlotToConnect(side)) continue;
        auto d = FCar::GetCoordsDeltaForSide(side);
        SparePartBase* n = GetPart(slot.x + d.x, slot.y + d.y);
        if (n && n->HasSlotToConnect(KordanStatics::Opposite(side))) out.push_back(n);
    }
    return out;
}

// Simulation is switched on last, when the parts have begun, the wheels have their direction and
// the shadow has its width. Car 0 faces right, any other index left.
void Car::BeginPlay() {
    for (auto* part : LiveParts()) part->BeginPlay();
    SetMoveDirection(ID != 0 ? ESide::LEFT : ESide::RIGHT);
    if (auto* shadow = MyShadow.Get())
        shadow->BeginPlay(this, static_cast<float>(GridWidth()));
    else
        Engine::Log::Error("Unable to find Shadow for Car!", gameObject());
    ToggleSimulation(true);
}

void Car::EndPlay() { ToggleSimulation(false); }

void Car::ToggleSimulation(bool bOn) {
    if (!ActiveParts) return;
    for (auto* part : LiveParts()) part->ToggleSimulation(bOn);
}

void Car::SetMoveDirection(ESide MoveSide) {
    // Kept for Drive, which needs the sign again at every call.
    WheelsForwardMF = MoveSide == ESide::LEFT ? -1.f : 1.f;
    for (auto* part : LiveParts())
        if (auto* wheel = dynamic_cast<SparePartWheel*>(part)) wheel->SetMoveDirection(MoveSide);
}

void Car::MotorBaseSpeedMF(float MF) {
    // The product is stored as well as applied, because wheels that begin later missed the calls
    // made before them. Engines of 1.5 and 2 leave 3 here.
    EngineSpeedMF *= MF;
    for (auto* part : LiveParts())
        if (auto* wheel = dynamic_cast<SparePartWheel*>(part)) wheel->AddMotorBaseSpeed(MF);
}

void Car::DirectionMF(float MF) {
    for (auto* part : LiveParts()) {
        if (auto* wheel = dynamic_cast<SparePartWheel*>(part))
            wheel->AddMotorSpeedMF(MF);
        else if (auto* force = dynamic_cast<SparePartForce*>(part))
            force->DirectionMF(MF);
    }
}

void Car::Drive(float MF) {
    for (auto* part : LiveParts()) {
        // On a car facing left WheelsForwardMF is -1, so Drive(1) hands the wheels -1 and
        // Drive(-1) hands them 1. DirectionMF passes its value without this turn.
        if (auto* wheel = dynamic_cast<SparePartWheel*>(part))
            wheel->AddMotorSpeedMF(MF * WheelsForwardMF);
        else if (auto* force = dynamic_cast<SparePartForce*>(part))
            force->DirectionMF(MF);
    }
}

void Car::SetColor(Engine::Color Color) {
    for (auto* part : LiveParts())
        if (!part->gameObject()->IsDestroyed()) part->SetColor(Color);
}

void Car::ToggleUI(bool bShow) {
    for (auto* part : LiveParts()) part->ToggleSparePartUI(bShow);
}

Engine::Vec2 Car::GetCenter() const {
    // Asked several times a frame in a fight: summed in place, in the parts' order.
    Engine::Vec2 sum;
    std::size_t n = 0;
    if (ActiveParts)
        for (auto& p : *ActiveParts)
            if (auto* part = p.Get()) {
                sum += part->gameObject()->Position();
                ++n;
            }
    return sum / static_cast<float>(n);
}

// With the car at (10, 0) and the parts' centre at (12, 1), the result is (-2, -1). For a marker
// at (5, 3) the car then goes to (3, 2), which puts the centre on (5, 3).
Engine::Vec2 Car::InitialPositionAdjustment() {
    CENTER = GetCenter();
    return gameObject()->Position() - CENTER;
}

void Car::DestroyCar() {
    if (!ActiveParts) return;
    for (auto* part : LiveParts()) part->DestroySparePart();
}

void Car::DestroyCarRoutine() { EventOnCarDestroyed.Invoke(this); }

void Car::Explode(float ExplodeForce) {
    if (!ActiveParts) return;
    auto parts = LiveParts();
    // All welds are broken before the first impulse, otherwise a push on one body would drag the
    // neighbours still joined to it.
    for (auto* part : parts)
        if (part->Connections) part->Connections->ClearConnections();
    for (auto* part : parts)
        for (auto& rb : part->MyRigidBodies) {
            auto* body = rb.Get();
            if (!body) continue;
            Engine::Vec2 dir = Engine::RotateDeg({0, 1}, Engine::Random::Range(-30.f, 30.f));
            // An impulse divided by mass is the change of speed, so multiplying by mass cancels it
            // out: a body of mass 2 and a force of 10 get an impulse of 20 and gain 10 m/s, as a
            // heavier one does.
            body->AddForce(dir * (body->Mass() * ExplodeForce), Engine::ForceMode2D::Impulse);
        }
}

void Car::SPB_EventOnPartDestroy(SparePartBase* Part) {
    if (!Part) return;
    if (Part->MyPart && Part->MyPart->MyType == FSparePart::EType::PILOT) EventOnCarDestroyed.Invoke(this);
    ToggleActivePart(Part, false);
    // Only the live count falls; y keeps the number from assembly, so the first loss turns {8, 8}
    // into {7, 8}.
    CurrentMaxPartsAmount.x -= 1;
}

}  // namespace Kordan
