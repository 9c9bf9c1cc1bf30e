/*
 * Keeps one part's welds to its neighbours, together with the subscriptions that tell it when a
 * neighbour dies. ToggleConnection is the way in for both directions: adding makes the joint,
 * lists the neighbour and subscribes to its EventOnPartDestroy, and that event comes back as a
 * removal. The lists belong to one side only, so two parts that each connect to the other hold a
 * joint each.
 */
#include "vehicle/SparePartConnections.h"

#include <algorithm>

#include "car/KordanStatics.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "vehicle/SparePartBase.h"

namespace Kordan {

SparePartConnections::SparePartConnections(SparePartBase* Owner) : MyOwner(Owner) {}

SparePartConnections::~SparePartConnections() {
    // A part freed without dying (the scene unloading) still stops listening to its neighbours.
    for (auto& [part, id] : subscriptions_)
        if (auto* p = part.Get()) p->EventOnPartDestroy.Remove(id);
}

void SparePartConnections::ToggleConnection(SparePartBase* Neihgbor, bool bAdd) {
    if (!Neihgbor) return;
    auto listed = [&] {
        return Neighbors && std::any_of(Neighbors->begin(), Neighbors->end(),
                                        [&](const Engine::Ref<SparePartBase>& n) { return n.Get() == Neihgbor; });
    };
    if (bAdd) {
        if (!Neighbors) Neighbors.emplace();
        // A second entry for the same neighbour would mean a second joint and a second
        // subscription, so it is refused before anything is made.
        if (listed()) {
            Engine::Log::Error("Already has connection!", Neihgbor->gameObject());
            return;
        }
        EstablishFixedJoint(Neihgbor);
        Neighbors->emplace_back(Neihgbor);
        auto id = Neihgbor->EventOnPartDestroy.Add([this](SparePartBase* p) { Neihgbor_EventOnPartDestroy(p); },
                                                   MyOwner.Get());
        // The id is kept because it is what Remove needs later, here and in the destructor.
        subscriptions_.emplace_back(Neihgbor, id);
        return;
    }
    if (!listed()) {
        Engine::Log::Error("Unable to remove Neighbor!", Neihgbor->gameObject());
        return;
    }
    for (auto it = subscriptions_.begin(); it != subscriptions_.end(); ++it)
        if (it->first.Get() == Neihgbor) {
            // When the neighbour is dying, this runs from inside that very event's Invoke, so a
            // handler is removed while the event is being raised.
            Neihgbor->EventOnPartDestroy.Remove(it->second);
            subscriptions_.erase(it);
            // Erasing invalidates the iterator, so the loop has to stop here.
            break;
        }
    std::erase_if(*Neighbors, [&](const Engine::Ref<SparePartBase>& n) { return n.Get() == Neihgbor; });
    DemolishFixedJoint(Neihgbor);
}

void SparePartConnections::ClearConnections() {
    if (!Neighbors || Neighbors->empty()) return;
    // ToggleConnection erases from Neighbors, so the walk needs its own copy.
    auto copy = *Neighbors;
    for (auto& n : copy)
        if (auto* p = n.Get()) ToggleConnection(p, false);
    // Also drops the references to neighbours that no longer exist, which the loop skipped.
    Neighbors.reset();
}

void SparePartConnections::EstablishFixedJoint(SparePartBase* Part) {
    if (!Part || !MyOwner) return;
    auto side = MyOwner->GetSparePartSideLocation(Part);
    // The neighbour is asked for the body that faces this part: one lying on the LEFT is asked for
    // its RIGHT side.
    Engine::Rigidbody2D* theirs = Part->GetBodyToConnect(KordanStatics::Opposite(side));
    if (!theirs) return;
    Engine::Rigidbody2D* mine = MyOwner->GetBodyToConnect(side);
    // A template without a body on this side welds nothing, the same as one without a body facing us.
    if (!mine) return;
    auto* joint = mine->gameObject()->AddComponent<Engine::FixedJoint2D>();
    joint->SetConnectedBody(theirs);
    joint->SetDampingRatio(1);
    if (!ActiveJoints) ActiveJoints.emplace();
    for (auto& [p, j] : *ActiveJoints)
        if (p.Get() == Part) {
            Engine::Log::Error("Something went wrong here!", MyOwner->gameObject());
            return;
        }
    ActiveJoints->emplace_back(Part, joint);
}

void SparePartConnections::DemolishFixedJoint(SparePartBase* Part) {
    if (!Part) return;
    if (ActiveJoints)
        for (auto& [p, j] : *ActiveJoints)
            if (p.Get() == Part) {
                // The reference may already be empty if the joint went with its object; then there
                // is nothing left to destroy.
                if (auto* joint = j.Get()) Engine::GameObject::Destroy(joint);
                return;
            }
    // Also reached for a neighbour that was listed without a weld because one of the two sides had
    // no body.
    Engine::Log::Error("Something went wrong here!", MyOwner ? MyOwner->gameObject() : nullptr);
}

void SparePartConnections::Neihgbor_EventOnPartDestroy(SparePartBase* Part) { ToggleConnection(Part, false); }

Engine::FixedJoint2D* SparePartConnections::JointFor(const SparePartBase* Part) const {
    if (!ActiveJoints || !Part) return nullptr;
    for (auto& [p, j] : *ActiveJoints)
        if (p.Get() == Part) return j.Get();
    return nullptr;
}

bool SparePartConnections::IsConnectedTo(const SparePartBase* Part) const {
    // Answers from the neighbour list and not from the joints, so it is true even where no weld
    // could be made.
    return Neighbors && std::any_of(Neighbors->begin(), Neighbors->end(),
                                    [&](const Engine::Ref<SparePartBase>& n) { return n.Get() == Part; });
}

}  // namespace Kordan
