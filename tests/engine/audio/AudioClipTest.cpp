/*
 * Checks loading, sharing and decoding of sound clips. A clip loaded with sound off knows its
 * length from the file's header alone, and its samples are decoded when sound needs them. The
 * device copy exists only while the device is open. Assets root, device state and the count of
 * decoded files are shared by all tests, so the tests set the first two themselves and compare the
 * count only as a difference.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/AudioFixture.h"

using namespace Engine;

class AudioClipTest : public TestSupport::AudioFixture {
protected:
    void TearDown() override {
        // Some tests point the root at a temporary directory; the next test needs the real assets
        // again.
        Assets::SetRoot(KORDAN_ASSET_DIR);
        AudioFixture::TearDown();
    }
};

TEST_F(AudioClipTest, DecodesGeneratedFilesWithTheirLengthsWithoutADevice) {
    AudioDevice::SetEnabled(false);
    struct Case {
        std::string path, name;
        float minLength, maxLength;
    } cases[] = {
        {"audio/S_Click_1.wav", "S_Click_1", 0.03f, 0.2f},  // 16-bit PCM
        {"audio/S_Victory.wav", "S_Victory", 1.5f, 3.0f},
        {"audio/M_Lobby.wav", "M_Lobby", 18.0f, 32.0f},  // IMA ADPCM
    };
    for (auto& c : cases) {
        auto clip = AudioClip::Load(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_GE(clip->Length(), c.minLength) << c.path;
        EXPECT_LE(clip->Length(), c.maxLength) << c.path;
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->DeviceChunk(), nullptr);  // no device, no device copy
    }
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

namespace {
// Gathers the .wav files below the audio folder. The order of a directory iterator is unspecified,
// so callers must not rely on which file comes first.
std::vector<std::filesystem::path> ShippedSounds() {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(KORDAN_ASSET_DIR) / "audio"))
        if (e.path().extension() == ".wav") out.push_back(e.path());
    return out;
}
}  // namespace

TEST_F(AudioClipTest, TheHeaderGivesTheLengthTheDecodedSamplesHave) {
    auto sounds = ShippedSounds();
    // Without this an empty folder would let the loop pass with nothing checked.
    ASSERT_GT(sounds.size(), 10u);
    for (auto& p : sounds) {
        SDL_AudioSpec spec{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_TRUE(SDL_LoadWAV(p.string().c_str(), &spec, &buf, &len)) << p;
        // Only the byte count and the format are needed, so the samples can go at once.
        SDL_FreeWAV(buf);
        // Bytes divided by bytes per frame: 44100 bytes of 16-bit mono make 22050 frames, one
        // second at 22050 Hz. SDL expands ADPCM while loading, so len is the decoded size.
        const Uint32 frames = len / static_cast<Uint32>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
        // The division is done in double and narrowed once; the header's length must round to the
        // very same float.
        const auto decoded = static_cast<float>(static_cast<double>(frames) / spec.freq);
        auto header = AudioClip::ReadHeader(p.string());
        ASSERT_TRUE(header) << p;
        EXPECT_EQ(header->length, decoded) << p;  // to the last bit: timings hang on it
        EXPECT_EQ(header->frequency, spec.freq) << p;
        EXPECT_EQ(header->channels, spec.channels) << p;
    }
}

TEST_F(AudioClipTest, SoundsAreDecodedOnlyWithSoundOnAndOncePerFile) {
    auto sounds = ShippedSounds();
    // Each half gets its own copies of the files, so the loud half does not lean on what the
    // silent half loaded.
    TestSupport::TempDir silent, loud;
    for (auto* d : {&silent, &loud}) {
        std::filesystem::create_directories(d->path / "audio");
        // Subfolders are flattened here, so file names must differ: copy_file throws if the target
        // exists.
        for (auto& p : sounds) std::filesystem::copy_file(p, d->path / "audio" / p.filename());
    }
    AudioDevice::SetEnabled(false);
    Assets::SetRoot(silent.path.string());
    // The count runs on across tests, so only its growth means anything.
    const long before = AudioClip::DecodedFiles();
    for (auto& p : sounds) {
        auto clip = AudioClip::Load("audio/" + p.filename().string());
        ASSERT_TRUE(clip) << p;
        EXPECT_EQ(clip->Length(), AudioClip::ReadHeader(p.string())->length) << p;
    }
    EXPECT_EQ(AudioClip::DecodedFiles(), before);

    AudioDevice::SetEnabled(true);
    Assets::SetRoot(loud.path.string());
    // The clip pointer is dropped after each load, yet the second round must add no decoding: the
    // count grows by one per file, not two.
    for (int round = 0; round < 2; ++round)
        for (auto& p : sounds) {
            auto clip = AudioClip::Load("audio/" + p.filename().string());
            ASSERT_TRUE(clip) << p;
            EXPECT_EQ(clip->Length(), AudioClip::ReadHeader(p.string())->length) << p;
        }
    EXPECT_EQ(AudioClip::DecodedFiles(), before + static_cast<long>(sounds.size()));
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(AudioClipTest, LoadsOfOnePathShareTheClip) {
    auto a = AudioClip::Load("audio/S_Hit_1.wav");
    auto b = AudioClip::Load("audio/S_Hit_1.wav");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
}

TEST_F(AudioClipTest, UnreadableFilesLogAndGiveNothing) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.path / "audio");
    // The text begins with the right four letters, so the file has to be rejected for what follows
    // them.
    std::ofstream(dir.path / "audio" / "S_Broken.wav") << "RIFF but not really a wave file";
    Assets::SetRoot(dir.path.string());
    EXPECT_EQ(AudioClip::Load("audio/S_Nope.wav"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to load sound audio/S_Nope.wav: no such file"));
    EXPECT_EQ(AudioClip::Load("audio/S_Broken.wav"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to load sound audio/S_Broken.wav: not a readable WAV file"));
}

// A clip known by its header while sound was off, whose file no longer decodes when a device
// opens: told once, then silent.
TEST_F(AudioClipTest, ASoundUnreadableWhenTheDeviceOpensIsToldOnce) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.path / "audio");
    const auto file = dir.path / "audio" / "S_Hit_1.wav";
    // Any shipped sound will do under this name; it only needs a readable header for the silent
    // load.
    std::filesystem::copy_file(ShippedSounds().front(), file);
    AudioDevice::SetEnabled(false);
    Assets::SetRoot(dir.path.string());
    auto clip = AudioClip::Load("audio/S_Hit_1.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    // The stream is a temporary, closed at the end of this statement, so the new content is on
    // disk before the device opens.
    std::ofstream(file, std::ios::trunc) << "RIFF but not really a wave file";
    AudioDevice::SetEnabled(true);
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_EQ(clip->DeviceChunk(), nullptr);
    // The first call tried to decode and logged; this one must give null without a second error,
    // as the count below shows.
    EXPECT_EQ(clip->DeviceChunk(), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to load sound audio/S_Hit_1.wav: not a readable WAV file"));
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
    AudioDevice::Close();
}

TEST_F(AudioClipTest, ClipsFromSamplesKnowTheirLengthAndConvertForTheDevice) {
    // The length follows from the samples: 0.8 s at 11025 Hz is 8820 frames.
    auto clip = Tone("S_Tone", 0.8f, 11025);
    EXPECT_EQ(clip->Name(), "S_Tone");
    EXPECT_NEAR(clip->Length(), 0.8f, 1e-3f);
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_NE(clip->DeviceChunk(), nullptr);
    AudioDevice::Close();  // releases the device copy first
    EXPECT_EQ(clip->DeviceChunk(), nullptr);
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_NE(clip->DeviceChunk(), nullptr);  // made again for the new opening
}
