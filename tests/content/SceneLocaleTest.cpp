// Every scene, whichever is started first, speaks the run's language (--lang) whatever was
// saved: the whole game from the loading scene, and the lobby or the combat on their own.
#include <gtest/gtest.h>

#include <string>

#include "content/GameSession.h"
#include "core/Locale.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"

namespace {
using namespace Engine;

class SceneLocaleTest : public TestSupport::GameFixture {
protected:
    void TearDown() override {
        Plumora::Locale::SetRunLanguage("");
        GameFixture::TearDown();
    }
    static std::string ButtonText(const std::string& name) {
        auto* g = GameObject::Find(name);
        auto* t = g ? g->GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "<no " + name + ">";
    }
};

TEST_F(SceneLocaleTest, EverySceneStartedFirstSpeaksTheRunsLanguageWhateverWasSaved) {
    struct Case {
        const char* Scene;  // the scene started first
        int Saved;          // 0 English, 1 Russian
        const char* Run;
        const char* Button;  // a control of the scene that is reached
        const char* Expected;
    } cases[] = {
        {Constants::Scenes::Loading, 0, "ru", "PlayButton", "В БОЙ!"},
        {Constants::Scenes::Loading, 1, "en", "PlayButton", "FIGHT!"},
        {Constants::Scenes::Lobby, 0, "ru", "PlayButton", "В БОЙ!"},
        {Constants::Scenes::Lobby, 1, "en", "PlayButton", "FIGHT!"},
        {Constants::Scenes::Combat, 0, "ru", "LeaveButton", "Выйти"},
        {Constants::Scenes::Combat, 1, "en", "LeaveButton", "Leave"},
        {Constants::Scenes::Combat, 1, "", "LeaveButton", "Выйти"},  // no flag: the saved choice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Scene) + " saved " + std::to_string(c.Saved) + " run '" + c.Run + "'");
        Runtime::Get().Reset();
        Prefs::DeleteAll();
        Prefs::SetInt(Constants::SaveKeys::HasUser, 1);
        Prefs::SetInt("Lang", c.Saved);
        // As main() starts a run: the memory store, the settings, the content, the language.
        ASSERT_EQ(Kordan::Content::StartSession({"", 1, c.Run}), Kordan::Content::ESessionStart::Started);
        Boot(c.Scene);
        const char* reached = c.Scene == std::string(Constants::Scenes::Loading) ? Constants::Scenes::Lobby : c.Scene;
        ASSERT_TRUE(StepUntilScene(reached));
        Step(60);
        EXPECT_EQ(ButtonText(c.Button), c.Expected);
        EXPECT_EQ(Prefs::GetInt("Lang", -1), c.Saved) << "the flag is for this run only";
    }
}

}  // namespace
