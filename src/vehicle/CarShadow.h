// CarShadow: the car's ground shadow, in the car template. It spans the car's grid width
// and follows the pilot along a fixed height; it goes when the pilot goes.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Object.h"

namespace Kordan {

class Car;

class CarShadow : public Engine::Component {
public:
    Engine::Ref<Engine::SpriteRenderer> ShadowSprite;
    // World height the shadow lies at.
    float YPos = 0;
    Engine::Ref<Car> MyCar;

    // Remembers the car; local scale X becomes XSize (one unit per grid column).
    void BeginPlay(Car* MyCarToSet, float XSize);
    void Update() override;
};

}  // namespace Kordan
