// The game's settings file, assets/config/Settings.json: the save key suffix and the
// addresses of the terms and the privacy policy.
#pragma once
#include <string>

namespace Kordan::Content {

// The game's settings from assets/config/Settings.json.
struct GameSettings {
    std::string TermsUrl;
    std::string PrivacyUrl;
    std::string StoreUrl;  // the store page the rate-us "Yes" opens
};
const GameSettings& Settings();

// Reads assets/config/Settings.json and applies it (the save key suffix). False, with the
// reason logged, when the file or the suffix is missing or invalid.
bool ApplySettings();

}  // namespace Kordan::Content
