// The template addresses of the game and the files behind them: an address
// "Assets/_Kordan/Prefabs/<path>.prefab" is the file "templates/<path>.json" under the asset
// root (so a part template "Assets/_Kordan/Prefabs/Combat/SpareParts/SparePart_WHEEL_X.prefab"
// is "templates/Combat/SpareParts/SparePart_WHEEL_X.json"). An address without a file is no
// template, so exact registrations and other resolvers keep working beside it.
#pragma once
#include <string>

namespace Kordan::Content {

// The file behind a template address, or empty for an address of another form.
std::string TemplateFileFor(const std::string& address);
// Registers the component types templates may use and the address resolver. Once per run.
void RegisterTemplates();

}  // namespace Kordan::Content
