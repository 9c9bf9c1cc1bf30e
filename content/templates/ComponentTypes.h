// The component types a template file may name, with their fields: the engine's (bodies,
// colliders, joints, forces, sprites, lines, particles, animators, UI) and the game's (the
// car, its parts and everything they carry).
#pragma once

namespace Kordan::Content {

void RegisterComponentTypes();

}  // namespace Kordan::Content
