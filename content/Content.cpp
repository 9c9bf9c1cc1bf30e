#include "content/Content.h"

#include <fmt/format.h>

#include "content/data/ConfigAssets.h"
#include "content/data/ConfigsTemplate.h"
#include "content/data/LocaleTables.h"
#include "content/scenes/Scenes.h"
#include "content/templates/Templates.h"
#include "content/ui/LobbyPanelsBuilder.h"
#include "content/ui/RateUsPanelBuilder.h"
#include "core/Locale.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace Kordan::Content {

void RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterConfigAssetLoaders();
    RegisterConfigsTemplate();
    RegisterRateUsPanelTemplate();
    RegisterLocaleTables();
    RegisterTemplates();
    RegisterLobbyPanelTemplates();
    RegisterScenes();
    Engine::Sprites::Install();  // pictures by address also without a screen (headless runs)
    // Screen pictures the game asks for by their authored addresses.
    Engine::Sprites::MapPrefix("Assets/_Kordan/Art/UI/Lootboxes/", "art/lootboxes/");
    Engine::Sprites::MapAtlas("T_Icons_SpareParts", "art/T_Icons_SpareParts");
    Engine::Sprites::MapPrefix("Resource/", "art/ui/resource/");
    Plumora::LocaleText::AddLabelKind<Engine::Text>([](Engine::Text& t) { return t.text; },
                                                    [](Engine::Text& t, const std::string& s) { t.text = s; });
}

}  // namespace Kordan::Content
