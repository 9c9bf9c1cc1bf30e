/*
 * Checks what happens at frame boundaries: scene loads and asset requests are only queued by the
 * call and take effect in a following Step, and fixed updates are paid out from elapsed game time.
 * The scene tests register builder functions first, then compare the active scene, the surviving
 * objects and the log.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace Engine;

class SceneTest : public TestSupport::EngineFixture {};

TEST_F(SceneTest, LoadDestroysUnkeptObjectsAndRaisesChangedThenLoaded) {
    SceneManager::Register("One", [] { GameObject::Create("InOne"); });
    SceneManager::Register("Two", [] { GameObject::Create("InTwo"); });
    std::vector<std::string> events;
    // Both handlers are added before the first load, whose old scene has an empty name, hence
    // "changed >One". The "built" suffix appears only if the scene's builder had already run when
    // the loaded event was raised.
    SceneManager::ActiveSceneChanged().Add(
        [&](Scene o, Scene n) { events.push_back("changed " + o.name + ">" + n.name); });
    SceneManager::SceneLoaded().Add(
        [&](Scene s) { events.push_back("loaded " + s.name + (GameObject::Find("In" + s.name) ? " built" : "")); });
    SceneManager::LoadScene("One");
    Step();
    auto* kept = GameObject::Create("Kept");
    kept->DontDestroyOnLoad();
    SceneManager::LoadScene("Two");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "One");  // loads at the end of the frame
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
    EXPECT_EQ(GameObject::Find("InOne"), nullptr);
    EXPECT_NE(GameObject::Find("Kept"), nullptr);
    EXPECT_EQ(events,
              (std::vector<std::string>{"changed >One", "loaded One built", "changed One>Two", "loaded Two built"}));
}

TEST_F(SceneTest, UnknownSceneLogsAndChangesNothing) {
    SceneManager::LoadScene("Nowhere");
    Step();
    EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
    EXPECT_TRUE(Logged(LogLevel::Error, "Scene 'Nowhere' couldn't be loaded because it is not registered"));
}

TEST_F(SceneTest, AssetRequestsCompleteOnALaterFrame) {
    Assets::RegisterTemplate("Test/Thing", [](GameObject* parent) { return GameObject::Create("Thing", parent); });
    auto req = Assets::InstantiateAsync("Test/Thing");
    auto bad = Assets::LoadTemplate("Test/Missing");
    EXPECT_FALSE(req.IsDone());
    EXPECT_EQ(GameObject::Find("Thing"), nullptr);
    Step();
    ASSERT_TRUE(req.Succeeded());
    EXPECT_EQ(req.Result()->Get()->Name(), "Thing");
    // A request for an unknown address also finishes, but as a failure with an error text, so
    // waiting on IsDone alone cannot hang.
    EXPECT_TRUE(bad.IsDone());
    EXPECT_FALSE(bad.Succeeded());
    EXPECT_EQ(bad.Error(), "No template at address Test/Missing");
    req.Release();
    EXPECT_EQ(req.Result(), nullptr);
}

TEST_F(SceneTest, FixedStepRunsEveryFiftiethOfASecondOfGameTime) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    Step(60);  // one second
    EXPECT_EQ(c->fixed, 50);
    // At half scale, 60 frames give 0.5 s of game time, so 25 fixed steps join the first 50.
    Time::SetTimeScale(0.5f);
    Step(60);
    EXPECT_EQ(c->fixed, 75);
}
