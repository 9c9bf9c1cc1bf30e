// content/: the game's assets made in code — the scene builders, template factories and data
// loaders — over the files in assets/. RegisterAll wires every address and scene once.
#pragma once
#include <string>

namespace Kordan::Content {

// Registers the scenes ("Loading", "Lobby", "Combat"), templates and asset loaders.
void RegisterAll();
// The game's settings from assets/config/Settings.json.
struct GameSettings {
    std::string TermsUrl;
    std::string PrivacyUrl;
};
const GameSettings& Settings();

// Reads assets/config/Settings.json and applies it (the save key suffix). False, with the
// reason logged, when the file or the suffix is missing or invalid.
bool ApplySettings();

}  // namespace Kordan::Content
