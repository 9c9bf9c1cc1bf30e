#include "content/Content.h"

#include <fmt/format.h>

#include "content/data/ConfigAssets.h"
#include "content/data/ConfigsTemplate.h"
#include "content/data/LocaleTables.h"
#include "content/scenes/Scenes.h"
#include "content/templates/Templates.h"
#include "core/Locale.h"
#include "core/Persistence.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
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
    Engine::Sprites::Install();  // pictures by address also without a screen (headless runs)
    // Screen pictures the game asks for by their authored addresses.
    Engine::Sprites::MapPrefix("Assets/_Kordan/Art/UI/Lootboxes/", "art/lootboxes/");
    Engine::Sprites::MapAtlas("T_Icons_SpareParts", "art/T_Icons_SpareParts");
    Engine::Sprites::MapPrefix("Resource/", "art/ui/resource/");
    Plumora::LocaleText::AddLabelKind<Engine::Text>([](Engine::Text& t) { return t.text; },
                                                    [](Engine::Text& t, const std::string& s) { t.text = s; });
}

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
            Engine::JsonReadField(j, "SaveKeySuffix", suffix);
            Engine::JsonReadField(j, "TermsUrl", MutableSettings().TermsUrl);
            Engine::JsonReadField(j, "PrivacyUrl", MutableSettings().PrivacyUrl);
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
