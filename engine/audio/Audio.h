// engine/audio/: sound output through SDL2_mixer.
//   AudioDevice  the output; opens on first use, plays into nothing when none is available
//   AudioClip    a decoded WAV with its name and length
//   AudioSource  a component that plays a clip (looping or not) and overlapping one-shots
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
