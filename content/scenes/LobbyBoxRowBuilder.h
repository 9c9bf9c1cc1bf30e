// The lobby's loot box row, laid out: one slot widget per slot of the player's row.
#pragma once
#include "engine/core/Math.h"
#include "lootbox/LobbyBoxRow.h"

namespace Engine {
class GameObject;
}

namespace Kordan::Content {
// Builds the row of Count slot widgets ("BoxSlot0", "BoxSlot1", ...) centred at pos.
LobbyBoxRow* BuildLobbyBoxRow(Engine::GameObject* parent, int Count, Engine::Vec2 pos);
}  // namespace Kordan::Content
