// GameSession: starting the game the same way for main() and for scenario tests — the store
// in the data directory, the settings, the content registrations — and what a headless run
// reports about the profile.
#pragma once
#include <cstdint>
#include <cstdio>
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

enum class ESessionStart {
    Started,
    StoreInUse,  // another game plays with the same data directory
    NoStore,     // the store cannot be opened at all
};
// Opens the store, applies the settings, registers content. A store that was damaged is
// recovered and the player is told in the lobby. A data directory that cannot be written is
// played read-only from its save (a banner on every screen says progress is not saved).
// Other than Started, the message is logged and nothing was started.
ESessionStart StartSession(const SessionOptions& options);
// Whether this session plays from a save it cannot write.
bool SessionReadOnly();
// Reads every saved record of the store in dataDir without changing it: the store's
// integrity, then each scrambled record decoded as its type. Writes one line per problem and
// a last line "saves: ..." with the profile's counts to out; 0 when everything reads, 1 if not.
int CheckSaves(const std::string& dataDir, std::FILE* out);
// One line on the player's profile, e.g. "new profile, car 7 parts, 5 items, 0 combats, 0 wins".
std::string ProfileSummary();
// The lobby's line on the profile in the player's language: fights, wins, spare parts held.
std::string ProfileLine();
// True while a scene-change cover is on screen (fading in, shown or fading out).
bool TransitionCoverShown();
// Answers an open, fully shown terms panel as a player would (the headless runs' stand-in for the tap);
// true when it accepted. Asked every frame, so it looks only at the panel the loading scene
// built (LoadingTermsPanel), never by searching the scene.
bool AcceptOpenTermsPanel();
// Answers a fully shown notice pop-up about the saved game as a player would (OK); gives its
// text in the player's language, or empty when none is up. Asked every frame too, so it looks
// only at the notices the lobby built (LobbyPlayerNotices).
std::string AnswerOpenNotice();

}  // namespace Kordan::Content
