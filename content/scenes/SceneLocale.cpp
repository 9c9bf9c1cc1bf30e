#include "content/scenes/Scenes.h"
#include "core/Locale.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/CGame.h"

namespace Kordan::Content {

void StandaloneLocale() {
    if (CGame::Exist() || Plumora::Locale::Get()) return;
    auto* locale = Engine::GameObject::Create("Locale")->AddComponent<Plumora::Locale>();
    locale->OnInitDone.Add(
        [](bool) {
            // Their start found no language yet; starting again now finds their labels.
            for (auto* t : Engine::Runtime::Get().FindAll<Plumora::LocaleText>(true)) t->Start();
        },
        locale);
    locale->Init();
}

}  // namespace Kordan::Content
