/*
 * Maps template addresses to files and hooks that mapping into the engine's assets, so that asking
 * for an address whose file exists yields a factory that runs TemplateBuilder.
 */
#include "content/templates/Templates.h"

#include <filesystem>

#include "content/templates/ComponentTypes.h"
#include "content/templates/TemplateBuilder.h"
#include "engine/core/Assets.h"

namespace Kordan::Content {

namespace {
constexpr std::string_view AddressPrefix = "Assets/_Kordan/Prefabs/";
constexpr std::string_view AddressSuffix = ".prefab";
}  // namespace

std::string TemplateFileFor(const std::string& address) {
    std::string_view a = address;
    // The <= also refuses a bare prefix plus suffix, whose path would be empty.
    if (a.size() <= AddressPrefix.size() + AddressSuffix.size() || !a.starts_with(AddressPrefix) ||
        !a.ends_with(AddressSuffix))
        return {};
    a.remove_prefix(AddressPrefix.size());
    a.remove_suffix(AddressSuffix.size());
    return "templates/" + std::string(a) + ".json";
}

void RegisterTemplates() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterComponentTypes();
    Engine::Assets::AddTemplateResolver([](const std::string& address) -> Engine::Template::Factory {
        std::string file = TemplateFileFor(address);
        std::error_code ec;
        // The error_code overload answers false on a file system error instead of throwing.
        if (file.empty() || !std::filesystem::is_regular_file(Engine::Assets::PathOf(file), ec)) return nullptr;
        return [file](Engine::GameObject* parent) { return TemplateBuilder::Build(file, parent); };
    });
}

}  // namespace Kordan::Content
