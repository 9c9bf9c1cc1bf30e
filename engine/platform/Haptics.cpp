/*
 * Records each requested pulse, then plays it if a rumble device can be had. Device() opens that
 * device on demand and shares its handle and flags with Shutdown, which resets them so that a
 * later pulse may try again.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace Engine {
namespace {
std::vector<HapticPulse> g_recorded;
SDL_Haptic* g_device = nullptr;
bool g_tried = false;
bool g_subsystem = false;

// Opens the first haptic device with a simple rumble, once per run; only windowed runs have
// SDL started, so headless runs and tests never touch the hardware.
SDL_Haptic* Device() {
    if (g_device || g_tried) return g_device;
    auto* app = Application::Current();
    // Comes before g_tried is set, so a headless call does not use up the attempt.
    if (!app || app->Headless()) return nullptr;
    g_tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    // Set only after a successful start, so Shutdown does not quit a subsystem this code never
    // started.
    g_subsystem = true;
    if (SDL_NumHaptics() < 1) return nullptr;
    SDL_Haptic* h = SDL_HapticOpen(0);
    if (!h) return nullptr;
    if (SDL_HapticRumbleSupported(h) != SDL_TRUE || SDL_HapticRumbleInit(h) != 0) {
        SDL_HapticClose(h);
        return nullptr;
    }
    g_device = h;
    return g_device;
}
}  // namespace

void Haptics::Pulse(HapticStrength strength) {
    // At 256 entries the oldest makes room for the new one.
    if (g_recorded.size() >= MaxRecorded) g_recorded.erase(g_recorded.begin());
    g_recorded.push_back({strength, Time::RealTime()});
    if (SDL_Haptic* h = Device()) {
        float power = strength == HapticStrength::Heavy ? 1.f : strength == HapticStrength::Medium ? 0.6f : 0.3f;
        Uint32 ms = strength == HapticStrength::Heavy ? 60 : strength == HapticStrength::Medium ? 40 : 20;
        SDL_HapticRumblePlay(h, power, ms);
    }
}

const std::vector<HapticPulse>& Haptics::Recorded() { return g_recorded; }
void Haptics::ClearRecorded() { g_recorded.clear(); }
bool Haptics::HasDevice() { return g_device != nullptr; }

void Haptics::Shutdown() {
    // The device is closed first, while its subsystem is still running.
    if (g_device) SDL_HapticClose(g_device);
    g_device = nullptr;
    if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    g_subsystem = false;
    g_tried = false;
}

}  // namespace Engine
