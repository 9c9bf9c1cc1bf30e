// PoolObject: the marker every pooled template carries. It names the copy's pool and its
// index there, remembers when the copy was last enabled and, with a positive Lifetime,
// sends the copy back to its pool after it has been active that long.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace Plumora {

class PoolObject : public Engine::Component {
public:
    std::string PoolTag;
    std::int32_t PoolID = -1;  // -1 until a pool takes the copy
    float ActivationTime = 0;  // time since the scene was loaded, when last enabled
    float Lifetime = -1;       // seconds; 0 or less = no limit
    float Timer = 0;           // active time counted towards Lifetime

    void Init(std::string TagToSet, std::int32_t IDToSet);
    // "{PoolTag} {PoolID} Time: {ActivationTime}"
    std::string ToString() const;

    void OnEnable() override;
    void Update() override;
};

}  // namespace Plumora
