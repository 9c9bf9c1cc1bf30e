/*
 * Marks a pooled copy, stamps the time it was enabled and returns it when its lifetime runs out.
 */
#include "services/PoolObject.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "services/PoolExtensionMethods.h"

namespace Plumora {

void PoolObject::Init(std::string TagToSet, std::int32_t IDToSet) {
    PoolTag = std::move(TagToSet);
    PoolID = IDToSet;
}

std::string PoolObject::ToString() const { return fmt::format("{} {} Time: {}", PoolTag, PoolID, ActivationTime); }

void PoolObject::OnEnable() { ActivationTime = static_cast<float>(Engine::Time::TimeSinceLevelLoad()); }

void PoolObject::Update() {
    if (Lifetime <= 0) return;
    Timer += Engine::Time::DeltaTime();
    if (Timer >= Lifetime) {
        // PoolDestroy hands a marked object to the pool without destroying it, so Timer can still
        // be reset afterwards.
        PoolExtensionMethods::PoolDestroy(gameObject());
        Timer = 0;
    }
}

}  // namespace Plumora
