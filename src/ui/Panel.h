// IPanel and Panel: the protocol every screen panel follows, and its base component.
//
// A panel is closed, showing (its show animation runs), shown, or closing (its close
// animation runs). Show and Close are ignored while either animation runs, so a double tap
// on a close button closes once. The kinds of panel (PopupPanel, BigPanel) animate in
// OnShowStart / OnCloseStart and call OnShowFinish / OnCloseFinish when their animation
// ends; a plain Panel has no animation of its own and stays in "showing" until a derived
// class finishes it. The panel stack (UIManager) hands every panel it opens two callbacks,
// told when the panel starts closing and when it has closed.
#pragma once
#include <functional>

#include "engine/core/Object.h"

namespace Plumora {

class IPanel;
using PanelCloseStart = std::function<void(IPanel*)>;
using PanelCloseFinish = std::function<void(IPanel*, bool /*delete*/)>;

class IPanel {
public:
    virtual ~IPanel() = default;
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual Engine::GameObject* GetSceneObject() = 0;
    virtual bool IsShowing() const = 0;
    virtual bool IsClosing() const = 0;
    virtual bool IsCanCloseByBack() const = 0;
    virtual void InitCloseCallbacksInUIManager(PanelCloseStart CloseStart, PanelCloseFinish CloseFinish) = 0;
};

class Panel : public Engine::Component, public IPanel {
public:
    PanelCloseStart PanelCloseStartCallback;
    PanelCloseFinish PanelCloseFinishCallback;
    bool IsShowingAnim = false;
    bool IsClosingAnim = false;
    bool IsPanelShown = false;

    Engine::GameObject* GetSceneObject() override { return gameObject(); }
    bool IsShowing() const override { return IsShowingAnim; }
    bool IsClosing() const override { return IsClosingAnim; }
    bool IsCanCloseByBack() const override { return false; }
    void InitCloseCallbacksInUIManager(PanelCloseStart CloseStart, PanelCloseFinish CloseFinish) override;
    // Whether the panel stack destroys the panel's object once it has closed.
    virtual bool IsDeleteOnClose() const { return false; }

    void Show() override;
    void Close() override;

    virtual void OnShowStart() {}
    virtual void OnShowFinish();
    virtual void OnCloseStart();
    virtual void OnCloseFinish();
};

}  // namespace Plumora
