// Fixture for scenario tests that start the real game: the engine fixture plus the game's
// content and settings. Boot() loads "Loading" as the app does.
#pragma once
#include "content/Content.h"
#include "content/data/GameSettings.h"
#include "core/Constants.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace TestSupport {

class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Kordan::Content::ApplySettings();
        Kordan::Content::RegisterAll();
        // Rewarded videos play for their length, as in the game.
        Kordan::AdsManager::SetAnswer(Kordan::EAdsAnswer::OK);
    }
    void Boot(const char* scene = Constants::Scenes::Loading) {
        Engine::SceneManager::LoadScene(scene);
        Step();
    }
    std::string ActiveScene() const { return Engine::SceneManager::GetActiveScene().name; }
    // Steps until the scene is active; false after maxFrames.
    bool StepUntilScene(const std::string& name, int maxFrames = 1200) {
        return StepUntil([&] { return ActiveScene() == name; }, maxFrames);
    }
};

}  // namespace TestSupport
