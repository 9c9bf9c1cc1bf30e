// BigPanel: a full-screen page that fades in and out through its canvas group (game time).
// A closed big panel stays active and fully transparent, and lets taps through to what lies
// behind it; with DeleteOnClose the panel stack destroys it instead.
#pragma once
#include "engine/EngineFwd.h"
#include "ui/Panel.h"

namespace Plumora {

class BigPanel : public Panel {
public:
    static constexpr float FadeTime = 0.4f;

    Engine::Ref<Engine::CanvasGroup> CGroup;  // required
    Engine::Ref<Engine::Image> Background;    // the look; nothing reads it
    Engine::Ref<Engine::Button> CloseButton;
    bool DeleteOnClose = false;

    bool IsDeleteOnClose() const override { return DeleteOnClose; }

    void Awake() override;
    void OnDestroy() override;
    void OnShowStart() override;
    void OnShowFinish() override;
    void OnCloseStart() override;
    void OnCloseFinish() override;

private:
    void ListenToCloseButton();
    bool HasGroup();
    Engine::Ref<Engine::Button> ListenedCloseButton;
};

}  // namespace Plumora
