// vehicle/: the physical car of a combat.
//   Car                      assembly from a car record, driving, colour, pause, explosion
//   SparePartBase            the life every part shares; its kinds: SparePartWheel,
//                            SparePartForce, SparePartEngine, SparePartCharacter (the pilot),
//                            SparePartMetalSpring, SparePartWeapon (melee),
//                            SparePartWeapon_Flamethrower, SparePartRangeWeapon (gun)
//   SparePartConnections     the welds of one part to its neighbours
//   Health, Damage, FlashHit hit points, whatever hurts, the flash of a hit
//   SpawnProjectiles, ToggleDamage_Flamethrower   the ticking gun and flamethrower
//   UISparePartBase          a part's health bar;  CarShadow  the car's ground shadow
//   KordanRelativeJoint2D, KordanPendulum, SawHingeJoint, SpringBetweenVisual,
//   IgnoreCollisions2D       components of part templates that move or draw by themselves
//   SelfDeactivate           effects that put themselves out; AlignToVelocity  shots point
//                            where they fly
//   VehicleLayers            which collision layers touch which
// Parts are built from templates by address (content/templates/); pooled projectiles and
// effects come from TheObjectPool.
#pragma once
#include "vehicle/AlignToVelocity.h"
#include "vehicle/Car.h"
#include "vehicle/CarShadow.h"
#include "vehicle/Damage.h"
#include "vehicle/FlashHit.h"
#include "vehicle/Health.h"
#include "vehicle/IgnoreCollisions2D.h"
#include "vehicle/KordanPendulum.h"
#include "vehicle/KordanRelativeJoint2D.h"
#include "vehicle/SawHingeJoint.h"
#include "vehicle/SelfDeactivate.h"
#include "vehicle/SparePartBase.h"
#include "vehicle/SparePartCharacter.h"
#include "vehicle/SparePartConnections.h"
#include "vehicle/SparePartEngine.h"
#include "vehicle/SparePartForce.h"
#include "vehicle/SparePartMetalSpring.h"
#include "vehicle/SparePartRangeWeapon.h"
#include "vehicle/SparePartWeapon.h"
#include "vehicle/SparePartWeapon_Flamethrower.h"
#include "vehicle/SparePartWheel.h"
#include "vehicle/SpawnProjectiles.h"
#include "vehicle/SpringBetweenVisual.h"
#include "vehicle/ToggleDamage_Flamethrower.h"
#include "vehicle/UISparePartBase.h"
#include "vehicle/VehicleConstants.h"
#include "vehicle/VehicleLayers.h"
