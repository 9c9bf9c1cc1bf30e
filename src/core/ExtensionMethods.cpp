#include "core/ExtensionMethods.h"

#include "services/PoolExtensionMethods.h"
#include "services/PoolObject.h"

namespace Plumora::ExtensionMethods {

void CustomDestroy(Engine::GameObject* GO) {
    if (!GO || GO->IsDestroyed()) return;
    auto* marker = GO->GetComponent<PoolObject>();
    if (marker && marker->PoolID >= 0 && !marker->PoolTag.empty())
        PoolExtensionMethods::PoolDestroy(GO);
    else
        PoolExtensionMethods::ADestroy(GO);
}

Engine::GameObject* FindTransform(Engine::GameObject* t, std::string_view Name) {
    if (!t || Name.empty()) return nullptr;
    if (t->Name() == Name) return t;
    for (auto* child : t->Children())
        if (auto* found = FindTransform(child, Name)) return found;
    return nullptr;
}

}  // namespace Plumora::ExtensionMethods
