/*
 * Tracks panels from the moment they are shown until they report that closing has finished.
 * ShowPanel lists a panel and hands it two callbacks; a later close, whoever starts it, comes back
 * through OnPanelClosingStart and OnPanelClosingFinish, and the latter drops the entry. Open is
 * shared by all of this, and Prune clears dead entries before the list is read or a panel is
 * added.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "services/PoolExtensionMethods.h"

namespace Plumora {
namespace {
using Engine::GameObject;

// An inactive object hides its whole subtree: a tagged child under an inactive parent is not
// found. The object itself is tested before its children.
GameObject* FindTagged(GameObject* g, const std::string& tag) {
    if (g->IsDestroyed() || !g->ActiveSelf()) return nullptr;
    if (g->tag == tag) return g;
    for (auto* c : g->Children())
        if (auto* found = FindTagged(c, tag)) return found;
    return nullptr;
}

// The first active object with that tag, searching every root depth first.
GameObject* FindWithTag(const std::string& tag) {
    for (auto* r : Engine::Runtime::Get().Roots())
        if (auto* found = FindTagged(r, tag)) return found;
    return nullptr;
}
}  // namespace

void UIManager::Awake() {
    AManager<UIManager>::Awake();
    if (Instance().Get() != this || bListening) return;  // a second instance is on its way out
    Engine::SceneManager::SceneLoaded().Add(this, &UIManager::OnSceneLoaded);
    bListening = true;
    Open.clear();
}

void UIManager::OnDestroy() {
    // Only the instance that subscribed in Awake has something to remove; a rejected second
    // instance leaves bListening false.
    if (bListening) Engine::SceneManager::SceneLoaded().Remove(this, &UIManager::OnSceneLoaded);
    bListening = false;
}

Engine::Canvas* UIManager::MainCanvas() {
    // The search runs only while the cached reference is empty, so repeated calls don't walk the
    // scene again.
    if (!MCanvas)
        if (GameObject* g = FindWithTag(MainCanvasTag)) MCanvas = g->GetComponent<Engine::Canvas>();
    return MCanvas.Get();
}

void UIManager::Prune() {
    std::erase_if(Open, [](const Entry& e) { return !e.Alive(); });
}

std::vector<IPanel*> UIManager::Panels() {
    Prune();
    std::vector<IPanel*> out;
    out.reserve(Open.size());
    // The result is a separate vector, so callers can loop over it while Open changes.
    for (auto& e : Open) out.push_back(e.panel);
    return out;
}

void UIManager::ShowPanel(IPanel* P) {
    if (!P) return;
    // Entries are compared by address below. A dead entry left in the list could match a new panel
    // created at the same address.
    Prune();
    // Listed once, however often it is shown: one close takes it off the stack.
    if (std::none_of(Open.begin(), Open.end(), [P](const Entry& e) { return e.panel == P; })) {
        Entry e;
        e.panel = P;
        // A panel that is not an engine object has no life token; it counts as alive until its
        // close finishes.
        if (auto* object = dynamic_cast<const Engine::Object*>(P)) {
            e.life = object->LifeToken();
            e.watched = true;
        }
        Open.push_back(std::move(e));
    }
    // The callbacks hold a reference instead of a bare this, because a panel may outlive the
    // manager.
    Engine::Ref<UIManager> self(this);
    // Set before Show, so a panel that closes straight away is still reported. Showing a listed
    // panel again does not move it: with A then B open, showing A leaves B as the top.
    P->InitCloseCallbacksInUIManager(
        [self](IPanel* p) {
            if (self) self->OnPanelClosingStart(p);
        },
        [self](IPanel* p, bool del) {
            if (self) self->OnPanelClosingFinish(p, del);
        });
    P->Show();
    PanelStartShowEvent.Invoke(P);
}

void UIManager::CloseTopPanel(bool) {
    Prune();
    // The entry stays listed until the panel reports the end of its close.
    if (!Open.empty()) Open.back().panel->Close();
}

void UIManager::CloseAll() {
    // A panel may leave the list while it closes.
    for (IPanel* p : Panels()) {
        // Closing an earlier panel may have removed or destroyed this one, so the pointer is
        // looked up again before it is used.
        auto it = std::find_if(Open.begin(), Open.end(), [p](const Entry& e) { return e.panel == p; });
        if (it != Open.end() && it->Alive()) p->Close();
    }
}

void UIManager::OnPanelClosingStart(IPanel* P) { PanelStartCloseEvent.Invoke(P); }

void UIManager::OnPanelClosingFinish(IPanel* P, bool IsDeleteOnClose) {
    // Removed before the event goes out, so a listener that asks IsAnyPanelOpen no longer counts
    // this panel.
    std::erase_if(Open, [P](const Entry& e) { return e.panel == P; });
    if (IsDeleteOnClose && P) ExtensionMethods::CustomDestroy(P->GetSceneObject());
    PanelFinishCloseEvent.Invoke(P);
}

void UIManager::FindPopups() {
    if (PopupsContainer) return;
    if (GameObject* tagged = FindWithTag(PopupsContainerTag)) {
        PopupsContainer = tagged;
    } else if (Engine::Canvas* main = MainCanvas()) {
        PopupsContainer = main->gameObject();
    } else if (auto* first = Engine::Runtime::Get().FindFirst<Engine::Canvas>()) {
        PopupsContainer = first->gameObject();
    }
}

void UIManager::OnSceneLoaded(Engine::Scene) {
    if (IsAnyPanelOpen()) CloseAll();
    FindPopups();
}

}  // namespace Plumora
