// UISparePartInfoPanels: the description pop-ups of spare parts, shown over the entry that
// was tapped. At most three exist; a fourth request re-uses the oldest.
#pragma once
#include <deque>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "ui/UIShowHideElement.h"

namespace Plumora {

class UISparePartPopup : public Engine::Component {
public:
    Engine::Ref<Engine::Text> InfoText;
    Engine::Ref<UIShowHideElement> SHE;
    static constexpr float ShowSeconds = 1.2f;

    // Moves onto ParentPosition's centre and shows the part's description for 1.2 s.
    void Init(Engine::GameObject* ParentPosition, const std::string& ItemId);
    void Hide();
    const std::string& ItemId() const { return itemId_; }

private:
    Engine::RoutineHandle hide_;
    std::string itemId_;
};

class UISparePartInfoPanels : public Engine::Component {
public:
    static constexpr std::size_t MaxPanels = 3;
    std::deque<Engine::Ref<UISparePartPopup>> InfoPanels;
    std::string InfoPanelRef;

    void ShowInfoPanel(Engine::GameObject* ParentPosition, const std::string& ItemID);

private:
    std::size_t pending_ = 0;  // pop-ups being made
};

}  // namespace Plumora
