/*
 * Keeps the animation flags that Show, Close and the finish hooks hand on to each other, and
 * passes both ends of a close to the stored callbacks.
 */
#include "ui/Panel.h"

namespace Plumora {

void Panel::InitCloseCallbacksInUIManager(PanelCloseStart CloseStart, PanelCloseFinish CloseFinish) {
    PanelCloseStartCallback = std::move(CloseStart);
    PanelCloseFinishCallback = std::move(CloseFinish);
}

void Panel::Show() {
    if (IsShowingAnim || IsClosingAnim) return;
    IsShowingAnim = true;
    // True from the start of the show animation until the close has finished, so it covers both
    // animations too.
    IsPanelShown = true;
    OnShowStart();
}

void Panel::Close() {
    if (IsShowingAnim || IsClosingAnim) return;
    IsClosingAnim = true;
    OnCloseStart();
}

void Panel::OnShowFinish() { IsShowingAnim = false; }

void Panel::OnCloseStart() {
    if (PanelCloseStartCallback) PanelCloseStartCallback(this);
}

void Panel::OnCloseFinish() {
    IsClosingAnim = false;
    IsPanelShown = false;
    // A copy: the callback may hand the panel new callbacks or destroy it.
    if (auto finish = PanelCloseFinishCallback) finish(this, IsDeleteOnClose());
}

}  // namespace Plumora
