/*
 * Keeps the one installed host beside a reference to its owner, and each read drops the host once
 * that owner is gone.
 */
#include "combat/ICombatHost.h"

namespace Kordan {
namespace {
ICombatHost* installed = nullptr;
Engine::Ref<Engine::Component> owner;
}  // namespace

ICombatHost* ICombatHost::Get() {
    if (!owner) installed = nullptr;
    return installed;
}

void ICombatHost::Install(ICombatHost* Host, Engine::Component* Owner) {
    installed = Host && Owner ? Host : nullptr;
    owner = Engine::Ref<Engine::Component>(installed ? Owner : nullptr);
}

}  // namespace Kordan
