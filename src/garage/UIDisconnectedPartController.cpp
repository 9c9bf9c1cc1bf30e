/*
 * Hangs one pooled mark under a part reported as disconnected and gives it back once the part is
 * reported connected. ActiveIndications is keyed by the part's address, so an entry counts only
 * while its mark is still a child of that part; a toggle drops a stale entry before it acts.
 * Repeating the same report changes nothing.
 */
#include "garage/UIDisconnectedPartController.h"

#include "engine/ui/RectTransform.h"
#include "garage/UISparePart.h"
#include "services/PoolExtensionMethods.h"
#include "services/TheObjectPool.h"

namespace Kordan {

bool UIDisconnectedPartController::HasMark(UISparePart* Part) const {
    auto it = ActiveIndications.find(Part);
    return it != ActiveIndications.end() && it->second && it->second->Parent() == Part->gameObject();
}

void UIDisconnectedPartController::ToggleDisconnectInfication(UISparePart* Part, bool bConnected) {
    if (!Part) return;
    // A part picture that went back to its pool has left its mark behind.
    if (ActiveIndications.count(Part) && !HasMark(Part)) ActiveIndications.erase(Part);
    const bool marked = ActiveIndications.count(Part) > 0;
    if (!bConnected && !marked) {
        Engine::GameObject* mark = Plumora::TheObjectPool::Get(PoolTag, false);
        // Nothing is recorded here, so the next disconnected report tries again.
        if (!mark) return;
        if (!mark->GetComponent<Engine::RectTransform>()) {
            Engine::Log::Error("Something went wrong!", this);
            Plumora::ExtensionMethods::CustomDestroy(mark);
            return;
        }
        mark->SetParent(Part->gameObject(), false);
        mark->SetLocalPosition({0, 0});
        mark->SetLocalRotation(0);
        ActiveIndications[Part] = mark;
    } else if (bConnected && marked) {
        // The mark must be returned before the erase, which drops the reference to it.
        Plumora::ExtensionMethods::CustomDestroy(ActiveIndications[Part].Get());
        ActiveIndications.erase(Part);
    }
}

}  // namespace Kordan
