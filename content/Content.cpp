#include "content/Content.h"

#include <fmt/format.h>

#include "content/data/ConfigAssets.h"
#include "content/data/ConfigsTemplate.h"
#include "content/data/LocaleTables.h"
#include "content/scenes/Scenes.h"
#include "content/templates/Templates.h"
#include "core/Persistence.h"
#include "engine/Engine.h"

namespace Kordan::Content {

void RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterConfigAssetLoaders();
    RegisterConfigsTemplate();
    RegisterLocaleTables();
    RegisterTemplates();
    RegisterScenes();
}

bool ApplySettings() {
    auto text = Engine::Assets::ReadText("config/Settings.json");
    std::string suffix;
    if (text) {
        try {
            Engine::JsonReadField(Engine::Json::parse(*text), "SaveKeySuffix", suffix);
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
