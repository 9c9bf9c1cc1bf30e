/*
 * Keeps the single SDL_mixer output and the voices that play on it, with the device and the mixer
 * functions sharing one state. Starting a voice opens the device on demand, fetches the clip's
 * chunk, picks a free channel and stamps it with a fresh ticket. Later calls act on a voice only
 * while its ticket and device generation still match. Closing halts playback and releases the
 * tracked clips' device copies before the mixer goes away.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
struct DeviceState {
    bool open = false;
    bool enabled = true;
    // Set by a failed open so that later plays return at once instead of retrying and logging
    // again; SetEnabled(true) clears it.
    bool failed = false;
    bool paused = false;
    std::string error;
    int generation = 0;
    // Ticket of the latest play on each channel. nextTicket is incremented before use, so 0 marks
    // a channel not played since the device opened.
    std::array<std::uint64_t, AudioDevice::Channels> tickets{};
    std::uint64_t nextTicket = 0;
    std::vector<AudioClip*> clips;
};
// Never freed: clips held by long-lived objects may still untrack themselves at exit.
DeviceState& S() {
    static auto* s = new DeviceState;
    return *s;
}
// Rounds to SDL_mixer's scale of 0 to 128: 0.5 gives 64, and 1.5 is clamped to 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

bool AudioDevice::Open() {
    auto& s = S();
    if (s.open) return true;
    if (!s.enabled || s.failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s.error = SDL_GetError();
    } else if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        s.error = Mix_GetError();
        // SDL counts initialisations of a subsystem, so this path must undo the one made above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        Mix_AllocateChannels(Channels);
        s.tickets.fill(0);
        s.open = true;
        s.error.clear();
        ++s.generation;
        if (s.paused) Mix_Pause(-1);
        return true;
    }
    s.failed = true;
    Log::Warning("No audio device, sounds are silent: " + s.error);
    return false;
}

void AudioDevice::Close() {
    auto& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    // Chunks must go while the mixer still knows its channels.
    auto clips = s.clips;
    // Walks a copy, so the loop stays valid even if a release changes the tracked list.
    for (auto* c : clips) c->ReleaseDeviceChunk();
    s.clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool AudioDevice::IsOpen() { return S().open; }

void AudioDevice::SetEnabled(bool enabled) {
    auto& s = S();
    s.enabled = enabled;
    if (enabled)
        s.failed = false;  // a later use tries again
    else
        Close();
}
bool AudioDevice::Enabled() { return S().enabled; }
const std::string& AudioDevice::LastError() { return S().error; }

void AudioDevice::Pause(bool paused) {
    auto& s = S();
    s.paused = paused;
    if (!s.open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

int AudioDevice::Generation() { return S().generation; }

namespace Mixer {

VoiceId Start(AudioClip& clip, bool looping, float volume) {
    VoiceId v;
    if (!AudioDevice::Open()) return v;
    auto* chunk = static_cast<Mix_Chunk*>(clip.DeviceChunk());
    if (!chunk) return v;
    auto& s = S();
    // The free channel is picked here so its volume is set before the first samples mix.
    int ch = -1;
    for (int i = 0; i < AudioDevice::Channels && ch < 0; ++i)
        if (!Mix_Playing(i)) ch = i;
    if (ch < 0) return v;  // every voice busy: this one is dropped
    Mix_Volume(ch, MixVolume(volume));
    // The loop count is the number of repeats: -1 repeats until halted, 0 plays the chunk once.
    if (Mix_PlayChannel(ch, chunk, looping ? -1 : 0) != ch) return v;
    v.channel = ch;
    v.ticket = ++s.nextTicket;
    v.generation = s.generation;
    s.tickets[static_cast<std::size_t>(ch)] = v.ticket;
    return v;
}

bool Alive(const VoiceId& v) {
    auto& s = S();
    if (!s.open || v.channel < 0 || v.generation != s.generation) return false;
    // A later play on the channel left a newer ticket, so the old voice reads as ended and cannot
    // stop or change the new sound.
    if (s.tickets[static_cast<std::size_t>(v.channel)] != v.ticket) return false;
    return Mix_Playing(v.channel) != 0;
}

void Stop(const VoiceId& v) {
    if (Alive(v)) Mix_HaltChannel(v.channel);
}

void SetVolume(const VoiceId& v, float volume) {
    if (Alive(v)) Mix_Volume(v.channel, MixVolume(volume));
}

void TrackClip(AudioClip* clip) {
    auto& c = S().clips;
    if (std::find(c.begin(), c.end(), clip) == c.end()) c.push_back(clip);
}
void UntrackClip(AudioClip* clip) { std::erase(S().clips, clip); }

}  // namespace Mixer
}  // namespace Engine
