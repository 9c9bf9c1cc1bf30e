// Engine-internal: voices on the mixer's channels. A voice is a channel plus the ticket of
// the play that started it, so a channel reused by a later play is never touched by the
// voice that had it before. Used by AudioSource only.
#pragma once
#include <cstdint>

namespace Engine {
class AudioClip;
namespace Mixer {

struct VoiceId {
    int channel = -1;
    std::uint64_t ticket = 0;
    int generation = 0;
};

// Starts clip on a free channel; channel -1 when no device is open or no channel is free.
VoiceId Start(AudioClip& clip, bool looping, float volume);
bool Alive(const VoiceId& v);
void Stop(const VoiceId& v);
void SetVolume(const VoiceId& v, float volume);
// Clips with a device copy, so closing the device can release them first.
void TrackClip(AudioClip* clip);
void UntrackClip(AudioClip* clip);

}  // namespace Mixer
}  // namespace Engine
