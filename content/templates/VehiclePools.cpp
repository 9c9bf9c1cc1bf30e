/*
 * Describes the stock of pooled effects and projectiles and sets up the pool object that holds
 * them. CreateVehiclePool registers the templates, fills the pool from VehiclePools and then wakes
 * it.
 */
#include "content/templates/VehiclePools.h"

#include "content/templates/TemplateBuilder.h"
#include "content/templates/Templates.h"

namespace Kordan::Content {
using Pool = Plumora::TheObjectPool::Pool;

// The order matters: VehiclePools pairs these addresses with its specs by index, so an address
// added here needs a spec at the same place.
const std::vector<std::string>& VehiclePoolAddresses() {
    static const std::vector<std::string> a{
        "Assets/_Kordan/Prefabs/Combat/FX/VFX_Hit.prefab",
        "Assets/_Kordan/Prefabs/Combat/FX/VFX_PartDestroyed.prefab",
        "Assets/_Kordan/Prefabs/Combat/FX/VFX_Spark.prefab",
        "Assets/_Kordan/Prefabs/Combat/FX/Projectile_Bullet.prefab",
        "Assets/_Kordan/Prefabs/Combat/FX/Projectile_BulletHeavy.prefab",
    };
    return a;
}

std::vector<Pool> VehiclePools() {
    // Copies in stock, and what a dry pool does: effects recycle the oldest, shots grow.
    struct Spec {
        int size;
        Pool::ResizePolicy policy;
    };
    const Spec specs[] = {{24, Pool::ResizePolicy::REUSE},
                          {12, Pool::ResizePolicy::REUSE},
                          {16, Pool::ResizePolicy::REUSE},
                          {24, Pool::ResizePolicy::GROW},
                          {12, Pool::ResizePolicy::GROW}};
    std::vector<Pool> pools;
    const auto& addresses = VehiclePoolAddresses();
    // Index 3, for example, pairs Projectile_Bullet with 24 copies and GROW.
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        std::string file = TemplateFileFor(addresses[i]);
        auto t = std::make_shared<Engine::Template>(
            addresses[i], [file](Engine::GameObject* parent) { return TemplateBuilder::Build(file, parent); });
        Pool p;
        p.Tag = Plumora::TheObjectPool::TemplateName(*t);
        p.Prefabs = {t};
        p.Size = specs[i].size;
        p.Resize = specs[i].policy;
        pools.push_back(std::move(p));
    }
    return pools;
}

Plumora::TheObjectPool* CreateVehiclePool() {
    // A null answer means that a pool already exists, not that something failed.
    if (Plumora::TheObjectPool::Exist()) return nullptr;
    RegisterTemplates();
    auto* go = Engine::GameObject::Create("TheObjectPool");
    // Kept inactive while Pools is filled, so the component does not wake with an empty list.
    go->SetActive(false);
    auto* pool = go->AddComponent<Plumora::TheObjectPool>();
    pool->Pools = VehiclePools();
    go->SetActive(true);
    return pool;
}

}  // namespace Kordan::Content
