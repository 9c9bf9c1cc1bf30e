// engine/: the platform layer of Kordan (namespace Engine). It knows nothing of the game.
//   core/      scene objects and components, Ref, events, routines, time, clocks, random,
//              scenes, logging, the preference store, JSON conventions, assets by address
//   physics/   2D rigid bodies, colliders, joints and callbacks on Box2D
//   platform/  the main loop: a window through SDL2, or headless; pointer and key input; the
//              device's services behind Platform (links, haptics, local notifications, rewarded
//              videos, store review, language, background and foreground)
//   render/    pictures by address, cameras and their rig, sprites, lines, particles, text,
//              the window or off-screen target and screenshots (render/Render.h)
//   ui/        canvases, rect transforms, images, texts, buttons, sliders, scroll views,
//              groups, masks, layout, the pointer event system (ui/UI.h)
//   tween/     tweens, easing by name, sequences (tween/Tween.h)
//   anim/      animation curves, clips and animators with named triggers (anim/Anim.h)
// Game code speaks to these types and never includes SDL or Box2D itself.
#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Base64.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
