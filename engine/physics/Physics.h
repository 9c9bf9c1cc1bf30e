// engine/physics/: 2D rigid-body physics for the game, on Box2D, behind the engine's own types.
//   PhysicsSystem     the world of the active scene, stepped every fixed 0.02 s
//   Physics2D         gravity, the layer matrix, ignored pairs, ray and overlap queries
//   Rigidbody2D       a body; ConstantForce2D pushes one every step
//   Collider2D        BoxCollider2D, CircleCollider2D, PolygonCollider2D; triggers
//   Joint2D           FixedJoint2D, WheelJoint2D, HingeJoint2D, RelativeJoint2D
//   Collision2D       what the collision callbacks receive
//   PhysicsDebugDraw  the interface the debug view is drawn through
// One grid cell is one metre. Game code includes these headers and never Box2D's.
#pragma once
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
