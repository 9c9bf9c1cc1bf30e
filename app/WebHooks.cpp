// What the page (and the browser test driving it) can ask the running game, by name, from
// JavaScript: the active scene, where a control would be tapped, the profile line. Taps
// themselves go through the browser's own touch and mouse events.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "content/Autoplay.h"
#include "content/GameSession.h"
#include "engine/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebMainLoop.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/CGame.h"
#include "lootbox/LootBoxController.h"

namespace {
std::string g_answer;  // the last string handed to JavaScript; valid until the next call
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kordan_scene() {
    g_answer = Engine::SceneManager::GetActiveScene().name;
    return g_answer.c_str();
}

// The point a tap on the named control lands on, as "x y" fractions of the canvas from its
// top left corner; "" while the control is hidden or covered.
EMSCRIPTEN_KEEPALIVE const char* kordan_tap_point(const char* name) {
    g_answer.clear();
    Engine::Ref<Engine::GameObject> control = Engine::GameObject::Find(name ? name : "");
    const int w = Engine::Screen::Width(), h = Engine::Screen::Height();
    if (Kordan::Content::Reachable(control.Get()) && w > 0 && h > 0) {
        Engine::Vec2 at = control->GetComponent<Engine::RectTransform>()->ScreenCenter();
        g_answer =
            std::to_string(at.x / static_cast<float>(w)) + " " + std::to_string(1.f - at.y / static_cast<float>(h));
    }
    return g_answer.c_str();
}

// "frames mean-ms max-ms" of the frames since the last call.
EMSCRIPTEN_KEEPALIVE const char* kordan_frame_stats() {
    const auto s = Engine::Web::TakeFrameStats();
    g_answer = std::to_string(s.frames) + " " + std::to_string(s.frames ? s.totalMs / s.frames : 0.0) + " " +
               std::to_string(s.maxMs);
    return g_answer.c_str();
}

// A saved value as text ("" when absent), to see it outlive a reload.
EMSCRIPTEN_KEEPALIVE const char* kordan_saved(const char* key) {
    g_answer = Engine::Prefs::GetString(key ? key : "");
    return g_answer.c_str();
}

// The loot box slots as "UID started-at" per slot, ";" between slots ("" when empty): a
// reload must bring back the same boxes on the same timers.
EMSCRIPTEN_KEEPALIVE const char* kordan_boxes() {
    g_answer.clear();
    if (!Kordan::CGame::Exist() || !Kordan::CGame::I()->LBCtr) return g_answer.c_str();
    for (const auto& box : Kordan::CGame::I()->LBCtr->PlayerBoxes.Slots) {
        if (!g_answer.empty()) g_answer += ";";
        if (!Kordan::FLootBox::IsEmpty(box)) g_answer += box->UID + " " + box->TimeLabel.ToIso8601();
    }
    return g_answer.c_str();
}

// The platform as the game sees it: "background=0|1 languages=a,b video=0|1 scheduled=N".
EMSCRIPTEN_KEEPALIVE const char* kordan_platform() {
    std::string languages;
    for (const auto& l : Engine::Platform::PreferredLanguages()) languages += (languages.empty() ? "" : ",") + l;
    g_answer = std::string("background=") + (Engine::Platform::InBackground() ? "1" : "0") + " languages=" + languages +
               " video=" + (Engine::Platform::IsRewardedVideoAvailable("speed_up") ? "1" : "0") +
               " scheduled=" + std::to_string(Engine::Platform::ScheduledNotifications().size());
    return g_answer.c_str();
}

// A haptic pulse as the game asks for one ("Light", "Medium", "Heavy"); answers "".
EMSCRIPTEN_KEEPALIVE const char* kordan_pulse(const char* strength) {
    const std::string s = strength ? strength : "";
    Engine::Platform::HapticPulse(s == "Heavy"    ? Engine::HapticStrength::Heavy
                                  : s == "Medium" ? Engine::HapticStrength::Medium
                                                  : Engine::HapticStrength::Light);
    g_answer.clear();
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kordan_profile() {
    g_answer = Kordan::Content::ProfileSummary();
    return g_answer.c_str();
}
}
#endif
