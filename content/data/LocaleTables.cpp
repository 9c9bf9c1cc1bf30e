/*
 * Registers a loader that turns a language table's address into the text of its file, so Locale_en
 * is read from locale/Locale_en.json.
 */
#include "content/data/LocaleTables.h"

#include "core/Locale.h"
#include "engine/core/Assets.h"

namespace Kordan::Content {

void RegisterLocaleTables() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::Assets::RegisterLoader<Plumora::TextResource>(
        [](const std::string& address, std::string& error) -> std::shared_ptr<Plumora::TextResource> {
            // Returning null with error untouched declines an address without the prefix; a table
            // whose file is missing sets error as well.
            if (address.rfind(Plumora::Locale::TablePrefix, 0) != 0) return nullptr;
            std::string file = std::string(LocaleFolder) + "/" + address + ".json";
            auto text = Engine::Assets::ReadText(file);
            if (!text) {
                error = "No language table " + file;
                return nullptr;
            }
            return std::make_shared<Plumora::TextResource>(Plumora::TextResource{std::move(*text)});
        });
}

}  // namespace Kordan::Content
