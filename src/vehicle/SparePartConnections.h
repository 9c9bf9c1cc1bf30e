// SparePartConnections: the bookkeeping of one part's welds. For each neighbour the part is
// welded to it keeps the fixed joint it made (on its own body, the neighbour's body as the
// connected one, damping ratio 1) and listens to the neighbour's destroy event. Because
// both neighbours weld themselves to each other, a linked pair is held by two joints, each
// owned by the part on whose body it sits.
//
// Rules:
// - A dying part clears its own welds first, then raises its destroy event; every neighbour
//   hears it and destroys the joint on its own body. After that no joint refers to the dead
//   part's bodies, and the rest of the car stays welded wherever welds remain.
// - After a clear the part is welded to nothing and stays so.
// - Faults ("Already has connection!", "Unable to remove Neighbor!", "Something went wrong
//   here!") are logged as errors against the object named and otherwise ignored.
#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Kordan {

class SparePartBase;

class SparePartConnections {
public:
    explicit SparePartConnections(SparePartBase* Owner);
    ~SparePartConnections();
    SparePartConnections(const SparePartConnections&) = delete;
    SparePartConnections& operator=(const SparePartConnections&) = delete;

    // The parts this part is welded to; absent before the first weld and after a clear.
    std::optional<std::vector<Engine::Ref<SparePartBase>>> Neighbors;
    // The joint this part made for each neighbour; entries stay after their joints go.
    std::optional<std::vector<std::pair<Engine::Ref<SparePartBase>, Engine::Ref<Engine::FixedJoint2D>>>> ActiveJoints;
    Engine::Ref<SparePartBase> MyOwner;

    void ToggleConnection(SparePartBase* Neihgbor, bool bAdd);
    void ClearConnections();
    void EstablishFixedJoint(SparePartBase* Part);
    void DemolishFixedJoint(SparePartBase* Part);
    void Neihgbor_EventOnPartDestroy(SparePartBase* Part);

    // The joint recorded for that part, while it exists.
    Engine::FixedJoint2D* JointFor(const SparePartBase* Part) const;
    bool IsConnectedTo(const SparePartBase* Part) const;

private:
    using SubscriptionId = Engine::Event<SparePartBase*>::Id;
    std::vector<std::pair<Engine::Ref<SparePartBase>, SubscriptionId>> subscriptions_;
};

}  // namespace Kordan
