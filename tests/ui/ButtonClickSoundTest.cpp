#include "ui/ButtonClickSound.h"

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "services/Audio.h"
#include "support/UiFixture.h"

namespace Plumora {
namespace {
using namespace Engine;

class ButtonClickSoundTest : public TestSupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioDevice::SetEnabled(false);  // silent: voices follow the clip lengths
    }
    void TearDown() override {
        UiFixture::TearDown();
        AudioDevice::SetEnabled(true);
    }
    // Live audio whose scene has two one-second "Click" clips.
    Audio* MakeAudio() {
        auto* a = GameObject::Create("Audio")->AddComponent<Audio>();
        a->Init();
        auto* sa = GameObject::Create("SceneAudio")->AddComponent<SceneAudio>();
        std::vector<float> samples(22050, 0.1f);
        sa->AllClips = {AudioClip::FromSamples("S_Click", samples, 22050),
                        AudioClip::FromSamples("S_Click_2", samples, 22050)};
        Step();
        return a;
    }
    // A button filling the screen's lower-left quarter.
    ButtonClickSound* MakeButton() {
        Image* img = Box("Button", 0, 0, 960, 540);
        img->gameObject()->AddComponent<Button>();
        return img->gameObject()->AddComponent<ButtonClickSound>();
    }
    const Vec2 kOn{400, 300};
};

TEST_F(ButtonClickSoundTest, EveryClickPlaysTheClickSound) {
    Audio* a = MakeAudio();
    ButtonClickSound* s = MakeButton();
    EXPECT_EQ(s->Button.Get(), s->GetComponent<Button>());
    EXPECT_EQ(a->SFXSource->ActiveVoices(), 0);
    Tap(kOn);
    EXPECT_EQ(a->SFXSource->ActiveVoices(), 1);
    ASSERT_TRUE(a->HasSoundDelayTable());
    EXPECT_EQ(a->SoundDelayTable()->count(Constants::Sounds::Click), 1u);
    Step(12);  // past the 0.1 s gap between two of the same sound
    Tap(kOn);
    EXPECT_EQ(a->SFXSource->ActiveVoices(), 2);
}

TEST_F(ButtonClickSoundTest, BeforeTheAudioStartsAClickIsSilentAndHarmless) {
    MakeButton();
    Tap(kOn);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    Audio* a = MakeAudio();  // audio comes later: the same button sounds from then on
    Tap(kOn);
    EXPECT_EQ(a->SFXSource->ActiveVoices(), 1);
}

TEST_F(ButtonClickSoundTest, MutedEffectsStaySilent) {
    Audio* a = MakeAudio();
    a->SetSFXVolume(0);
    MakeButton();
    Tap(kOn);
    EXPECT_EQ(a->SFXSource->ActiveVoices(), 0);
}

}  // namespace
}  // namespace Plumora
