/*
 * Drives one UIManager through its list of open panels, its canvas lookup and its behaviour across
 * scene loads, first against small scenes registered here and then in the booted game. A panel
 * enters the list through ShowPanel, starts to leave through Close, CloseTopPanel, CloseAll or a
 * scene load, and stays listed until OnCloseFinish or until its object is destroyed. StepPanel
 * leaves both finish calls to the test, while the real pop-ups need frames to be stepped for their
 * animations. Handlers on the manager's three panel events write into one shared record, so the
 * tests can compare order as well as final state.
 */
#include "ui/UIManager.h"

#include <cstdlib>

#include "content/scenes/Scenes.h"
#include "content/ui/PopupBuilder.h"
#include "engine/render/Camera.h"
#include "services/TheObjectPool.h"
#include "support/GameFixture.h"
#include "support/UiFixture.h"
#include "ui/PopupPanel.h"
#include "ui/UILoaderBetween.h"

namespace Plumora {
namespace {
using namespace Engine;

// A panel whose animations end when the test says so.
class StepPanel : public Panel {
public:
    // Picks what becomes of the panel after closing: true has its object destroyed, false leaves
    // the object alive and active.
    bool bDelete = false;
    bool IsDeleteOnClose() const override { return bDelete; }
};

class UIManagerTest : public TestSupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Two scenes, each with a main canvas; "Plain" has only an untagged canvas.
        for (const char* name : {"First", "Second"})
            SceneManager::Register(name, [name] {
                // Runs at each load of the scene, long after the loop has ended, so name is
                // captured by value; the pointer stays good because it points to a string literal.
                GameObject* c = UI::CreateObject(std::string(name) + "Canvas");
                c->AddComponent<Canvas>();
                c->tag = UIManager::MainCanvasTag;
            });
        // Carries both tags, so "Popups" can only be picked if the container tag is looked at
        // before the main canvas.
        SceneManager::Register("WithContainer", [] {
            GameObject* c = UI::CreateObject("MainCanvas");
            c->AddComponent<Canvas>();
            c->tag = UIManager::MainCanvasTag;
            UI::CreateObject("Popups", c)->tag = UIManager::PopupsContainerTag;
        });
        SceneManager::Register("Plain", [] { UI::CreateObject("PlainCanvas")->AddComponent<Canvas>(); });
        manager = GameObject::Create("UIManager")->AddComponent<UIManager>();
        // One handler serves three events: it captures the event's address and compares it with
        // the manager's members to find the word to record. The pointer e is captured by value
        // because the loop variable is gone when an event fires.
        for (auto* e : {&manager->PanelStartShowEvent, &manager->PanelStartCloseEvent, &manager->PanelFinishCloseEvent})
            e->Add([this, e](IPanel* p) {
                const char* what = e == &manager->PanelStartShowEvent    ? "show"
                                   : e == &manager->PanelStartCloseEvent ? "closing"
                                                                         : "closed";
                // The name is read while the event is raised, so an entry stays readable after the
                // panel's object has been destroyed.
                events.push_back(std::string(what) + ":" + p->GetSceneObject()->Name());
            });
    }
    // Without a parent the panel belongs to the current scene and goes with it; under a kept
    // parent it survives a load.
    StepPanel* Make(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<StepPanel>();
    }
    // Lists the panels from the bottom up, in the order they were shown; the last name is the one
    // CloseTopPanel acts on.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto* p : manager->Panels()) out.push_back(p->GetSceneObject()->Name());
        return out;
    }
    // Runs a frame after asking for the scene, so the checks that follow see the new scene and
    // what the manager did about the change.
    void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        Step();
    }
    UIManager* manager = nullptr;
    // Entries such as "show:A" in the order they were raised. Tests clear it when only what
    // follows matters.
    std::vector<std::string> events;
};

TEST_F(UIManagerTest, ItIsKeptAcrossScenesAndReachedThroughItsClass) {
    EXPECT_TRUE(UIManager::Exist());
    EXPECT_EQ(UIManager::I(), manager);
    // SetUp only adds the component and never asks for the object to be kept, so the manager must
    // have done that itself.
    EXPECT_TRUE(manager->gameObject()->KeptAcrossLoads());
    Load("First");
    Load("Second");
    EXPECT_EQ(UIManager::I(), manager);
}

TEST_F(UIManagerTest, ShownPanelsStackUpAndLeaveWhenTheyHaveClosed) {
    StepPanel* a = Make("A");
    StepPanel* b = Make("B");
    manager->ShowPanel(a);
    manager->ShowPanel(b);
    EXPECT_TRUE(a->IsShowing());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    a->OnShowFinish();
    b->OnShowFinish();

    // With A and B listed, the top is B, the one shown last; A must not start closing along with
    // it.
    manager->CloseTopPanel(true);
    EXPECT_TRUE(b->IsClosing());
    EXPECT_FALSE(a->IsClosing());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));  // listed until it has closed
    b->OnCloseFinish();
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    EXPECT_EQ(events, (std::vector<std::string>{"show:A", "show:B", "closing:B", "closed:B"}));
    EXPECT_TRUE(b->gameObject()->ActiveSelf());  // not one to delete

    manager->CloseTopPanel(false);
    a->OnCloseFinish();
    EXPECT_TRUE(manager->Panels().empty());
    manager->CloseTopPanel(false);  // nothing open: nothing happens
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(UIManagerTest, APanelToDeleteIsDestroyedOnceClosed) {
    StepPanel* a = Make("A");
    a->bDelete = true;
    // Tells two stages apart: right after the close the object can still be reached but is marked
    // destroyed, and a frame later the reference itself turns empty.
    Ref<GameObject> watch(a->gameObject());
    manager->ShowPanel(a);
    a->OnShowFinish();
    a->Close();
    a->OnCloseFinish();
    EXPECT_TRUE(watch->IsDestroyed());
    Step();
    EXPECT_FALSE(watch);
}

TEST_F(UIManagerTest, APanelShownTwiceIsListedOnce) {
    StepPanel* a = Make("A");
    manager->ShowPanel(a);
    a->OnShowFinish();
    // Showing an open panel again must not add a second entry, or the single close below would
    // leave one behind and the list would not end up empty.
    manager->ShowPanel(a);
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    a->OnShowFinish();
    a->Close();
    a->OnCloseFinish();
    EXPECT_TRUE(manager->Panels().empty());
}

TEST_F(UIManagerTest, CloseAllClosesEveryOpenPanelEvenWhenOneLeavesAtOnce) {
    // A panel that finishes closing inside Close leaves the list while it is walked.
    class Instant : public Panel {
    public:
        // Finishes inside the start call, so this panel is fully open by the time ShowPanel
        // returns.
        void OnShowStart() override { OnShowFinish(); }
        void OnCloseStart() override {
            Panel::OnCloseStart();
            OnCloseFinish();
        }
    };
    StepPanel* a = Make("A");
    auto* b = GameObject::Create("B")->AddComponent<Instant>();
    StepPanel* c = Make("C");
    // The element type is spelled out because a, b and c are pointers to different classes, from
    // which no common list type would be deduced.
    for (IPanel* p : std::initializer_list<IPanel*>{a, b, c}) manager->ShowPanel(p);
    a->OnShowFinish();
    c->OnShowFinish();
    // B removes itself while the list is walked. In a plain forward walk by index, C would move
    // from 2 to 1 just as the index goes on to 2, and would never be closed.
    manager->CloseAll();
    EXPECT_TRUE(a->IsClosing());
    EXPECT_TRUE(c->IsClosing());
    // A and C have only started to close; nobody has called their OnCloseFinish, so they stay
    // listed.
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(UIManagerTest, ASceneLoadClosesKeptPanelsAndForgetsTheDestroyedOnes) {
    Load("First");
    GameObject* kept = GameObject::Create("Kept");
    // Keeping the parent is enough: the panel below it is carried into the next scene as well.
    kept->DontDestroyOnLoad();
    StepPanel* survivor = Make("Survivor", kept);
    StepPanel* local = Make("Local");
    manager->ShowPanel(survivor);
    manager->ShowPanel(local);
    survivor->OnShowFinish();
    local->OnShowFinish();
    events.clear();
    Load("Second");
    EXPECT_TRUE(survivor->IsClosing());
    // Local is destroyed with its scene and drops out without a closing or closed event. Survivor
    // has no closed entry because its OnCloseFinish is not called here.
    EXPECT_EQ(events, std::vector<std::string>{"closing:Survivor"});
    EXPECT_EQ(Names(), std::vector<std::string>{"Survivor"});
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(UIManagerTest, TheMainCanvasIsTheTaggedOneOfTheCurrentScene) {
    Load("First");
    ASSERT_NE(manager->MainCanvas(), nullptr);
    EXPECT_EQ(manager->MainCanvas()->gameObject()->Name(), "FirstCanvas");
    Load("Second");
    EXPECT_EQ(manager->MainCanvas()->gameObject()->Name(), "SecondCanvas");
    // This scene does have a canvas, but an untagged one does not count, and the canvas of the
    // scene before must not linger either.
    Load("Plain");
    EXPECT_EQ(manager->MainCanvas(), nullptr);
}

TEST_F(UIManagerTest, PopUpsGoToTheTaggedContainerElseTheMainCanvasElseAnyCanvas) {
    struct Case {
        const char* scene;
        // Each row takes away one choice: with both tags the container wins, with the canvas tag
        // alone the main canvas does, and with no tag the plain canvas is used, although
        // MainCanvas is null for that scene.
        const char* container;
    } cases[] = {{"WithContainer", "Popups"}, {"First", "FirstCanvas"}, {"Plain", "PlainCanvas"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        ASSERT_TRUE(manager->PopupsContainer);
        EXPECT_EQ(manager->PopupsContainer->Name(), c.container);
    }
}

TEST_F(UIManagerTest, ASecondManagerRemovesItselfAndTheFirstGoesOn) {
    GameObject* second = GameObject::Create("UIManager");
    second->AddComponent<UIManager>();
    EXPECT_TRUE(Logged(LogLevel::Error, "Two singletons at a time!"));
    Step();
    // The second manager going away must not clear or replace the instance that I() returns.
    EXPECT_EQ(UIManager::I(), manager);
    // Only the first one reacts to scene loads.
    StepPanel* kept = Make("Kept");
    kept->gameObject()->DontDestroyOnLoad();
    manager->ShowPanel(kept);
    kept->OnShowFinish();
    events.clear();
    Load("First");
    // The handlers hang on the first manager, so this entry shows that it still hears scene loads
    // after the second has gone.
    EXPECT_EQ(events, std::vector<std::string>{"closing:Kept"});
}

TEST_F(UIManagerTest, PopupsShownThroughTheStackAreDestroyedOnceAndLeaveIt) {
    Load("First");
    GameObject* root = UI::CreateObject("Popup", manager->MainCanvas()->gameObject());
    // The pop-up is put together while switched off, so Background is set before it is ever shown.
    root->SetActive(false);
    auto* popup = root->AddComponent<PopupPanel>();
    auto* bg = UI::CreateObject("Background", root)->AddComponent<Image>();
    popup->Background = bg;
    Ref<GameObject> watch(root);
    manager->ShowPanel(popup);
    // A real pop-up runs its own animations: at 60 frames a second it gets 0.6 s to open here and
    // about 0.67 s to close below.
    Step(36);
    manager->CloseTopPanel(false);
    Step(40);
    EXPECT_FALSE(watch);
    EXPECT_TRUE(manager->Panels().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"show:Popup", "closing:Popup", "closed:Popup"}));
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(UIManagerTest, APooledPopupGoesBackToItsPoolOnceClosed) {
    auto prefab = std::make_shared<Template>("UI/MessagePopup.prefab", [](GameObject* parent) {
        GameObject* g = UI::CreateObject("MessagePopup", parent);
        // The pooled object and the panel sit on the same game object; this is the difference from
        // the pop-up of the test before, which is destroyed when it closes.
        g->AddComponent<PoolObject>();
        auto* p = g->AddComponent<PopupPanel>();
        p->Background = UI::CreateObject("Background", g)->AddComponent<Image>();
        return g;
    });
    GameObject* cam = GameObject::Create("Camera");  // the pool wants the scene's camera
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    GameObject* holder = GameObject::Create("TheObjectPool");
    // Switched on again only after Pools is filled, so the component is not active while its list
    // is still empty.
    holder->SetActive(false);
    holder->AddComponent<TheObjectPool>()->Pools = std::vector<TheObjectPool::Pool>{{"Popup", {prefab}, 1}};
    holder->SetActive(true);

    // The second round shows that a pop-up handed back can be taken out and shown again, not just
    // closed once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GameObject* g = TheObjectPool::Get("Popup", false);
        ASSERT_NE(g, nullptr);
        auto* p = g->GetComponent<PopupPanel>();
        manager->ShowPanel(p);
        Step(36);
        manager->CloseTopPanel(false);
        Step(40);
        EXPECT_FALSE(g->IsDestroyed());
        EXPECT_FALSE(g->ActiveSelf());
        EXPECT_TRUE(manager->Panels().empty());
    }
    EXPECT_EQ(log->Count(LogLevel::Error), 0);  // back once each time, never twice
}

// ---- the manager in the running game ----

class UIManagerInGameTest : public TestSupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Kordan::Content::RegisterScenes();  // the game's own, whatever other tests put under their names
        // Makes SDL use its silent driver, so no sound device is needed. It has to be set before
        // Boot, as SDL reads it when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Input is shared by the whole process, so whatever an earlier test left pending is
        // dropped here.
        Input::Reset();
        // With this saved, the start goes on to the lobby without stopping at the terms panel.
        Prefs::SetInt("bHasUser", 1);
    }
    // Press and release carry the same pointer number and get a frame each, so the press has been
    // handled before the release arrives.
    void Tap(GameObject* g) {
        Vec2 at = RectTransform::Of(g)->ScreenCenter();
        Input::Push({-1, PointerAction::Down, at});
        Step();
        Input::Push({-1, PointerAction::Up, at});
        Step();
    }
};

TEST_F(UIManagerInGameTest, OneManagerServesTheWholeRunAndItsPopUpsGoWithTheirScene) {
    Boot();
    ASSERT_TRUE(UIManager::Exist());
    UIManager* manager = UIManager::I();
    ASSERT_NE(manager->MainCanvas(), nullptr);
    EXPECT_EQ(manager->MainCanvas()->gameObject()->Name(), "LoadingCanvas");
    ASSERT_TRUE(StepUntilScene("Lobby"));
    EXPECT_EQ(UIManager::I(), manager);
    ASSERT_NE(manager->MainCanvas(), nullptr);
    EXPECT_EQ(manager->MainCanvas()->gameObject()->Name(), "LobbyCanvas");
    ASSERT_TRUE(manager->PopupsContainer);
    // The lobby has no container of its own for pop-ups, so they go straight onto its main canvas.
    EXPECT_EQ(manager->PopupsContainer->Name(), "LobbyCanvas");
    StepUntil([] { return !Runtime::Get().FindFirst<UILoaderBetween>(); }, 120);  // uncovered

    PopupPanel* p = Kordan::Content::BuildMessagePopup(manager->PopupsContainer.Get(), "SID_SLOTS_FULL",
                                                       "SID_SLOTS_FULL_TEXT", true);
    Ref<GameObject> watch(p->gameObject());
    manager->ShowPanel(p);
    Step(40);
    Tap(p->gameObject()->FindChild("OK"));
    Step(40);
    EXPECT_FALSE(watch);
    EXPECT_TRUE(manager->Panels().empty());

    // One still open when the scene changes goes with its scene and leaves the stack.
    p = Kordan::Content::BuildMessagePopup(manager->PopupsContainer.Get(), "SID_SLOTS_FULL", "SID_SLOTS_FULL_TEXT");
    manager->ShowPanel(p);
    // Far fewer frames than the 40 given to the first pop-up, so the load comes soon after the
    // show.
    Step(5);
    SceneManager::LoadScene("Combat");
    Step(2);
    // Nothing closed this pop-up: it hung below the lobby's canvas and was destroyed with it, and
    // the manager has to drop the entry by itself.
    EXPECT_TRUE(manager->Panels().empty());
    EXPECT_EQ(UIManager::I(), manager);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace Plumora
