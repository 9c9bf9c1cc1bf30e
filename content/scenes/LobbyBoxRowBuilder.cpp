/*
 * Lays out the lobby's loot box row as a centred strip of equal, clickable slots, each with an
 * icon and two labels that start out empty.
 */
#include "content/scenes/LobbyBoxRowBuilder.h"

#include <fmt/format.h>

#include "content/ui/UIBuild.h"
#include "engine/ui/UI.h"

namespace Kordan::Content {
using namespace UIBuild;
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

namespace {
const Color SlotColour{0.11f, 0.14f, 0.2f, 1};
}  // namespace

LobbyBoxRow* BuildLobbyBoxRow(GameObject* parent, int Count, Vec2 pos) {
    constexpr float W = 320, H = 250, Gap = 30;
    // Count slots with a gap between neighbours: 4 slots give 4 * 320 + 3 * 30 = 1370. Count must
    // be at least 1.
    GameObject* rowGo = Placed("LootBoxRow", parent, {0.5f, 0.5f}, pos, {Count * W + (Count - 1) * Gap, H});
    auto* row = rowGo->AddComponent<LobbyBoxRow>();
    for (int i = 0; i < Count; ++i) {
        // Slot centres lie evenly about the middle: for 4 slots, -525, -175, 175 and 525. The
        // float 2.f keeps the half step an even Count needs.
        const float x = (i - (Count - 1) / 2.f) * (W + Gap);
        const std::string name = fmt::format("BoxSlot{}", i);
        GameObject* g = Placed(name.c_str(), rowGo, {0.5f, 0.5f}, {x, 0}, {W, H});
        auto* bg = Fill(g, SlotColour, true);
        auto* slot = g->AddComponent<LobbyBoxSlot>();
        slot->BoxSlotIndex = i;
        auto* button = g->AddComponent<Engine::Button>();
        button->targetGraphic = bg;
        button->onClick.Add(slot, &LobbyBoxSlot::OnClick);
        slot->MyButton = button;
        auto* icon = Placed("BoxIcon", g, {0.5f, 0.5f}, {0, 2}, {230, 150})->AddComponent<Engine::Image>();
        // Lets taps on the picture through to the background, the button's target.
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        slot->BoxIcon = icon;
        slot->TitleLabel = Label(g, "Title", "", 27, Color::White(), {0, 97}, {W - 10, 44});
        slot->StatusLabel = Label(g, "Status", "", 28, Color::White(), {0, -94}, {W - 10, 44});
        // Added in loop order, so a slot's place in Slots equals its BoxSlotIndex.
        row->Slots.emplace_back(slot);
    }
    return row;
}

}  // namespace Kordan::Content
