// SparePartBase: the component every part of a combat car carries, base of the part kinds.
// A part places itself on its car's grid, finds its own bodies, takes its health from its
// record, welds itself to its neighbours (SparePartConnections), switches its physics on
// and off, tints itself in the car's colour, shows a health bar and destroys itself when
// its health reaches zero.
//
// Life of a part: created from its template (inactive right away, not simulated, not
// welded) -> Construct -> EstablishFixedJoints -> BeginPlay (activates it) ->
// ToggleSimulation(true) -> any number of ToggleSimulation, SetColor, ToggleSparePartUI ->
// DestroySparePart (its health at zero, or the car destroyed) -> EndPlay when its object goes.
//
// What a part template carries: the kind's component and a Health on its root object with
// the root's Rigidbody2D (what welds attach to; a metal spring names its side bodies); one
// UISparePartBase somewhere below; further bodies each with its collider on its own object.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "car/FSparePart.h"
#include "engine/EngineFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Kordan {

class Car;
class Health;
class SparePartConnections;
class UISparePartBase;

class SparePartBase : public Engine::Component {
public:
    using ESide = FSparePart::ESide;
    using EType = FSparePart::EType;

    SparePartBase();
    ~SparePartBase() override;

    // Raised while the part is being destroyed; listeners: its car and its welded neighbours.
    Engine::Event<SparePartBase*> EventOnPartDestroy;
    // The part's welds; created with the part, owned by it.
    std::unique_ptr<SparePartConnections> Connections;
    // Every body of the part's hierarchy, parents before children (filled when created).
    std::vector<Engine::Ref<Engine::Rigidbody2D>> MyRigidBodies;
    Engine::Ref<Health> MyHealth;
    // The health bar: the first one on the object or below, inactive ones included.
    Engine::Ref<UISparePartBase> UI;
    SparePartPtr MyPart;
    // Pool tag of the effect spawned where the part dies; empty for none.
    std::string SpawnMeOnDestroy;
    Engine::Ref<Car> MyCar;
    // The sprites that take the car's colour.
    std::vector<Engine::Ref<Engine::SpriteRenderer>> RecoloringMe;

    // ------------------------------------------------------------ virtual slots
    // Shows the health bar, fills the health, listens to it, activates the part.
    virtual void BeginPlay();
    // "Simulated" of every body; switching on also ignores the part's own collisions.
    virtual void ToggleSimulation(bool bOn);
    // The body a neighbour on that side welds to: the root's, whatever the side.
    virtual Engine::Rigidbody2D* GetBodyToConnect(ESide SlotSide);
    // Tints the recolourable sprites ("_ColorChangeNewCol" of their own materials).
    virtual void SetColor(Engine::Color NewColor);
    // Stops listening to the health; called when the part's object is destroyed.
    virtual void EndPlay();
    // At zero health or below, the part destroys itself.
    virtual void MyHealth_EventOnHealthChange(Health* HComp);
    // Takes the death effect from the pool at the part's position.
    virtual void SpawnOnDestroyRoutine();

    // ------------------------------------------------------------ operations
    // Keeps the record and the car; places the part at its slot (one cell = one unit),
    // turned by the record's rotation and mirrored when flipped.
    void Construct(SparePartPtr MyPartToSet, Car* MyCarToSet);
    void ToggleSparePartUI(bool bShow);
    // Whether the record offers a connector on that (turned) side; no record logs
    // "Spare part is null!" and answers false.
    bool HasSlotToConnect(ESide OnSide) const;
    // Welds to each neighbour in order; nothing for none.
    void EstablishFixedJoints(const std::optional<std::vector<SparePartBase*>>& Neighbors);
    // On which side of this part the other lies, by slots; ALL when unknown or the same slot.
    ESide GetSparePartSideLocation(const SparePartBase* SPB) const;
    // Removes this part's welds.
    void Disconnect();
    // Unwelds, raises EventOnPartDestroy, destroys the object (at the end of the frame) and
    // spawns the death effect. A part is destroyed once; later calls do nothing.
    void DestroySparePart();
    void ToggleSubsToHealthEvents(bool bSub);
    // Appends every body of T's hierarchy to MyRigidBodies, depth first, parents first.
    void InitAllRBs(Engine::GameObject* T);
    // No collider of the part touches another of its colliders.
    void IgnoreSelfCollision();
    bool IsBeingDestroyed() const { return bDestroying; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool bSubscribedToHealth = false;
    bool bDestroying = false;
};

}  // namespace Kordan
