/*
 * Loads WAV files as shared clips and prepares them for the mixer when they are to be played. Load
 * fills in rate, channels and length, from the header alone while sound is off and by decoding
 * otherwise, and caches the clip by its resolved path. DeviceChunk then takes the samples in pcm_,
 * converts them to the open device's format in devicePcm_ and wraps that buffer in a mixer chunk.
 * The device's generation number tells whether a chunk belongs to the device now open.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
// Clips stay for the run: a scene load must not decode the same sounds again.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    // The map is never deleted, so the cached clips' destructors, which call into the mixer, do
    // not run while the program's statics are torn down.
    static auto* c = new std::map<std::string, std::shared_ptr<AudioClip>>;
    return *c;
}
int BytesPerSample(std::uint16_t format) { return SDL_AUDIO_BITSIZE(format) / 8; }
long decodedFiles = 0;

// SDL_LoadWAV, counted.
Uint8* DecodeWav(const std::string& path, SDL_AudioSpec& spec, Uint32& len) {
    Uint8* buf = nullptr;
    // Counts attempts, so a file that fails to decode is counted too. A returned buffer belongs to
    // the caller, who frees it with SDL_FreeWAV.
    ++decodedFiles;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return nullptr;
    return buf;
}

// Seconds of len decoded bytes, as the decoded samples are measured.
float LengthOf(Uint32 len, const SDL_AudioSpec& spec) {
    // A frame is one sample for each channel: 16-bit stereo takes 4 bytes, so 176400 bytes at
    // 44100 Hz are 44100 frames, or 1 second. A partial frame at the end is dropped by the integer
    // division.
    int frameBytes = BytesPerSample(spec.format) * std::max<int>(1, spec.channels);
    if (spec.freq <= 0 || frameBytes <= 0) return 0;
    return static_cast<float>(static_cast<double>(len / static_cast<Uint32>(frameBytes)) / spec.freq);
}

std::uint32_t Le32(const unsigned char* p) {
    // Put together byte by byte, so the result depends on neither the host's byte order nor the
    // pointer's alignment.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
}  // namespace

long AudioClip::DecodedFiles() { return decodedFiles; }

// Walks the file's chunks to learn rate, channels and length without decoding samples. Whatever it
// does not fully recognise gives nullopt, and Load then decodes the file, so a new format may be
// left out here but must not be measured wrongly.
std::optional<AudioClip::Header> AudioClip::ReadHeader(const std::string& path) {
    // The decoder's handling of truncated or fact-counted files follows these hints; only
    // their defaults are modelled here.
    if (SDL_GetHint(SDL_HINT_WAVE_TRUNCATION) || SDL_GetHint(SDL_HINT_WAVE_FACT_CHUNK) ||
        SDL_GetHint(SDL_HINT_WAVE_RIFF_CHUNK_SIZE))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff)) return std::nullopt;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return std::nullopt;
    // The RIFF size leaves out its own first 8 bytes: a file of 1044 bytes must say 1036.
    if (static_cast<std::uint64_t>(Le32(riff + 4)) + 8 != fileSize) return std::nullopt;

    unsigned char fmt[20]{};
    bool haveFmt = false;
    std::uint64_t fmtSize = 0;
    std::uint64_t at = 12;
    while (at + 8 <= fileSize) {
        unsigned char head[8];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
        const std::uint64_t size = Le32(head + 4);
        if (at + 8 + size > fileSize) return std::nullopt;  // a cut chunk: the decoder decides
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (haveFmt || size < 16) return std::nullopt;
            // 20 bytes reach as far as the ADPCM samples-per-block field at offset 18; a longer
            // chunk's rest is not needed. A plain 16-byte chunk leaves the tail zero.
            if (!in.read(reinterpret_cast<char*>(fmt), static_cast<std::streamsize>(std::min<std::uint64_t>(size, 20))))
                return std::nullopt;
            haveFmt = true;
            fmtSize = size;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // The data size means nothing without the format, so fmt must come first.
            if (!haveFmt) return std::nullopt;
            const std::uint16_t tag = Le16(fmt), channels = Le16(fmt + 2), blockAlign = Le16(fmt + 12),
                                bits = Le16(fmt + 14);
            const std::uint32_t rate = Le32(fmt + 4);
            // A zero blockAlign or rate would be a divisor below, and a rate above 0x7fffffff does
            // not fit the int in Header.
            if (channels == 0 || rate == 0 || rate > 0x7fffffffu || blockAlign == 0) return std::nullopt;
            std::uint64_t frames = 0;
            if (tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
                blockAlign == channels * bits / 8) {
                frames = size / blockAlign;  // PCM: whole frames
            } else if (tag == 17 && bits == 4 && fmtSize >= 20 && Le16(fmt + 16) >= 2 && blockAlign > 4u * channels) {
                // IMA ADPCM: whole blocks of a fixed sample count; the header's count must be
                // that of a packed block, the one layout decoded as counted.
                const std::uint32_t perBlock = Le16(fmt + 18);
                // Each channel's 4 header bytes hold its first sample, hence the + 1, and each
                // further byte holds two. Mono with blockAlign 256 gives 252 * 2 + 1 = 505, so
                // 2560 data bytes are 10 blocks, or 5050 frames.
                const std::uint32_t packed = (blockAlign - 4u * channels) * 2u / channels + 1u;
                if (perBlock != packed) return std::nullopt;
                frames = (size / blockAlign) * perBlock;
            } else {
                return std::nullopt;
            }
            const double seconds = static_cast<double>(frames) / static_cast<double>(rate);
            return Header{static_cast<int>(rate), channels, static_cast<float>(seconds)};
        }
        // Chunks start at even offsets and the padding byte is not part of size: a chunk of size 5
        // is stepped over by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& relativePath) {
    // By the file itself: tests move the asset root.
    std::string path = Assets::PathOf(relativePath);
    auto& cache = Cache();
    // Only clips that loaded are in the cache, so a missing or unreadable file is tried and logged
    // again on each call.
    if (auto it = cache.find(path); it != cache.end()) return it->second;

    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Unable to load sound " + relativePath + ": no such file");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::filesystem::path(relativePath).stem().string();
    clip->path_ = path;
    clip->source_ = relativePath;
    // With sound off nothing will play it: the header gives its length, and the samples are
    // decoded should a device open later.
    if (!AudioDevice::Enabled()) {
        // A header that cannot be read this way is no error: control falls through to the full
        // decode.
        if (auto header = ReadHeader(path)) {
            clip->frequency_ = header->frequency;
            clip->channels_ = header->channels;
            clip->length_ = header->length;
            // This clip has neither samples nor a format yet; DeviceChunk fills in both.
            cache[path] = clip;
            return clip;
        }
    }
    SDL_AudioSpec spec{};
    Uint32 len = 0;
    Uint8* buf = DecodeWav(path, spec, len);
    if (!buf) {
        Log::Error("Unable to load sound " + relativePath + ": not a readable WAV file");
        return nullptr;
    }
    clip->frequency_ = spec.freq;
    clip->channels_ = spec.channels;
    clip->format_ = spec.format;
    // With sound off the decode served only to measure the length, and the samples are not kept.
    if (AudioDevice::Enabled()) clip->pcm_.assign(buf, buf + len);
    SDL_FreeWAV(buf);
    clip->length_ = LengthOf(len, spec);
    cache[path] = clip;
    return clip;
}

// Makes a mono 16-bit clip from floats. It has no path and is not cached, so DeviceChunk keeps its
// pcm_: there is no file to read it from again.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<float>& mono, int rate) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->frequency_ = std::max(1, rate);
    clip->channels_ = 1;
    clip->format_ = AUDIO_S16SYS;
    clip->pcm_.resize(mono.size() * sizeof(std::int16_t));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // Clamping first keeps the product inside 16 bits: 2.0 becomes 32767, -1.0 becomes -32767,
        // and 0.5 gives 16383.5, rounded to 16384.
        auto s = static_cast<std::int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
        std::memcpy(&clip->pcm_[i * sizeof s], &s, sizeof s);
    }
    clip->length_ = static_cast<float>(static_cast<double>(mono.size()) / clip->frequency_);
    return clip;
}

AudioClip::~AudioClip() { ReleaseDeviceChunk(); }

// Returns the clip's Mix_Chunk as a plain pointer, or null when no device is open, there are no
// samples or the conversion fails. The clip keeps ownership, so callers must not free it.
void* AudioClip::DeviceChunk() {
    if (!AudioDevice::IsOpen()) return nullptr;
    // unreadable_, set below when a decode fails, keeps later calls from trying the file and
    // logging the error again.
    if (pcm_.empty() && !path_.empty() && !unreadable_) {
        SDL_AudioSpec spec{};
        Uint32 len = 0;
        if (Uint8* buf = DecodeWav(path_, spec, len)) {
            pcm_.assign(buf, buf + len);
            format_ = spec.format;  // a clip known by its header alone learns it here
            SDL_FreeWAV(buf);
        } else {
            // Known by its header while sound was off, its samples turn out unreadable now.
            unreadable_ = true;
            Log::Error("Unable to load sound " + source_ + ": not a readable WAV file");
        }
    }
    if (pcm_.empty()) return nullptr;
    // A chunk from an earlier device is not reused, since its samples were converted to that
    // device's format.
    if (chunk_ && deviceGeneration_ == AudioDevice::Generation()) return chunk_;
    ReleaseDeviceChunk();

    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Asks for the format the device really opened with, which is the target of the conversion.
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
        // SDL converts in place and may need more room on the way than the result takes: 1000
        // bytes with len_mult 4 need a buffer of 4000. len_cvt gives the final size.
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
    // Mix_QuickLoad_RAW does not copy, so the chunk plays straight from devicePcm_. That buffer
    // must not be resized or cleared while the chunk exists.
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
    // This comes after Mix_FreeChunk, because until then a channel could still be reading this
    // memory.
    devicePcm_.clear();
    devicePcm_.shrink_to_fit();
    Mixer::UntrackClip(this);
}

}  // namespace Engine
