#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace Engine;

namespace {
// Logs its hooks; an optional action runs inside its Update.
struct PassRecorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    std::function<void()> onUpdate;
    PassRecorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Start() override { log->push_back(id + ".Start"); }
    void Update() override {
        log->push_back(id + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { log->push_back(id + ".LateUpdate"); }
    void FixedUpdate() override { log->push_back(id + ".FixedUpdate"); }
};

class FramePassTest : public TestSupport::EngineFixture {
protected:
    std::vector<std::string> calls;
    PassRecorder* Add(const std::string& id, GameObject* parent = nullptr) {
        return GameObject::Create(id, parent)->AddComponent<PassRecorder>(&calls, id);
    }
};

// Components freed in the middle of a pass, before or after the one freeing them, at once or at
// the end of the frame, are never called again, and the others keep their creation order.
TEST_F(FramePassTest, FreedComponentsDropOutOfEveryPassWhileTheRestKeepTheirOrder) {
    PassRecorder* a = Add("a");
    PassRecorder* b = Add("b");
    PassRecorder* c = Add("c");
    PassRecorder* d = Add("d");
    Add("e", d->gameObject());
    Step();  // all started
    calls.clear();
    b->onUpdate = [&] {
        GameObject::DestroyImmediate(a->gameObject());  // already updated this frame
        GameObject::DestroyImmediate(c->gameObject());  // not yet
        GameObject::Destroy(d->gameObject());           // d and its child e at the end of the frame
    };
    Step(1, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate",
                                               "e.FixedUpdate", "a.Update", "b.Update", "d.Update", "e.Update",
                                               "b.LateUpdate", "d.LateUpdate", "e.LateUpdate"}));
    calls.clear();
    b->onUpdate = nullptr;
    PassRecorder* f = Add("f");  // made after the frees, it starts in its place after b
    Step(1, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"f.Start", "b.FixedUpdate", "f.FixedUpdate", "b.Update", "f.Update",
                                               "b.LateUpdate", "f.LateUpdate"}));
    EXPECT_TRUE(f->Started());
}
// Objects activated from an Update: the one made after the activating component starts and
// updates in that same pass, the one made before it starts on the next frame; a component
// never activated is never called.
TEST_F(FramePassTest, ComponentsOfObjectsActivatedDuringAPassRunInTheirPlace) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    PassRecorder* early = Add("early", hidden);
    PassRecorder* b = Add("b");
    GameObject* hiddenToo = GameObject::Create("hiddenToo");
    hiddenToo->SetActive(false);
    Add("late", hiddenToo);
    Add("never", GameObject::Create("off"))->gameObject()->SetActive(false);
    Step(1, 0.005);  // no fixed step in these three frames
    calls.clear();
    b->onUpdate = [&] {
        hidden->SetActive(true);
        hiddenToo->SetActive(true);
    };
    Step(1, 0.005);
    // The late pass asks for no start, so the early one's LateUpdate runs before its Start.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Update", "late.Start", "late.Update", "early.LateUpdate",
                                               "b.LateUpdate", "late.LateUpdate"}));
    calls.clear();
    b->onUpdate = nullptr;
    Step(1, 0.005);
    EXPECT_EQ(calls, (std::vector<std::string>{"early.Start", "early.Update", "b.Update", "late.Update",
                                               "early.LateUpdate", "b.LateUpdate", "late.LateUpdate"}));
    EXPECT_TRUE(early->Started());
}
// Frames in which nothing changes call the same components; one disabled or deactivated from
// outside a frame or by an earlier component's hook drops out at once, in every pass, and comes
// back in its place when enabled again.
TEST_F(FramePassTest, SteadyFramesCallTheSameComponentsUntilOneIsDisabledOrDeactivated) {
    PassRecorder* a = Add("a");
    PassRecorder* b = Add("b");
    GameObject* holder = GameObject::Create("holder");
    PassRecorder* c = Add("c", holder);
    Step(3, 0.02);  // started, and steady since
    auto frame = [&] {
        calls.clear();
        Step(1, 0.02);
        return calls;
    };
    using Calls = std::vector<std::string>;
    const Calls all{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update",    "b.Update",
                    "c.Update",      "a.LateUpdate",  "b.LateUpdate",  "c.LateUpdate"};
    EXPECT_EQ(frame(), all);
    EXPECT_EQ(frame(), all);
    b->SetEnabled(false);
    const Calls noB{"a.FixedUpdate", "c.FixedUpdate", "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"};
    EXPECT_EQ(frame(), noB);
    EXPECT_EQ(frame(), noB);
    a->onUpdate = [&] { c->SetEnabled(false); };  // c has had its fixed step already
    EXPECT_EQ(frame(), (Calls{"a.FixedUpdate", "c.FixedUpdate", "a.Update", "a.LateUpdate"}));
    a->onUpdate = nullptr;
    EXPECT_EQ(frame(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    b->SetEnabled(true);
    c->SetEnabled(true);
    EXPECT_EQ(frame(), all);
    EXPECT_EQ(frame(), all);
    holder->SetActive(false);
    const Calls noC{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(frame(), noC);
    EXPECT_EQ(frame(), noC);
    b->onUpdate = [&] { holder->SetActive(true); };  // c after b: called in this very pass
    EXPECT_EQ(frame(), (Calls{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                              "b.LateUpdate", "c.LateUpdate"}));
    b->onUpdate = nullptr;
    EXPECT_EQ(frame(), all);
    b->SetEnabled(false);
    EXPECT_EQ(frame(), noB);
    EXPECT_EQ(frame(), noB);
    a->onUpdate = [&] { b->SetEnabled(true); };  // b between a and c: called after a
    EXPECT_EQ(frame(), (Calls{"a.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                              "b.LateUpdate", "c.LateUpdate"}));
}
}  // namespace
