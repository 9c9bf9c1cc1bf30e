// engine/render/: drawing. Pictures by address (Sprite, Sprites), materials with the car
// tint (Material), the orthographic Camera and its rig (VirtualCamera, TargetGroup,
// CameraNoise, CameraBrain), world renderers (SpriteRenderer, LineRenderer,
// ParticleSystem), text (Fonts) and the render target with whole-frame drawing and
// screenshots (Screen). Painter is the primitive layer the renderers and the UI draw with.
#pragma once
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Painter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
