/*
 * Routes object requests either to the pool or to plain engine calls, depending on whether the
 * object carries a PoolObject. CustomDestroy makes the stricter choice, as it also wants a pool
 * number and a tag before it calls PoolDestroy.
 */
#include "services/PoolExtensionMethods.h"

#include <fmt/format.h>

#include "services/PoolObject.h"
#include "services/TheObjectPool.h"

namespace Plumora {
namespace {
bool Missing(const Engine::GameObject* go) { return !go || go->IsDestroyed(); }
}  // namespace

Engine::GameObject* PoolExtensionMethods::PoolInstantiate(Engine::GameObject*, const std::string& PoolTag,
                                                          Engine::Vec2 Position, float Rotation) {
    return TheObjectPool::Get(PoolTag, Position, Rotation, true);
}

void PoolExtensionMethods::PoolSetActive(Engine::GameObject* GO, bool bActive) {
    if (Missing(GO)) {
        Engine::Log::Error("[ERROR] Custom Destroy on Destroed Game Object");
        return;
    }
    // The pool switches the copy in the in-use slot of this number, so one that waits in the queue
    // stays off.
    if (auto* po = GO->GetComponent<PoolObject>()) {
        TheObjectPool::SetActive(po->PoolTag, po, bActive);
        return;
    }
    GO->SetActive(bActive);
}

void PoolExtensionMethods::PoolDestroy(Engine::GameObject* GO) {
    if (Missing(GO)) {
        // The missing object has no text of its own.
        Engine::Log::Error(fmt::format("[ERROR] Custom Destroy on Destroed Game Object {}", ""));
        return;
    }
    // The marker alone decides here: a marked object whose tag names no pool is reported as an
    // error and stays alive.
    if (auto* po = GO->GetComponent<PoolObject>()) {
        TheObjectPool::PutBack(po);
        return;
    }
    Engine::GameObject::Destroy(GO);
}

void PoolExtensionMethods::ADestroy(Engine::GameObject* GO) {
    // Instances made by address hold nothing the loader must release here; destroying is all.
    if (!Missing(GO)) Engine::GameObject::Destroy(GO);
}

void ExtensionMethods::CustomDestroy(Engine::GameObject* GO) {
    if (Missing(GO)) return;
    auto* marker = GO->GetComponent<PoolObject>();
    // A marked object that no pool has taken still has number -1; PoolDestroy would leave it in
    // the scene, so it is destroyed instead.
    if (marker && marker->PoolID >= 0 && !marker->PoolTag.empty())
        PoolExtensionMethods::PoolDestroy(GO);
    else
        PoolExtensionMethods::ADestroy(GO);
}

}  // namespace Plumora
