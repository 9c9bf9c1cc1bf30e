// GameSession: starting the game the same way for main() and for scenario tests — the store
// in the data directory, the settings, the content registrations — and what a headless run
// reports about the profile.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Kordan {
class UITermsPanel;
}

namespace Kordan::Content {

struct SessionOptions {
    std::string dataDir;  // the store lives in <dataDir>/prefs.db; empty = memory store (tests)
    std::optional<std::uint64_t> seed;
    std::string lang;  // "en", "ru" or empty
};

// Opens the store, applies the settings, registers content. False when the store cannot be
// opened at all (the message is logged).
bool StartSession(const SessionOptions& options);
// One line on the player's profile, e.g. "new profile, car 7 parts, 5 items, 0 combats, 0 wins".
std::string ProfileSummary();
// The lobby's line on the profile in the player's language: fights, wins, spare parts held.
std::string ProfileLine();
// Answers an open, fully shown terms panel as a player would (the headless runs' stand-in for the tap);
// true when it accepted. Asked every frame, so it looks only at the panel the loading scene
// built (LoadingTermsPanel), never by searching the scene.
bool AcceptOpenTermsPanel();

}  // namespace Kordan::Content
