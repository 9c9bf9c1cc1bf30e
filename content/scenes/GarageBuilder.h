// The garage screen laid out: the drop grid over the garage background, the inventory list
// on the right, the arrows round the grid, the clear and close buttons, the drag hint, and
// the templates the screen makes its pictures, cells, entries and pop-ups from.
#pragma once
#include "engine/Engine.h"
#include "garage/UIConstructor.h"

namespace Kordan::Content {
// Addresses of the garage's templates.
inline constexpr const char* SureClearPanelAddress = "Assets/_Kordan/Prefabs/UI/UISureClearPanel.prefab";
inline constexpr const char* InfoPopUpAddress = "Assets/_Kordan/Prefabs/UI/UIInfoPopUp.prefab";

void RegisterGarageTemplates();
// The object pool of the garage's part pictures and disconnection marks.
void CreateGaragePool();
// The garage screen under parent (filling it), closed.
UIConstructor* BuildGarage(Engine::GameObject* parent);
}  // namespace Kordan::Content
