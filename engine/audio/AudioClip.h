// AudioClip: a decoded sound (WAV: PCM, IMA or MS ADPCM, float) with its name and length.
// Clips decode without an audio device, so their lengths are known in silent runs too; the
// copy in the device's format is made on first play while a device is open.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    // Decodes a WAV file under the asset root (Assets::Root). Loads of one path share one
    // clip for the whole run; with sound switched off (AudioDevice::SetEnabled(false)) the
    // clip reads only its header for its length and decodes its samples if a device opens
    // later. A file that cannot be read logs the error "Unable to load sound <path>: no such
    // file" (or ": not a readable WAV file") and answers nullptr.
    static std::shared_ptr<AudioClip> Load(const std::string& relativePath);

    // What a WAV file's header tells without decoding it: the rate, the channels and the
    // length in seconds the decoded samples will have. nullopt for a layout whose decoded
    // length the header alone does not settle (the file is then decoded to learn it).
    struct Header {
        int frequency = 0;
        int channels = 0;
        float length = 0;
    };
    static std::optional<Header> ReadHeader(const std::string& path);
    // How many times this run a sound file's samples were decoded.
    static long DecodedFiles();
    // A clip from mono samples in [-1, 1] at the given rate (generated sounds, tests).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<float>& mono, int rate);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name without folder and extension ("S_Click_2").
    const std::string& Name() const { return name_; }
    // Seconds.
    float Length() const { return length_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }

    // Device use only: the mixer chunk for the open device, made on first need; nullptr when
    // no device is open or the clip cannot be converted.
    void* DeviceChunk();
    // Device use only: drops the device copy (the device is closing).
    void ReleaseDeviceChunk();

private:
    AudioClip() = default;
    std::string name_;
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    std::uint16_t format_ = 0;       // SDL audio format of pcm_
    std::string path_;               // the file it was read from; empty for generated clips
    std::string source_;             // path_ as the game named it, for the log
    bool unreadable_ = false;        // its samples failed to decode once: told, not tried again
    std::vector<std::uint8_t> pcm_;  // decoded samples in the file's own format
    std::vector<std::uint8_t> devicePcm_;
    void* chunk_ = nullptr;     // Mix_Chunk over devicePcm_
    int deviceGeneration_ = 0;  // device opening the chunk was made for
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace Engine
