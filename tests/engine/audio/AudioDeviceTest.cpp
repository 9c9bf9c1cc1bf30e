/*
 * Checks the difference between a device that cannot be opened and one that is switched off. A
 * failed opening is warned about once and remembered, and sources go on playing silently until the
 * device is enabled again. A disabled device refuses to open without any warning.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "support/AudioFixture.h"

using namespace Engine;

class AudioDeviceTest : public TestSupport::AudioFixture {};

TEST_F(AudioDeviceTest, WithoutADeviceEverythingPlaysIntoNothing) {
    // SDL reads the driver name when audio starts up, so an open device would not notice the
    // change below.
    AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioDevice::SetEnabled(true);
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->clip = Tone("S_Tone", 0.5f);
    src->Play();
    src->PlayOneShot(Tone("S_Other", 0.2f));
    // A null clip is accepted and adds nothing to the log.
    src->PlayOneShot(nullptr);
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_FALSE(AudioDevice::LastError().empty());
    // One warning for the failed opening, whatever is played after it.
    ASSERT_EQ(log->Count(LogLevel::Warning), 1);
    EXPECT_EQ(log->Lines().back().text, "No audio device, sounds are silent: " + AudioDevice::LastError());
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    src->Play();
    EXPECT_EQ(log->Count(LogLevel::Warning), 1);

    // Enabling again retries; with a working driver the same source sounds.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The device was enabled already; the repeated call is what clears the remembered failure and
    // allows a new try.
    AudioDevice::SetEnabled(true);
    src->Play();
    EXPECT_TRUE(AudioDevice::IsOpen());
    EXPECT_TRUE(AudioDevice::LastError().empty());
}

TEST_F(AudioDeviceTest, DisabledDeviceStaysClosed) {
    ASSERT_TRUE(AudioDevice::Open());
    AudioDevice::SetEnabled(false);
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_FALSE(AudioDevice::Open());
    EXPECT_EQ(log->Count(LogLevel::Warning), 0);  // not a failure
}
