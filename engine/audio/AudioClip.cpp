#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
// Clips stay for the run: a scene load must not decode the same sounds again.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static auto* c = new std::map<std::string, std::shared_ptr<AudioClip>>;
    return *c;
}
int BytesPerSample(std::uint16_t format) { return SDL_AUDIO_BITSIZE(format) / 8; }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& relativePath) {
    // By the file itself: tests move the asset root.
    std::string path = Assets::PathOf(relativePath);
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;

    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Unable to load sound " + relativePath + ": no such file");
        return nullptr;
    }
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
        Log::Error("Unable to load sound " + relativePath + ": not a readable WAV file");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::filesystem::path(relativePath).stem().string();
    clip->frequency_ = spec.freq;
    clip->channels_ = spec.channels;
    clip->format_ = spec.format;
    // With sound off nothing will play it: only its length is kept, and the samples are
    // decoded again should a device open later.
    if (AudioDevice::Enabled()) clip->pcm_.assign(buf, buf + len);
    clip->path_ = path;
    SDL_FreeWAV(buf);
    int frameBytes = BytesPerSample(spec.format) * std::max<int>(1, spec.channels);
    if (spec.freq > 0 && frameBytes > 0)
        clip->length_ = static_cast<float>(static_cast<double>(len / static_cast<Uint32>(frameBytes)) / spec.freq);
    cache[path] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<float>& mono, int rate) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->frequency_ = std::max(1, rate);
    clip->channels_ = 1;
    clip->format_ = AUDIO_S16SYS;
    clip->pcm_.resize(mono.size() * sizeof(std::int16_t));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        auto s = static_cast<std::int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
        std::memcpy(&clip->pcm_[i * sizeof s], &s, sizeof s);
    }
    clip->length_ = static_cast<float>(static_cast<double>(mono.size()) / clip->frequency_);
    return clip;
}

AudioClip::~AudioClip() { ReleaseDeviceChunk(); }

void* AudioClip::DeviceChunk() {
    if (!AudioDevice::IsOpen()) return nullptr;
    if (pcm_.empty() && !path_.empty()) {
        SDL_AudioSpec spec{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (SDL_LoadWAV(path_.c_str(), &spec, &buf, &len)) {
            pcm_.assign(buf, buf + len);
            SDL_FreeWAV(buf);
        }
    }
    if (pcm_.empty()) return nullptr;
    if (chunk_ && deviceGeneration_ == AudioDevice::Generation()) return chunk_;
    ReleaseDeviceChunk();

    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return nullptr;
    SDL_AudioCVT cvt;
    int needed = SDL_BuildAudioCVT(&cvt, format_, static_cast<Uint8>(channels_), frequency_, format,
                                   static_cast<Uint8>(channels), freq);
    if (needed < 0) {
        Log::Error("Unable to convert sound " + name_ + ": " + SDL_GetError());
        return nullptr;
    }
    if (needed == 0) {
        devicePcm_ = pcm_;
    } else {
        cvt.len = static_cast<int>(pcm_.size());
        devicePcm_.assign(pcm_.size() * static_cast<std::size_t>(cvt.len_mult), 0);
        std::memcpy(devicePcm_.data(), pcm_.data(), pcm_.size());
        cvt.buf = devicePcm_.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Error("Unable to convert sound " + name_ + ": " + SDL_GetError());
            devicePcm_.clear();
            return nullptr;
        }
        devicePcm_.resize(static_cast<std::size_t>(cvt.len_cvt));
        devicePcm_.shrink_to_fit();  // the conversion's working room goes
    }
    // The device's copy is what plays; a clip read from a file can read it again.
    if (!path_.empty()) std::vector<std::uint8_t>().swap(pcm_);
    chunk_ = Mix_QuickLoad_RAW(devicePcm_.data(), static_cast<Uint32>(devicePcm_.size()));
    if (!chunk_) return nullptr;
    deviceGeneration_ = AudioDevice::Generation();
    Mixer::TrackClip(this);
    return chunk_;
}

void AudioClip::ReleaseDeviceChunk() {
    if (!chunk_) return;
    // Freeing a chunk halts the channels still playing it.
    if (AudioDevice::IsOpen() && deviceGeneration_ == AudioDevice::Generation())
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
    chunk_ = nullptr;
    devicePcm_.clear();
    devicePcm_.shrink_to_fit();
    Mixer::UntrackClip(this);
}

}  // namespace Engine
