/*
 * Takes a part from its place on the car's grid to its removal. Awake gathers the bodies, health
 * and bar that the later calls rely on; Construct stores the record and sets the local transform;
 * BeginPlay fills the health and subscribes to it. From then on a health change that ends at zero
 * or below leads to DestroySparePart, which unwelds the part, tells the listeners and removes the
 * object. Two flags keep the subscription and the death from happening twice.
 */
#include "vehicle/SparePartBase.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "services/TheObjectPool.h"
#include "vehicle/Car.h"
#include "vehicle/Health.h"
#include "vehicle/SparePartConnections.h"
#include "vehicle/UISparePartBase.h"

namespace Kordan {

// Constructor and destructor are defined here because the unique_ptr member needs
// SparePartConnections as a complete type to delete it.
SparePartBase::SparePartBase() = default;
SparePartBase::~SparePartBase() = default;

void SparePartBase::Awake() {
    UI = gameObject()->GetComponentInChildren<UISparePartBase>(true);
    MyRigidBodies.clear();
    InitAllRBs(gameObject());
    MyHealth = GetComponent<Health>();
    // Must follow InitAllRBs, since it walks MyRigidBodies; with an empty list the bodies would
    // stay as the template has them.
    ToggleSimulation(false);
    Connections = std::make_unique<SparePartConnections>(this);
}

void SparePartBase::InitAllRBs(Engine::GameObject* T) {
    if (!T) return;
    if (auto* rb = T->GetComponent<Engine::Rigidbody2D>()) MyRigidBodies.emplace_back(rb);
    for (auto* child : T->Children()) InitAllRBs(child);
}

void SparePartBase::Construct(SparePartPtr MyPartToSet, Car* MyCarToSet) {
    MyCar = MyCarToSet;
    MyPart = std::move(MyPartToSet);
    auto* g = gameObject();
    if (!MyPart) return;
    g->SetLocalRotation(MyPart->Rotation);
    g->SetLocalPosition({static_cast<float>(MyPart->Slot.x), static_cast<float>(MyPart->Slot.y)});
    // Negates the scale the object has now, so 1 becomes -1; a second call with a flipped record
    // would turn it back.
    if (MyPart->bFlipHorizontally) {
        auto s = g->Local().scale;
        g->SetLocalScale({-s.x, s.y});
    }
}

void SparePartBase::BeginPlay() {
    // A template without its health bar or its health cannot play.
    if (!UI || !MyHealth) {
        Engine::Log::Error(UI ? "Spare part has no Health!" : "Spare part has no health bar!", gameObject());
        return;
    }
    UI->BeginPlay(this);
    // Filling the health raises its change event before the subscription below, so on a first call
    // the part does not react to its own starting value. Without a record the template's MaxHealth
    // is used.
    MyHealth->BeginPlay(MyPart ? MyPart->GetHealth() : MyHealth->MaxHealth);
    ToggleSubsToHealthEvents(true);
    gameObject()->SetActive(true);
}

void SparePartBase::ToggleSimulation(bool bOn) {
    for (auto& rb : MyRigidBodies)
        if (rb) rb->SetSimulated(bOn);
    if (bOn) IgnoreSelfCollision();
}

void SparePartBase::IgnoreSelfCollision() {
    for (auto& a : MyRigidBodies) {
        if (!a) continue;
        // The collider is looked up on the body's own object; a body without one there is skipped.
        auto* ca = a->gameObject()->GetComponent<Engine::Collider2D>();
        if (!ca) continue;
        for (auto& b : MyRigidBodies) {
            if (!b) continue;
            auto* cb = b->gameObject()->GetComponent<Engine::Collider2D>();
            // The same collider twice is no pair; the physics ignores it.
            if (cb) Engine::Physics2D::IgnoreCollision(ca, cb, true);
        }
    }
}

Engine::Rigidbody2D* SparePartBase::GetBodyToConnect(ESide) { return GetComponent<Engine::Rigidbody2D>(); }

bool SparePartBase::HasSlotToConnect(ESide OnSide) const {
    if (!MyPart) {
        Engine::Log::Error("Spare part is null!", gameObject());
        return false;
    }
    return MyPart->HasSlotToConnect(OnSide);
}

void SparePartBase::EstablishFixedJoints(const std::optional<std::vector<SparePartBase*>>& Neighbors) {
    if (!Neighbors || Neighbors->empty() || !Connections) return;
    for (auto* n : *Neighbors) Connections->ToggleConnection(n, true);
}

SparePartBase::ESide SparePartBase::GetSparePartSideLocation(const SparePartBase* SPB) const {
    if (!SPB || !SPB->MyPart || !MyPart) return ESide::ALL;
    auto mine = MyPart->Slot, theirs = SPB->MyPart->Slot;
    // x is compared before y, so a diagonal neighbour counts as a sideways one: seen from slot (2,
    // 2), slot (1, 3) is LEFT.
    if (theirs.x != mine.x) return theirs.x < mine.x ? ESide::LEFT : ESide::RIGHT;
    if (theirs.y != mine.y) return theirs.y < mine.y ? ESide::BOTTOM : ESide::TOP;
    Engine::Log::Error("Something went wrong here!", gameObject());
    return ESide::ALL;
}

void SparePartBase::SetColor(Engine::Color NewColor) {
    for (auto& sr : RecoloringMe)
        if (sr) sr->GetMaterial().SetColor(Engine::Material::RecolorProperty, NewColor);
}

void SparePartBase::ToggleSparePartUI(bool bShow) {
    if (UI) UI->gameObject()->SetActive(bShow);
}

void SparePartBase::Disconnect() {
    if (Connections) Connections->ClearConnections();
}

void SparePartBase::DestroySparePart() {
    // Dying twice would count the loss twice and raise the car's end twice.
    if (bDestroying) return;
    bDestroying = true;
    // A listener may delete this part during the event; self is then empty and the rest is
    // skipped.
    Engine::Ref<SparePartBase> self(this);
    // The part's own welds and subscriptions go before the event. The neighbours drop their welds
    // to this part when the event reaches them.
    if (Connections) Connections->ClearConnections();
    EventOnPartDestroy.Invoke(this);
    if (!self) return;
    Engine::GameObject::Destroy(gameObject());
    // The object lasts until the end of the frame, so its position can still be read for the
    // effect.
    SpawnOnDestroyRoutine();
}

void SparePartBase::SpawnOnDestroyRoutine() {
    if (!SpawnMeOnDestroy.empty()) Plumora::TheObjectPool::Get(SpawnMeOnDestroy, gameObject()->Position(), 0, true);
}

void SparePartBase::ToggleSubsToHealthEvents(bool bSub) {
    // Asking for the state already held does nothing, so EndPlay may be called repeatedly and
    // BeginPlay cannot add a second handler.
    if (!MyHealth || bSub == bSubscribedToHealth) return;
    bSubscribedToHealth = bSub;
    if (bSub)
        MyHealth->EventOnHealthChange.Add(this, &SparePartBase::MyHealth_EventOnHealthChange);
    else
        MyHealth->EventOnHealthChange.Remove(this, &SparePartBase::MyHealth_EventOnHealthChange);
}

void SparePartBase::MyHealth_EventOnHealthChange(Health* HComp) {
    if (HComp && HComp->CurrentHealth <= 0) DestroySparePart();
}

void SparePartBase::EndPlay() { ToggleSubsToHealthEvents(false); }

// Unsubscribes even when the object goes without DestroySparePart, so the health's event keeps no
// handler into a part that is gone.
void SparePartBase::OnDestroy() { EndPlay(); }

}  // namespace Kordan
