// engine/anim/: code-made animations. AnimationCurve (keyed values, also usable as a tween
// easing), AnimationClip (tracks over time) and Animator (states and named triggers).
#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
