/*
 * Checks the voices an AudioSource holds, both on mixer channels and with sound off. Play uses one
 * voice for the source's own clip, while each PlayOneShot adds another that may overlap it. With a
 * device the tests look at SDL_mixer's channels directly; without one, voices end by game time and
 * the clip's length.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "support/AudioFixture.h"

using namespace Engine;

class AudioSourceTest : public TestSupport::AudioFixture {
protected:
    // Mixer volumes (0..128) of the channels sounding now.
    static std::vector<int> SoundingVolumes() {
        std::vector<int> v;
        // Passing -1 to Mix_Volume reads the volume without changing it.
        for (int ch = 0; ch < AudioDevice::Channels; ++ch)
            if (Mix_Playing(ch)) v.push_back(Mix_Volume(ch, -1));
        return v;
    }
};

TEST_F(AudioSourceTest, PlaysALoopAndOverlappingOneShotsOnTheDevice) {
    ASSERT_TRUE(AudioDevice::Open());
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->clip = Tone("M_Loop", 2.0f);
    src->loop = true;
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    src->Play();  // restarts on the same voice
    EXPECT_EQ(src->ActiveVoices(), 1);
    auto shot = Tone("S_Shot", 1.0f);
    for (int i = 0; i < 3; ++i) src->PlayOneShot(shot);
    // One loop and three shots; the repeated Play added no voice.
    EXPECT_EQ(src->ActiveVoices(), 4);
    EXPECT_EQ(SoundingVolumes().size(), 4u);

    // The volume reaches the voices already sounding, scaled per one-shot.
    src->PlayOneShot(shot, 0.5f);
    src->SetVolume(0.5f);
    auto vols = SoundingVolumes();
    std::sort(vols.begin(), vols.end());
    // 128 * 0.5 is 64 for the loop and three shots, and the shot started at half scale gets 128 *
    // 0.5 * 0.5 = 32. Sorting makes the check independent of channel order.
    EXPECT_EQ(vols, (std::vector<int>{32, 64, 64, 64, 64}));
    // Volumes above 1 are clamped to 1.
    src->SetVolume(7);
    EXPECT_EQ(src->Volume(), 1.0f);

    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
    // Stop ends only the voice of Play; the four one-shots go on.
    EXPECT_EQ(src->ActiveVoices(), 4);
    src->gameObject()->SetActive(false);  // disabling silences everything
    EXPECT_EQ(src->ActiveVoices(), 0);
    EXPECT_TRUE(SoundingVolumes().empty());
}

TEST_F(AudioSourceTest, ADestroyedSourceFallsSilentAndLeavesOthersAlone) {
    ASSERT_TRUE(AudioDevice::Open());
    auto* a = GameObject::Create("A")->AddComponent<AudioSource>();
    auto* b = GameObject::Create("B")->AddComponent<AudioSource>();
    auto clip = Tone("S_Shot", 1.0f);
    a->PlayOneShot(clip);
    b->PlayOneShot(clip);
    // Both sources play the same clip, so silencing one must go by its own voices, not by the
    // sound.
    GameObject::DestroyImmediate(a->gameObject());
    EXPECT_EQ(SoundingVolumes().size(), 1u);
    EXPECT_EQ(b->ActiveVoices(), 1);
}

TEST_F(AudioSourceTest, SilentPlayFollowsTheClipLength) {
    AudioDevice::SetEnabled(false);
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->clip = Tone("S_Tone", 0.5f);
    src->Play();
    src->PlayOneShot(Tone("S_Short", 0.2f));
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_EQ(src->ActiveVoices(), 2);
    // The 0.2 s shot is over by now, the 0.5 s tone is not.
    Step(15);  // 0.25 s
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_EQ(src->ActiveVoices(), 1);
    Step(18);  // 0.55 s
    EXPECT_FALSE(src->IsPlaying());
    src->loop = true;
    src->Play();
    // Two seconds, four times the clip's length.
    Step(120);
    EXPECT_TRUE(src->IsPlaying());  // a loop plays until stopped
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0);
}

TEST_F(AudioSourceTest, AnInactiveSourcePlaysNothing) {
    AudioDevice::SetEnabled(false);
    auto* go = GameObject::Create("Speaker");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = Tone("S_Tone", 0.5f);
    go->SetActive(false);
    src->Play();
    src->PlayOneShot(src->clip);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->ActiveVoices(), 0);
    // Now the source is active but has no clip, the other case in which Play must do nothing.
    src->clip = nullptr;
    go->SetActive(true);
    src->Play();
    EXPECT_FALSE(src->IsPlaying());
}
