/*
 * Runs a component's main voice and its list of one-shots. Starting a voice asks the mixer for a
 * channel and records the id that comes back; without a channel the voice is kept as a silent one,
 * timed by its clip's length. Finished one-shots stay in the list until the next one-shot starts
 * or the component is disabled.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
// A template because Voice is a private type that this free function cannot name; deduction spares
// it the name.
template <class V>
Mixer::VoiceId IdOf(const V& v) {
    return {v.channel, v.ticket, v.generation};
}
}  // namespace

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    // Each voice keeps its own scale, so a source at 0.5 plays a one-shot of scale 0.5 at 0.25.
    if (mainPlaying_) Mixer::SetVolume(IdOf(main_), volume_ * main_.scale);
    for (auto& o : oneShots_) Mixer::SetVolume(IdOf(o), volume_ * o.scale);
}

bool AudioSource::StartVoice(Voice& v, const AudioClipRef& c, float scale, bool looping) {
    v = Voice{};
    if (!c) return false;
    v.clip = c;
    v.scale = scale;
    v.looping = looping;
    v.endsAt = Time::RealTime() + c->Length();
    if (auto id = Mixer::Start(*c, looping, volume_ * scale); id.channel >= 0) {
        v.channel = id.channel;
        v.ticket = id.ticket;
        v.generation = id.generation;
    }
    // True without a channel too, also when every channel was busy: the voice then runs silently
    // until endsAt.
    return true;
}

bool AudioSource::VoiceAlive(const Voice& v) const {
    if (!v.clip) return false;
    if (v.channel >= 0) return Mixer::Alive(IdOf(v));
    // Silent: a voice lasts as long as its clip would; a loop until stopped.
    return v.looping || Time::RealTime() < v.endsAt;
}

void AudioSource::StopVoice(Voice& v) {
    if (v.channel >= 0) Mixer::Stop(IdOf(v));
    v = Voice{};
}

void AudioSource::Play() {
    if (mainPlaying_) StopVoice(main_);
    mainPlaying_ = IsActiveAndEnabled() && StartVoice(main_, clip, 1, loop);
}

void AudioSource::Stop() {
    StopVoice(main_);
    mainPlaying_ = false;
}

bool AudioSource::IsPlaying() const { return mainPlaying_ && VoiceAlive(main_); }

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    Prune();
    Voice v;
    // A scale above 1 can lift a quiet source (0.5 * 1.5 gives 0.75); the mixer clamps the product
    // at 1.
    if (StartVoice(v, oneShot, std::max(0.0f, volumeScale), false)) oneShots_.push_back(std::move(v));
}

int AudioSource::ActiveVoices() const {
    int n = IsPlaying() ? 1 : 0;
    for (auto& o : oneShots_)
        if (VoiceAlive(o)) ++n;
    return n;
}

void AudioSource::Prune() {
    std::erase_if(oneShots_, [this](const Voice& v) { return !VoiceAlive(v); });
}

void AudioSource::OnDisable() {
    Stop();
    for (auto& o : oneShots_) StopVoice(o);
    oneShots_.clear();
}

void AudioSource::OnDestroy() { OnDisable(); }

}  // namespace Engine
