// Templates and a pool manager for pool tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "services/TheObjectPool.h"
#include "support/EngineFixture.h"

namespace PoolTest {

// Counts the calls a pooled copy gets.
struct Probe : Engine::Component, Plumora::TheObjectPool::IPoolObject {
    // begins and ends follow a copy's hand-outs and returns: after a hand-out, a return and a
    // second hand-out they read 2 and 1.
    int awakes = 0, begins = 0, ends = 0;
    void Awake() override { ++awakes; }
    void PoolBeginPlay() override { ++begins; }
    void PoolEndPlay() override { ++ends; }
};

inline std::shared_ptr<Engine::Template> Prefab(const std::string& address, bool poolable = true, float lifetime = -1) {
    return std::make_shared<Engine::Template>(address, [poolable, lifetime](Engine::GameObject* parent) {
        // The pool renames its copies after the template's address, so a test that reads "VFX_Hit"
        // instead of "Built" proves the renaming.
        Engine::GameObject* g = Engine::GameObject::Create("Built", parent);
        if (poolable) g->AddComponent<Plumora::PoolObject>()->Lifetime = lifetime;
        g->AddComponent<Probe>();
        return g;
    });
}

class PoolFixture : public TestSupport::EngineFixture {
protected:
    using Pool = Plumora::TheObjectPool::Pool;
    using Policy = Plumora::TheObjectPool::ResizePolicy;
    Plumora::TheObjectPool* MakePool(std::vector<Pool> pools) {
        Engine::GameObject* g = Engine::GameObject::Create("TheObjectPool");
        // Switched off so that adding the manager does not wake it while Pools is still empty;
        // SetActive(true) then runs set-up with the records in place.
        g->SetActive(false);
        auto* p = g->AddComponent<Plumora::TheObjectPool>();
        p->Pools = std::move(pools);
        g->SetActive(true);
        return p;
    }
    static Plumora::PoolObject* PO(Engine::GameObject* g) {
        return g ? g->GetComponent<Plumora::PoolObject>() : nullptr;
    }
};

}  // namespace PoolTest
