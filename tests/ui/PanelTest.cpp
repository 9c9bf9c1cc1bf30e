/*
 * Walks a Panel through showing, shown, closing and closed, and checks what it reports to its
 * owner. TestPanel records each hook it receives, and since nothing animates, a test ends a phase
 * by calling OnShowFinish or OnCloseFinish itself. The two callbacks set by
 * InitCloseCallbacksInUIManager write to `told`, so the order of hooks and of reports can be
 * compared with exact lists.
 */
#include "ui/Panel.h"

#include "support/EngineFixture.h"

namespace Plumora {
namespace {

// A panel whose animations end when the test says so.
class TestPanel : public Panel {
public:
    std::vector<std::string> calls;
    bool bDelete = false;
    bool IsDeleteOnClose() const override { return bDelete; }
    void OnShowStart() override { calls.push_back("showStart"); }
    void OnShowFinish() override {
        calls.push_back("showFinish");
        // The base call is what ends the showing state; without it IsShowing would stay true and a
        // later Close would be ignored.
        Panel::OnShowFinish();
    }
    void OnCloseStart() override {
        calls.push_back("closeStart");
        Panel::OnCloseStart();
    }
    void OnCloseFinish() override {
        calls.push_back("closeFinish");
        // The base call reports the finish to the owner and clears IsPanelShown.
        Panel::OnCloseFinish();
    }
};

class PanelTest : public TestSupport::EngineFixture {
protected:
    TestPanel* Make() {
        auto* p = Engine::GameObject::Create("Panel")->AddComponent<TestPanel>();
        // A "?" in a recorded word means the callback was given a different panel from the one
        // made here.
        p->InitCloseCallbacksInUIManager(
            [this](IPanel* q) { told.push_back(q == panel ? "start" : "start?"); },
            [this](IPanel* q, bool del) {
                told.push_back(std::string(q == panel ? "finish" : "finish?") + (del ? ":delete" : ":keep"));
            });
        // The callbacks read this member when they run, so setting it after they are registered is
        // early enough.
        panel = p;
        return p;
    }
    IPanel* panel = nullptr;
    std::vector<std::string> told;
};

TEST_F(PanelTest, ARoundOfShowAndCloseWalksTheStatesAndTellsTheStack) {
    TestPanel* p = Make();
    EXPECT_EQ(p->GetSceneObject(), p->gameObject());
    EXPECT_FALSE(p->IsCanCloseByBack());
    EXPECT_FALSE(p->IsPanelShown);

    p->Show();
    EXPECT_TRUE(p->IsShowing());
    EXPECT_TRUE(p->IsPanelShown);
    p->OnShowFinish();
    EXPECT_FALSE(p->IsShowing());
    EXPECT_TRUE(p->IsPanelShown);

    p->Close();
    EXPECT_TRUE(p->IsClosing());
    EXPECT_EQ(told, std::vector<std::string>{"start"});
    p->OnCloseFinish();
    EXPECT_FALSE(p->IsClosing());
    EXPECT_FALSE(p->IsPanelShown);
    EXPECT_EQ(told, (std::vector<std::string>{"start", "finish:keep"}));
    EXPECT_EQ(p->calls, (std::vector<std::string>{"showStart", "showFinish", "closeStart", "closeFinish"}));
}

TEST_F(PanelTest, RequestsDuringAnAnimationAreIgnored) {
    TestPanel* p = Make();
    p->Show();
    p->Show();
    // A Close refused during the show is dropped, not queued: after OnShowFinish below, closeStart
    // appears only because Close is called again.
    p->Close();  // still showing
    EXPECT_EQ(p->calls, std::vector<std::string>{"showStart"});
    p->OnShowFinish();
    p->Close();
    p->Close();
    p->Show();  // still closing
    EXPECT_EQ(p->calls, (std::vector<std::string>{"showStart", "showFinish", "closeStart"}));
    EXPECT_EQ(told, std::vector<std::string>{"start"});
}

TEST_F(PanelTest, TheFinishTellsWhetherTheStackShouldDeleteIt) {
    TestPanel* p = Make();
    p->bDelete = true;
    p->Show();
    p->OnShowFinish();
    p->Close();
    p->OnCloseFinish();
    // The callback's second argument carries the result of IsDeleteOnClose, which is why setting
    // bDelete turns "keep" into "delete".
    EXPECT_EQ(told.back(), "finish:delete");
}

TEST_F(PanelTest, WithoutAStackNothingIsTold) {
    // This panel gets no close callbacks, so closing has to work with none set and log no error.
    auto* p = Engine::GameObject::Create("Loose")->AddComponent<TestPanel>();
    p->Show();
    p->OnShowFinish();
    p->Close();
    p->OnCloseFinish();
    EXPECT_FALSE(p->IsPanelShown);
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace Plumora
