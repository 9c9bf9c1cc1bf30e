/*
 * Ties the bar to the Health of one part at a time and redraws slider and number whenever that
 * Health reports a change. The bSubscribed flag keeps repeated calls from adding or removing the
 * handler twice.
 */
#include "vehicle/UISparePartBase.h"

#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "vehicle/Health.h"
#include "vehicle/SparePartBase.h"

namespace Kordan {

void UISparePartBase::BeginPlay(SparePartBase* MyPartToSet) {
    // Must run while HPListen still points at the old Health; after the switch the handler could
    // no longer be removed from it.
    ToggleSubsToEvents(false);
    MyPart = MyPartToSet;
    HPListen = MyPartToSet ? MyPartToSet->GetComponent<Health>() : nullptr;
    ToggleSubsToEvents(true);
    gameObject()->SetRotation(0);
    HandleCarHorizontalFlip();
}

void UISparePartBase::HandleCarHorizontalFlip() {
    auto* g = gameObject();
    float sign = g->LossyScale().x >= 0 ? 1.f : -1.f;
    auto s = g->Local().scale;
    // A world scale X of -1 flips the local sign, which makes the world scale positive, so a
    // second call changes nothing.
    g->SetLocalScale({s.x * sign, s.y});
}

void UISparePartBase::ToggleSubsToEvents(bool bSub) {
    auto* h = HPListen.Get();
    if (!h || bSub == bSubscribed) {
        // With no Health there is no subscription left; a flag still set would make the next
        // subscribe return early.
        if (!h) bSubscribed = false;
        return;
    }
    bSubscribed = bSub;
    if (bSub)
        h->EventOnHealthChange.Add(this, &UISparePartBase::HPListen_EventOnHealthChange);
    else
        h->EventOnHealthChange.Remove(this, &UISparePartBase::HPListen_EventOnHealthChange);
}

void UISparePartBase::HPListen_EventOnHealthChange(Health* HComp) {
    if (!HComp) return;
    // Health of 30 out of 120 sets the slider to 0.25; a maximum of 0 gives 0 instead of a
    // division by zero.
    if (auto* s = HPSlider.Get())
        s->SetValue(HComp->MaxHealth != 0
                        ? static_cast<float>(HComp->CurrentHealth) / static_cast<float>(HComp->MaxHealth)
                        : 0.f);
    if (auto* t = HPLabel.Get()) t->SetText(std::to_string(HComp->CurrentHealth));
}

void UISparePartBase::EndPlay() { ToggleSubsToEvents(false); }

void UISparePartBase::OnDestroy() { EndPlay(); }

}  // namespace Kordan
