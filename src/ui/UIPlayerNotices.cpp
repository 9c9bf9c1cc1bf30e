/*
 * Polls for new notices each frame, queues their ids in Waiting and opens the pop-up for the front
 * one. Current holds the id on display and blocks the queue until its pop-up is neither shown nor
 * animating.
 */
#include "ui/UIPlayerNotices.h"

#include "core/Persistence.h"
#include "ui/UIManager.h"

namespace Plumora {

void UIPlayerNotices::Update() {
    for (auto& id : Persistence::TakePlayerNotices()) Waiting.push_back(id);
    if (!Current.empty()) {
        auto it = Popups.find(Current);
        PopupPanel* open = it == Popups.end() ? nullptr : it->second.Get();
        if (open && (open->IsPanelShown || open->IsShowingAnim || open->IsClosingAnim)) return;
        Current.clear();
    }
    while (!Waiting.empty()) {
        std::string id = Waiting.front();
        Waiting.erase(Waiting.begin());
        auto it = Popups.find(id);
        PopupPanel* popup = it == Popups.end() ? nullptr : it->second.Get();
        if (!popup) {
            Engine::Log::Warning("No pop-up for the notice " + id, gameObject());
            // An id without a pop-up is dropped and the next is tried in the same frame, so it
            // cannot hold up the queue.
            continue;
        }
        Current = id;
        if (UIManager::Exist())
            UIManager::I()->ShowPanel(popup);
        else
            popup->Show();
        return;
    }
}

std::string UIPlayerNotices::ShownNotice() const {
    if (Current.empty()) return {};
    auto it = Popups.find(Current);
    PopupPanel* open = it == Popups.end() ? nullptr : it->second.Get();
    // Animating pop-ups don't count, so CloseShown gets no id while one is opening or closing.
    return open && open->IsPanelShown && !open->IsShowingAnim && !open->IsClosingAnim ? Current : std::string();
}

void UIPlayerNotices::CloseShown() {
    auto it = Popups.find(ShownNotice());
    if (it != Popups.end())
        if (auto* open = it->second.Get()) open->Close();
}

}  // namespace Plumora
