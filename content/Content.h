// content/: the game's assets made in code — the scene builders, template factories and data
// loaders — over the files in assets/. RegisterAll wires every address and scene once.
#pragma once
#include <string>

namespace Kordan::Content {

// Registers the scenes ("Loading", "Lobby", "Combat"), templates and asset loaders.
void RegisterAll();
}  // namespace Kordan::Content
