/*
 * Pairs taps: each unpaired tap restarts the wait.
 */
#include "ui/DoubleClickListener.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace Plumora {

void DoubleClickListener::Update() {
    if (ClickDelayRemained > 0) ClickDelayRemained -= Engine::Time::DeltaTime();
}

void DoubleClickListener::OnPointerClick(Engine::PointerEventData&) {
    ++ClickCount;
    if (ClickCount > 1 && ClickDelayRemained > 0) {
        ClickDelayRemained = -1;
        ClickCount = 0;
        EventDoubleClick.Invoke();
        return;
    }
    // A late tap can still open a pair: with taps at 0, 0.8 and 1.1 s, the third raises the event.
    ClickDelayRemained = ClickDelay;
}

}  // namespace Plumora
