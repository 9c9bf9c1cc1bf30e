// The lobby's and the garage's small buttons: play, clear (asks first), close the
// constructor, the four arrows that shift the whole car (drawn at 0.25 and refusing clicks
// while their edge is occupied), and the development mode's save-design button.
#pragma once
#include "car/FSparePart.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "ui/UIButtonClick.h"

namespace Kordan {

class UIConstructor;
class UISparePart;

class UIPlayButton : public Plumora::UIButtonClick {
public:
    void OnButtonClick() override;
};

class UIClearConstructionButton : public Plumora::UIButtonClick {
public:
    void OnButtonClick() override;
};

class UICloseConstructorButton : public Plumora::UIButtonClick {
public:
    void OnButtonClick() override;
};

class UIMoveConstructionButton : public Plumora::UIButtonClick {
public:
    static constexpr float BlockedAlpha = 0.25f;
    FSparePart::ESide MoveDir = FSparePart::ESide::LEFT;
    Engine::Ref<UIConstructor> UIC;
    Engine::Ref<Engine::CanvasGroup> MyCanvasGroup;

    void OnEnableRoutine() override;
    void OnDisableRoutine() override;
    void OnButtonClick() override;
    void RefreshState();

private:
    void UIC_Changed(UISparePart*) { RefreshState(); }
    bool bListening = false;
};

class UISaveCarToBPsConfigButton : public Plumora::UIButtonClick {
public:
    // The design's name.
    Engine::Ref<Engine::InputField> CarNameInputField;
    void Start() override;
    void OnButtonClick() override;
};

}  // namespace Kordan
