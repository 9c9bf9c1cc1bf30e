#include "core/ExtensionMethods.h"

namespace Plumora::ExtensionMethods {

Engine::GameObject* FindTransform(Engine::GameObject* t, std::string_view Name) {
    if (!t || Name.empty()) return nullptr;
    if (t->Name() == Name) return t;
    for (auto* child : t->Children())
        if (auto* found = FindTransform(child, Name)) return found;
    return nullptr;
}

}  // namespace Plumora::ExtensionMethods
