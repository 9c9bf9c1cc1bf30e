/*
 * Loads the settings file into one process-wide GameSettings and hands the save key suffix to the
 * persistence layer. ApplySettings has to run before Settings() is read, or the caller sees empty
 * addresses.
 */
#include "content/data/GameSettings.h"

#include <fmt/format.h>

#include "core/Persistence.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Kordan::Content {

namespace {
GameSettings& MutableSettings() {
    static GameSettings s;
    return s;
}
}  // namespace

const GameSettings& Settings() { return MutableSettings(); }

bool ApplySettings() {
    auto text = Engine::Assets::ReadText("config/Settings.json");
    std::string suffix;
    if (text) {
        try {
            auto j = Engine::Json::parse(*text);
            // The suffix is read before the addresses, so if one of those throws, the suffix
            // already read is still applied and the addresses read so far are kept.
            Engine::JsonReadField(j, "SaveKeySuffix", suffix);
            Engine::JsonReadField(j, "TermsUrl", MutableSettings().TermsUrl);
            Engine::JsonReadField(j, "PrivacyUrl", MutableSettings().PrivacyUrl);
            Engine::JsonReadField(j, "StoreUrl", MutableSettings().StoreUrl);
        } catch (const std::exception& e) {
            Engine::Log::Error(fmt::format("Settings file config/Settings.json is broken: {}", e.what()));
        }
    } else {
        Engine::Log::Error("Settings file config/Settings.json is missing");
    }
    if (Plumora::Persistence::SetKeySuffix(suffix)) return true;
    Engine::Log::Error("SaveKeySuffix must be 11 printable ASCII characters; saves are off for this run");
    return false;
}

}  // namespace Kordan::Content
