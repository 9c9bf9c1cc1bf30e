/*
 * Loads the configuration template across frames and answers car tints from it. A failed load is
 * only logged, and the routine still ends normally.
 */
#include "core/Configs.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Kordan {

Engine::Routine Configs::Load() {
    if (Exist()) {
        Engine::Log::Info("Config object is already exist!", I());
        co_return;
    }
    auto request = Engine::Assets::LoadTemplate(AssetAddressPath);
    while (!request.IsDone()) co_await Engine::NextFrame();
    // A template whose data cannot be built counts as a failed load.
    if (!request.Succeeded() || !request.Result()->Instantiate()) Engine::Log::Error("Unable to load Confgis!");
    request.Release();
}

Engine::Color Configs::GetColor(bool bPlayer) {
    if (!Exist()) return Engine::Color::Yellow();
    return bPlayer ? I()->PlayerColor : I()->EnemyColor;
}

}  // namespace Kordan
