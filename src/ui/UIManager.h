// UIManager: the stack of open panels, kept for the whole run. ShowPanel opens a panel and
// lists it (oldest first) until it has closed; CloseTopPanel closes the newest, CloseAll
// every one. A scene load closes whatever is still open and finds the new scene's
// container for pop-ups. The main canvas is the canvas of the object tagged "MainCanvas".
//
// Panels are watched, not owned: a panel destroyed with its scene drops out of the list
// without a close.
#pragma once
#include <memory>
#include <vector>

#include "core/AManager.h"
#include "engine/EngineFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "ui/Panel.h"

namespace Plumora {

class UIManager : public AManager<UIManager> {
public:
    static constexpr const char* MainCanvasTag = "MainCanvas";
    static constexpr const char* PopupsContainerTag = "PopupsContainer";

    // Where pop-ups go in the current scene (found on each scene load; may be empty).
    Engine::Ref<Engine::GameObject> PopupsContainer;
    Engine::Event<IPanel*> PanelStartCloseEvent;
    Engine::Event<IPanel*> PanelFinishCloseEvent;
    Engine::Event<IPanel*> PanelStartShowEvent;

    bool DontDOnLoad() const override { return true; }

    // The canvas of the object tagged "MainCanvas"; nullptr when the scene has none.
    Engine::Canvas* MainCanvas();
    // The open panels, oldest first (panels destroyed meanwhile left out).
    std::vector<IPanel*> Panels();
    bool IsAnyPanelOpen() { return !Panels().empty(); }

    void ShowPanel(IPanel* P);
    // Closes the newest open panel. The argument (a back-button press) changes nothing.
    void CloseTopPanel(bool IsByBackButton);
    void CloseAll();
    void OnPanelClosingStart(IPanel* P);
    void OnPanelClosingFinish(IPanel* P, bool IsDeleteOnClose);
    // PopupsContainer when set, else the object tagged "PopupsContainer", else the main
    // canvas, else the scene's first canvas.
    void FindPopups();

    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry {
        IPanel* panel = nullptr;
        std::weak_ptr<void> life;
        bool watched = false;  // life tells whether it still exists
        bool Alive() const { return panel && (!watched || !life.expired()); }
    };
    void OnSceneLoaded(Engine::Scene Loaded);
    void Prune();
    Engine::Ref<Engine::Canvas> MCanvas;
    std::vector<Entry> Open;
    bool bListening = false;
};

}  // namespace Plumora
