// Fixture for tests that play sound: the engine fixture with SDL's "dummy" audio driver, a
// real output that discards what it plays, so tests never make a noise.
#pragma once
#include <cstdlib>

#include "engine/audio/Audio.h"
#include "support/EngineFixture.h"

namespace TestSupport {

class AudioFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::AudioDevice::SetEnabled(true);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::AudioDevice::SetEnabled(true);
    }
    // A mono clip of a quiet tone of the given length.
    static Engine::AudioClipRef Tone(const std::string& name, float seconds, int rate = 22050) {
        std::vector<float> s(static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * static_cast<float>(((i / 50) % 2) ? 1 : -1);
        return Engine::AudioClip::FromSamples(name, s, rate);
    }
};

}  // namespace TestSupport
