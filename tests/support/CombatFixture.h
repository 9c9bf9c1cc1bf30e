// Fixture for combat scenario tests: the real game (content, scenes, Box2D, templates) on the
// stepped clock, with taps injected through Engine::Input at the controls' screen positions
// and the analytics events written to a temporary data directory.
#pragma once
#include <string>
#include <vector>

#include "combat/CombatGameMode.h"
#include "core/Constants.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/CGame.h"
#include "profile/User.h"
#include "services/AnalyticsManager.h"
#include "support/GameFixture.h"
#include "vehicle/Car.h"
#include "vehicle/Health.h"
#include "vehicle/SparePartBase.h"
#include "vehicle/SparePartWheel.h"

namespace TestSupport {

class CombatFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Engine::Input::Reset();
        Engine::EventSystem::Reset();
        Kordan::AnalyticsManager::SetDataDirectory(dir.path.string());
    }
    void TearDown() override {
        Kordan::AnalyticsManager::SetDataDirectory("");
        GameFixture::TearDown();
    }

    using Mode = Kordan::CombatGameMode;
    static Mode* mode() { return Mode::Exist() ? Mode::I() : nullptr; }
    static Kordan::Car* car(int i) { return mode() && mode()->CState ? mode()->CState->GetCar(i) : nullptr; }
    static int Stat(const char* name) {
        auto* user = Kordan::CGame::Exist() ? Kordan::CGame::I()->MyUser.Get() : nullptr;
        return user && user->UserStats ? user->UserStats->Get_INT(name) : -1;
    }

    // From a fresh start (terms accepted before) to the lobby.
    void BootToLobby() {
        Engine::Prefs::SetInt(Constants::SaveKeys::HasUser, 1);
        Boot();
        ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
    }
    // Waits until a tap at the control's centre would reach it.
    bool StepUntilTappable(const std::string& name, int maxFrames = 1200) {
        return StepUntil([&] { return Tappable(name); }, maxFrames);
    }
    static bool Tappable(const std::string& name) {
        auto* g = Engine::GameObject::Find(name);
        if (!g || !g->ActiveInHierarchy()) return false;
        auto hit = Engine::EventSystem::Raycast(Engine::RectTransform::Of(g)->ScreenCenter());
        for (auto* h = hit.gameObject.Get(); h; h = h->Parent())
            if (h == g) return true;
        return false;
    }
    static Engine::Vec2 CentreOf(const std::string& name) {
        return Engine::RectTransform::Of(Engine::GameObject::Find(name))->ScreenCenter();
    }
    void Tap(const std::string& name) {
        ASSERT_TRUE(StepUntilTappable(name)) << name << " never became tappable";
        Engine::Vec2 at = CentreOf(name);
        Engine::Input::Push({0, Engine::PointerAction::Down, at});
        Step();
        Engine::Input::Push({0, Engine::PointerAction::Up, at});
        Step();
    }
    // Lobby -> play -> the fight has begun.
    void PlayToFight() {
        Tap("PlayButton");
        ASSERT_TRUE(StepUntil([] { return mode() && mode()->IsFighting(); }, 1200));
    }
    static void KillPilot(Kordan::Car* c) {
        ASSERT_TRUE(c && c->PILOT_TRANSFORM);
        c->PILOT_TRANSFORM->GetComponent<Kordan::Health>()->DeltaHealth(-1000000);
    }
    static std::vector<Kordan::SparePartWheel*> Wheels(Kordan::Car* c) {
        std::vector<Kordan::SparePartWheel*> out;
        for (auto* p : c->LiveParts())
            if (auto* w = dynamic_cast<Kordan::SparePartWheel*>(p)) out.push_back(w);
        return out;
    }
    static bool Simulated(Kordan::Car* c) {
        for (auto* p : c->LiveParts())
            for (auto& rb : p->MyRigidBodies)
                if (rb && rb->Simulated()) return true;
        return false;
    }

    // The analytics events so far, as "name {params}".
    std::vector<std::string> Events() const { return TestSupport::AnalyticsEvents(dir); }

    TempDir dir;
};

}  // namespace TestSupport
