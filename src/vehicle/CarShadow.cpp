/*
 * Stretches the shadow to the car's width, then copies the pilot's x every frame and switches its
 * object off once the pilot is gone; before BeginPlay supplies a car, Update does nothing.
 */
#include "vehicle/CarShadow.h"

#include "engine/render/SpriteRenderer.h"
#include "vehicle/Car.h"

namespace Kordan {

void CarShadow::BeginPlay(Car* MyCarToSet, float XSize) {
    MyCar = MyCarToSet;
    auto s = gameObject()->Local().scale;
    gameObject()->SetLocalScale({XSize, s.y});
}

void CarShadow::Update() {
    auto* car = MyCar.Get();
    if (!car) return;
    auto* pilot = car->PILOT_TRANSFORM.Get();
    if (!pilot || pilot->IsDestroyed()) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetPosition({pilot->Position().x, YPos});
}

}  // namespace Kordan
