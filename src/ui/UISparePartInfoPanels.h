// UISparePartInfoPanels and UISparePartPopup: the short description pop-ups of the spare
// parts in the inventory. An entry's info button asks for one at its own place; at most
// MaxPanels exist, after which the oldest is re-used (brought to the front with the new text).
// Each pop-up shows "SID_SP_DESC_" + the part's UID and hides itself after HideAfterSec.
#pragma once
#include <deque>
#include <string>

#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "ui/UIShowHideElement.h"

namespace Kordan {

class UISparePartPopup : public Engine::Component {
public:
    static constexpr float HideAfterSec = 1.2f;

    Engine::Ref<Engine::Text> InfoText;
    Engine::Ref<Plumora::UIShowHideElement> SHE;

    void Init(Engine::GameObject* ParentPosition, const std::string& ItemId);
    void Hide();
    const std::string& ItemId() const { return itemId_; }

private:
    Engine::Tween pendingHide_;
    std::string itemId_;
};

class UISparePartInfoPanels : public Engine::Component {
public:
    static constexpr std::size_t MaxPanels = 3;

    std::deque<Engine::Ref<UISparePartPopup>> InfoPanels;  // oldest first
    std::string InfoPanelRef;                              // address of the pop-up template

    void ShowInfoPanel(Engine::GameObject* ParentPosition, const std::string& ItemID);
    // Pop-ups asked for and still loading count towards the limit.
    std::size_t Count() const { return InfoPanels.size() + loading_; }

private:
    Engine::Routine Create(Engine::Ref<Engine::GameObject> ParentPosition, std::string ItemID);
    std::size_t loading_ = 0;
};

}  // namespace Kordan
