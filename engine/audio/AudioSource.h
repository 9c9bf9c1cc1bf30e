// AudioSource: a component that plays clips. Play() sounds its clip (looping when loop is
// set) on its own voice and restarts it when called again; PlayOneShot() starts an extra,
// overlapping voice for each call. The source's volume applies to all of its voices, also
// those already sounding. Disabling or destroying the source silences it.
// Without an open device nothing sounds; IsPlaying still follows the clip's length (a loop
// plays until stopped), so game logic reads the same with and without sound.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace Engine {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;

    float Volume() const { return volume_; }
    // Clamped to [0, 1]; sounding voices follow at once.
    void SetVolume(float v);
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Starts clip once on a new voice at Volume() * volumeScale; nothing for a missing clip.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    // Voices of this source that are sounding now (the main one and one-shots).
    int ActiveVoices() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        int channel = -1;          // mixer channel, -1 without a device
        std::uint64_t ticket = 0;  // the channel's play this voice started
        int generation = 0;        // the device opening it played on
        AudioClipRef clip;
        float scale = 1;
        double endsAt = 0;  // real time; for silent runs
        bool looping = false;
    };
    bool VoiceAlive(const Voice& v) const;
    void StopVoice(Voice& v);
    bool StartVoice(Voice& v, const AudioClipRef& c, float scale, bool looping);
    void Prune();

    float volume_ = 1;
    Voice main_;
    bool mainPlaying_ = false;
    std::vector<Voice> oneShots_;
};

}  // namespace Engine
