/*
 * Connects content made in code to the engine: one call registers loaders, templates, locale
 * tables and scenes, then tells the sprite system how picture addresses become files under art/. A
 * static flag makes later calls return at once, so each session start may call it. Addresses are
 * matched by folder prefix, by atlas name or by a resolver that looks for an icon file.
 */
#include "content/Content.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "content/data/ConfigAssets.h"
#include "content/data/ConfigsTemplate.h"
#include "content/data/LocaleTables.h"
#include "content/scenes/Scenes.h"
#include "content/templates/Templates.h"
#include "content/ui/LobbyPanelsBuilder.h"
#include "content/ui/RateUsPanelBuilder.h"
#include "core/Locale.h"
#include "engine/core/Assets.h"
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
    // A fly-in star's item picture, "<Type>/<UID>.png", is that spare part's icon.
    Engine::Sprites::AddResolver([](const std::string& address) -> std::optional<Engine::Sprites::Resolved> {
        constexpr std::string_view png = ".png";
        const auto slash = address.find('/');
        // Refuses an empty type or an empty uid: "WEAPON/.png" has 11 characters and its slash at
        // 6, and 11 <= 6 + 1 + 4.
        if (slash == std::string::npos || slash == 0 || address.size() <= slash + 1 + png.size() ||
            address.compare(address.size() - png.size(), png.size(), png) != 0)
            return std::nullopt;
        const std::string type = address.substr(0, slash);
        // "WEAPON/2.png" gives 12 - 4 - 6 - 1 = 1 character, "2", and so the icon
        // T_Icon_WEAPON_2.svg.
        const std::string uid = address.substr(slash + 1, address.size() - png.size() - slash - 1);
        if (uid.find('/') != std::string::npos || type == "Resource" || type == "Assets") return std::nullopt;
        std::string icon = "art/T_Icons_SpareParts/T_Icon_" + type + "_" + uid + ".svg";
        std::error_code ec;
        // An address resolves only when its icon exists; the error_code form turns a file system
        // failure into "not found" instead of an exception.
        if (!std::filesystem::is_regular_file(Engine::Assets::PathOf(icon), ec)) return std::nullopt;
        return Engine::Sprites::Resolved{std::move(icon), {}};
    });
    Plumora::LocaleText::AddLabelKind<Engine::Text>([](Engine::Text& t) { return t.text; },
                                                    [](Engine::Text& t, const std::string& s) { t.text = s; });
}

}  // namespace Kordan::Content
