/*
 * Tests the audio manager twice over: alone, with short generated clips and the device switched
 * off, and then inside the booted game. A SceneAudio hands its clips to the live Audio when it
 * starts, Audio groups them by name, and PlaySound picks from a group unless the volume or the
 * delay table refuses. The tests follow that path through return values, active voices, delay
 * table entries and stored preferences. Time moves only through Step, at 60 frames a second, so
 * the frame counts in the tests are durations.
 */
#include "services/Audio.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "game/CGame.h"
#include "support/AudioFixture.h"
#include "support/GameFixture.h"

using namespace Plumora;
using Engine::LogLevel;

namespace {

class AudioTest : public TestSupport::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Engine::AudioDevice::SetEnabled(false);  // silent: voices follow the clip lengths
    }
    // With init false the component exists but is not live, so Audio::Get() stays null. The object
    // is kept across scene loads.
    Audio* MakeAudio(bool init = true) {
        auto* go = Engine::GameObject::Create("Audio");
        go->DontDestroyOnLoad();
        auto* a = go->AddComponent<Audio>();
        if (init) a->Init();
        return a;
    }
    // The fields are filled before any step, because SceneAudio hands them over when it starts, on
    // the next Step. A caller that does not step has to pass the result to InitSoundTableForScene
    // itself.
    SceneAudio* MakeSceneAudio(std::vector<ClipRef> clips, ClipRef music = nullptr, bool atStart = true) {
        auto* sa = Engine::GameObject::Create("SceneAudio")->AddComponent<SceneAudio>();
        sa->AllClips = std::move(clips);
        sa->BGMusic = std::move(music);
        sa->bSetBGMusicAtStart = atStart;
        return sa;
    }
    // Audio with a table of Click (3 clips), Victory and a 0.8 s Long.
    Audio* Ready() {
        // Audio has to be live before the SceneAudio starts, or there would be nothing to take the
        // clips.
        auto* a = MakeAudio();
        MakeSceneAudio({Tone("S_Click", 0.1f), Tone("S_Click_2", 0.1f), Tone("S_Click_3", 0.1f),
                        Tone("S_Victory", 1.0f), Tone("S_Long", 0.8f)});
        Step();  // SceneAudio starts and hands its clips over
        return a;
    }
    static int Voices(Audio* a) { return a->SFXSource->ActiveVoices(); }
};

TEST_F(AudioTest, NothingPlaysBeforeInit) {
    EXPECT_EQ(Audio::Get(), nullptr);
    auto* a = MakeAudio(false);
    EXPECT_EQ(Audio::Get(), nullptr);
    EXPECT_FALSE(a->PlaySound("Click", -1));
    auto* p = Engine::GameObject::Create("Button")->AddComponent<PlayAudio>();
    p->PlayPlease("Click");  // no live audio: nothing, no error
    // Without a live audio the static toggle writes nothing either, which the missing key below
    // shows.
    Audio::ToggleSFXMute(true);
    EXPECT_FALSE(Engine::Prefs::HasKey("SOUND_VOLUME"));
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(AudioTest, InitTakesTheStoredVolumesAndMakesMissingSources) {
    Engine::Prefs::SetFloat("SOUND_VOLUME", 0.25f);
    Engine::Prefs::SetFloat("BG_MUSIC_VOLUME", 0.75f);
    auto* a = MakeAudio();
    EXPECT_EQ(Audio::Get(), a);
    EXPECT_TRUE(a->IsLive());
    ASSERT_TRUE(a->SFXSource);
    ASSERT_TRUE(a->MusicSource);
    EXPECT_EQ(a->SFXSource->gameObject()->Parent(), a->gameObject());
    EXPECT_FLOAT_EQ(a->SFXSource->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(a->MusicSource->Volume(), 0.75f);
    EXPECT_TRUE(a->MusicSource->loop);
    EXPECT_FALSE(a->SFXSource->loop);

    // Sources set in the scene are kept. Absent volumes read as 1.
    Engine::Runtime::Get().Reset();
    // Preferences outlast Runtime::Reset, so the volumes stored above must be deleted for the
    // defaults to show.
    Engine::Prefs::DeleteAll();
    auto* go = Engine::GameObject::Create("Audio");
    auto* own = go->AddComponent<Engine::AudioSource>();
    auto* b = go->AddComponent<Audio>();
    // The source is set before Init, since Init creates a source only where none is set.
    b->SFXSource = own;
    b->Init();
    EXPECT_EQ(b->SFXSource.Get(), own);
    EXPECT_FLOAT_EQ(own->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(Audio::SFXVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Audio::BGMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Audio::LastActiveSFXVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Audio::LastActiveBGVolume(), 1.0f);
}

TEST_F(AudioTest, ClipNamesFormGroups) {
    // A clip belongs to a group only if it starts with a capital "S_". The group name is what
    // follows, cut at the next underscore that is not its first character: "S_PartEquiped_left_1"
    // gives "PartEquiped", while "S__x" keeps "_x". An empty result means no group.
    struct Case {
        std::string clip, sound;
    } cases[] = {{"S_Click", "Click"},
                 {"S_Click_2", "Click"},
                 {"S_PartEquiped_left_1", "PartEquiped"},
                 {"Click_2", ""},
                 {"S_", ""},
                 {"", ""},
                 {"s_Click", ""},
                 {"S__x", "_x"},
                 {"S_A_", "A"}};
    for (auto& c : cases) EXPECT_EQ(Audio::ParseSoundName(c.clip), c.sound) << c.clip;

    auto* a = MakeAudio();
    auto c1 = Tone("S_Click", 0.1f), c2 = Tone("S_Click_2", 0.1f);
    // Of the six entries, the null, "Click_2" and "S_" are skipped; the other three make two
    // groups. c2 stands before c1 to show that the table keeps the list's order and does not sort
    // by name.
    auto* sa = MakeSceneAudio({c2, Tone("Click_2", 0.1f), nullptr, Tone("S_", 0.1f), c1, Tone("S_Win", 0.1f)});
    a->InitSoundTableForScene(sa);
    auto& t = a->TypeClipTable();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.at("Click"), (std::vector<ClipRef>{c2, c1}));  // list order kept
    EXPECT_EQ(t.at("Win").size(), 1u);
}

TEST_F(AudioTest, TheSameNameIsRefusedWithinTheDelay) {
    auto* a = Ready();
    // An index of -1 asks for no particular clip; 0 and above choose a clip within the group.
    EXPECT_TRUE(a->PlaySound("Click", -1));
    Step(2);                                   // 0.033 s
    EXPECT_TRUE(a->PlaySound("Victory", -1));  // another name is not held up
    Step(1);                                   // 0.05 s after the first
    EXPECT_FALSE(a->PlaySound("Click", -1));
    // The first Click lasts 0.1 s and still sounds at 0.05 s, next to Victory. The refused request
    // added no third voice.
    EXPECT_EQ(Voices(a), 2);
    Step(4);  // 0.117 s
    // Seven frames have passed since the first play, but only four, or 0.067 s, since the refused
    // request.
    EXPECT_TRUE(a->PlaySound("Click", -1));
    // A refused request does not move the mark: the next play is measured from the last one.
    EXPECT_FALSE(a->PlaySound("Click", 0));
}

TEST_F(AudioTest, WithoutAGlobalDelayTheClipLengthHoldsTheName) {
    auto* a = Ready();
    // With the global delay at zero, the name is held for the length of the clip instead. Long has
    // a single 0.8 s clip, so the limit falls between frame 47 and frame 49.
    a->GlobalSoundDelayValue = 0;
    EXPECT_TRUE(a->PlaySound("Long", -1));
    Step(47);  // 0.78 s
    EXPECT_FALSE(a->PlaySound("Long", -1));
    Step(2);  // 0.82 s
    EXPECT_TRUE(a->PlaySound("Long", -1));
}

TEST_F(AudioTest, RequestsThatCannotPlayAnswerFalse) {
    auto* a = MakeAudio();
    EXPECT_FALSE(a->PlaySound("Click", -1));  // no clip table yet
    MakeSceneAudio({Tone("S_Click", 0.1f), Tone("S_Click_2", 0.1f), Tone("S_Click_3", 0.1f)});
    Step();
    // The group has three clips, so 0 to 2 are valid; 5 is well outside and 3 is the first index
    // past the end.
    EXPECT_FALSE(a->PlaySound("Click", 5));
    EXPECT_FALSE(a->PlaySound("Click", 3));
    EXPECT_FALSE(a->PlaySound("Nope", -1));
    // Refused requests leave no entry. If they did, the valid request below, made in the same
    // frame, would be held up by them.
    EXPECT_TRUE(a->SoundDelayTable()->empty());
    EXPECT_TRUE(a->PlaySound("Click", 2));
    EXPECT_EQ(Voices(a), 1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(AudioTest, MutedEffectsPlayNothingAndLeaveTheDelayTableEmpty) {
    auto* a = Ready();
    a->SetSFXVolume(0);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("SOUND_VOLUME", -1), 0.0f);
    EXPECT_TRUE(Audio::IsMuted());
    EXPECT_FALSE(a->PlaySound("Click", -1));
    EXPECT_TRUE(a->SoundDelayTable()->empty());
    EXPECT_EQ(Voices(a), 0);
    a->SetSFXVolume(1);
    // No step has passed since the muted request, so this succeeds only because that request left
    // no mark in the delay table.
    EXPECT_TRUE(a->PlaySound("Click", -1));
}

TEST_F(AudioTest, VolumesAreStoredUnderTheirKeys) {
    auto* a = Ready();
    a->SetSFXVolume(0.4f);
    a->SetMusicVolume(0.6f);
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("SOUND_VOLUME", -1), 0.4f);
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("BG_MUSIC_VOLUME", -1), 0.6f);
    EXPECT_FLOAT_EQ(a->SFXSource->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(a->MusicSource->Volume(), 0.6f);

    // A new run starts from the stored volumes.
    Engine::Runtime::Get().Reset();
    // No volume is set on the new object; both values can only have come from the preferences.
    auto* b = MakeAudio();
    EXPECT_FLOAT_EQ(b->SFXSource->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(b->MusicSource->Volume(), 0.6f);
}

TEST_F(AudioTest, TemporaryDisableTouchesOnlyUnmutedSources) {
    auto* a = Ready();
    a->SetSFXVolume(0.5f);
    a->SetMusicVolume(0);
    // The switch acts on the sources and not on the preferences: the effects source goes to 0
    // while 0.5 stays stored.
    a->TemporaryDisableSounds(true);
    EXPECT_FLOAT_EQ(a->SFXSource->Volume(), 0.0f);
    a->TemporaryDisableSounds(false);
    EXPECT_FLOAT_EQ(a->SFXSource->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(a->MusicSource->Volume(), 0.0f);  // muted music stays muted
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("SOUND_VOLUME", -1), 0.5f);
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("BG_MUSIC_VOLUME", -1), 0.0f);
}

TEST_F(AudioTest, MuteRemembersTheVolumeBeforeIt) {
    auto* a = Ready();
    a->SetSFXVolume(0.7f);
    Audio::ToggleSFXMute(true);
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("LastActiveSFXVolume", -1), 0.7f);
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("SOUND_VOLUME", -1), 0.0f);
    EXPECT_FLOAT_EQ(a->SFXSource->Volume(), 0.7f);  // only the stored values change
    // The stored volume is already 0 at this point. Remembering it again would replace 0.7 with 0,
    // and unmuting would then bring back silence.
    Audio::ToggleSFXMute(true);                     // muting again keeps what was remembered
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("LastActiveSFXVolume", -1), 0.7f);
    Audio::ToggleSFXMute(false);
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("SOUND_VOLUME", -1), 0.7f);
}

TEST_F(AudioTest, EachSceneSetsOrStopsTheMusic) {
    // A scene's music replaces the clip whenever it is given, but plays only if atStart is also
    // set. A scene without music stops what was playing and leaves the old clip in place.
    struct Case {
        bool music, atStart, playing;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (auto& c : cases) {
        Engine::Runtime::Get().Reset();
        auto* a = MakeAudio();
        // Music from an earlier scene is already playing, so the cases that expect silence test a
        // real stop.
        auto old = Tone("M_Old", 5);
        a->MusicSource->clip = old;
        a->MusicSource->Play();
        auto music = Tone("M_Scene", 5);
        MakeSceneAudio({}, c.music ? music : nullptr, c.atStart);
        Step();
        EXPECT_EQ(a->MusicSource->IsPlaying(), c.playing) << c.music << c.atStart;
        EXPECT_EQ(a->MusicSource->clip, c.music ? music : old);
    }
}

TEST_F(AudioTest, MusicStartsOnlyWhenNotMuted) {
    auto* a = MakeAudio();
    a->PlayBGMusic(true);  // no clip: nothing
    EXPECT_FALSE(a->MusicSource->IsPlaying());
    // The clip is handed over without being started, so whatever plays below was started by
    // PlayBGMusic.
    MakeSceneAudio({}, Tone("M_Scene", 5), false);
    Step();
    a->SetMusicVolume(0);
    // A music volume of 0 makes this call start nothing, rather than play silently.
    a->PlayBGMusic(true);
    EXPECT_FALSE(a->MusicSource->IsPlaying());
    a->SetMusicVolume(1);
    a->PlayBGMusic(true);
    EXPECT_TRUE(a->MusicSource->IsPlaying());
    // 600 frames are 10 s, twice the length of the 5 s clip.
    Step(600);
    EXPECT_TRUE(a->MusicSource->IsPlaying());  // it loops
    a->PlayBGMusic(false);
    EXPECT_FALSE(a->MusicSource->IsPlaying());
}

TEST_F(AudioTest, ASceneWithoutSceneAudioIsLoggedWithItsName) {
    // The scene does nothing when loaded; it is there to give the log message a known name.
    Engine::SceneManager::Register("AudioTestScene", [] {});
    Engine::SceneManager::LoadScene("AudioTestScene");
    Step();
    auto* a = Ready();
    // A null SceneAudio also empties the table that Ready filled, so sounds of the previous scene
    // cannot be played by mistake.
    a->InitSoundTableForScene(nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to load sounds for Current Scene! AudioTestScene"));
    EXPECT_TRUE(a->TypeClipTable().empty());
    EXPECT_FALSE(a->PlaySound("Click", -1));
}

TEST_F(AudioTest, TheDelayTableStartsAgainWithEachScene) {
    auto* a = Ready();
    EXPECT_TRUE(a->PlaySound("Click", -1));
    // The second SceneAudio takes over the table when it starts, one frame (0.017 s) after the
    // first Click. That is within the delay that refused a repeat at 0.05 s in the earlier test.
    MakeSceneAudio({Tone("S_Click", 0.1f)});
    Step();  // less than the delay, but a new scene's table
    EXPECT_TRUE(a->PlaySound("Click", -1));
}

TEST_F(AudioTest, DelayedPlayWaitsGameTime) {
    auto* a = Ready();
    // An entry in the delay table appears only when a sound is really played, so here it serves as
    // a record of plays. It is still absent after 27 frames and present after 33, or 0.55 s.
    a->PlaySoundWithDelay("Victory", -1, 0.5f);
    Step(27);  // 0.45 s
    EXPECT_FALSE(a->SoundDelayTable()->count("Victory"));
    Step(6);
    EXPECT_TRUE(a->SoundDelayTable()->count("Victory"));
    EXPECT_EQ(Voices(a), 1);
}

TEST_F(AudioTest, PlayAudioSoundsWhenShownAndHidden) {
    auto* a = Ready();
    auto* go = Engine::GameObject::Create("Panel");
    // The object is inactive while the names are set, since the enable sound plays at the moment
    // of activation and would otherwise find no name.
    go->SetActive(false);
    auto* p = go->AddComponent<PlayAudio>();
    p->OnEnableSound = "Victory";
    p->OnDisableSound = "Click";
    go->SetActive(true);
    EXPECT_TRUE(a->SoundDelayTable()->count("Victory"));
    EXPECT_FALSE(a->SoundDelayTable()->count("Click"));
    go->SetActive(false);
    EXPECT_TRUE(a->SoundDelayTable()->count("Click"));
    p->OnClickSound = "Long";
    p->OnButtonClick();
    EXPECT_TRUE(a->SoundDelayTable()->count("Long"));
    // No step was taken since the first sound, so all three voices are still active.
    EXPECT_EQ(Voices(a), 3);
}

TEST_F(AudioTest, PlayAudioFollowsItsButton) {
    auto* a = Ready();
    auto* go = Engine::GameObject::Create("Button");
    // PlayAudio decides whether to listen when it becomes active, so the click sound has to be set
    // before that.
    go->SetActive(false);
    auto* button = go->AddComponent<Engine::Button>();
    auto* p = go->AddComponent<PlayAudio>();
    p->OnClickSound = "Click";
    go->SetActive(true);
    button->onClick.Invoke();
    EXPECT_TRUE(a->SoundDelayTable()->count("Click"));
    EXPECT_EQ(Voices(a), 1);
    go->SetActive(false);
    // Ten frames are 0.167 s: the 0.1 s click has ended and the name is free again. A listener
    // left behind would therefore produce a voice, and could not hide behind the delay.
    Step(10);
    button->onClick.Invoke();  // no longer listened to
    EXPECT_EQ(Voices(a), 0);

    // Without a click sound the button is not listened to at all.
    auto* quiet = Engine::GameObject::Create("Quiet");
    auto* qb = quiet->AddComponent<Engine::Button>();
    quiet->AddComponent<PlayAudio>();
    EXPECT_EQ(qb->onClick.Count(), 0);
}

TEST_F(AudioTest, OnScreenOnlySoundsNeedToBeSeen) {
    auto* a = Ready();
    // Plays Click from a new object at the given place and tells whether it was really played. The
    // clip table is set up again on each call, because the calls follow without a step and the
    // delay would refuse every Click after the first.
    auto play = [&](Engine::Vec2 where, bool onScreenOnly) {
        auto* go = Engine::GameObject::Create("Thing");
        go->SetPosition(where);
        auto* p = go->AddComponent<PlayAudio>();
        p->bOnScreenOnly = onScreenOnly;
        a->InitSoundTableForScene(Engine::Runtime::Get().FindFirst<SceneAudio>());  // a fresh delay table
        p->PlayPlease("Click");
        return a->SoundDelayTable()->count("Click") == 1;
    };
    // Without a main camera there is no screen to be off.
    EXPECT_TRUE(play({100, 0}, true));
    // The main camera is found by its tag. From then on the position counts, and x = 100 lies
    // outside the view.
    auto* cam = Engine::GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Engine::Camera>();
    EXPECT_TRUE(play({0, 0}, true));
    EXPECT_FALSE(play({100, 0}, true));
    EXPECT_TRUE(play({100, 0}, false));
}

TEST_F(AudioTest, EffectsSoundOnARealDevice) {
    // The fixture's SetUp switched the device off, so it is switched on again before any sound is
    // played.
    Engine::AudioDevice::SetEnabled(true);
    auto* a = Ready();
    EXPECT_TRUE(a->PlaySound("Click", -1));
    EXPECT_TRUE(a->PlaySound("Victory", -1));
    EXPECT_TRUE(Engine::AudioDevice::IsOpen());
    EXPECT_EQ(Voices(a), 2);
}

}  // namespace

// ---- the audio manager in the running game ----

namespace {

class AudioInGameTest : public TestSupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // SDL's dummy driver lets the device open on machines without sound hardware. SDL reads
        // the variable when it opens audio, so it is set before the device is enabled.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::AudioDevice::SetEnabled(true);
        Engine::Prefs::SetInt("bHasUser", 1);
    }
    void ToLobby() {
        Boot();
        // A failed ASSERT here leaves only ToLobby, and the calling test runs on.
        ASSERT_TRUE(StepUntilScene("Lobby"));
        Step();  // the lobby's SceneAudio starts
    }
};

TEST_F(AudioInGameTest, AudioGoesLiveWhenLoadingEndsAndTheLobbyPlaysItsMusic) {
    Boot();
    ASSERT_TRUE(Kordan::CGame::Exist());
    EXPECT_EQ(Audio::Get(), nullptr);  // not during loading
    ASSERT_TRUE(StepUntilScene("Lobby"));
    Step();
    auto* a = Audio::Get();
    ASSERT_TRUE(a);
    // The game holds this same object, and it survives scene loads, so the pointer stays usable
    // after the change to Combat below.
    EXPECT_EQ(a, Kordan::CGame::I()->Audio);
    EXPECT_TRUE(a->MusicSource->IsPlaying());
    EXPECT_EQ(a->MusicSource->clip->Name(), "M_Lobby");
    EXPECT_TRUE(a->PlaySound(Constants::Sounds::Click, -1));
    EXPECT_TRUE(a->PlaySound(Constants::Sounds::PartEquiped, -1));

    // The combat brings its own sounds and music; the lobby's groups go.
    Engine::SceneManager::LoadScene("Combat");
    // Both the scene change and the start of the new SceneAudio have to happen before the checks.
    Step(2);
    EXPECT_EQ(a->MusicSource->clip->Name(), "M_Combat");
    EXPECT_TRUE(a->PlaySound(Constants::Sounds::Victory, -1));
    // The lobby accepted this name; it is refused now because Combat's clips have no such group.
    EXPECT_FALSE(a->PlaySound(Constants::Sounds::PartEquiped, -1));
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0);
}

TEST_F(AudioInGameTest, TheSettingsSwitchesDoNotApplyDuringStartUpButTheStoredVolumesDo) {
    // Switched off in the settings: the panel stored both the switch and the volume.
    Engine::Prefs::SetInt("SFXOnOff", 0);
    Engine::Prefs::SetInt("BGMusicOnOff", 0);
    Engine::Prefs::SetFloat("SOUND_VOLUME", 0);
    Engine::Prefs::SetFloat("BG_MUSIC_VOLUME", 0);
    ToLobby();
    auto* a = Audio::Get();
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->PlaySound(Constants::Sounds::Click, -1));
    EXPECT_FLOAT_EQ(a->MusicSource->Volume(), 0.0f);  // plays, silently, until switched on
    a->SetMusicVolume(1);
    EXPECT_FLOAT_EQ(a->MusicSource->Volume(), 1.0f);

    // A switch alone does not reach the volumes at start-up: audio is not live yet then.
    Engine::Runtime::Get().Reset();
    Engine::Prefs::SetInt("SFXOnOff", 0);
    // The preferences survived the reset with a volume of 0, so it is set back to 1. Only the
    // switch now says "off", and the sound plays all the same.
    Engine::Prefs::SetFloat("SOUND_VOLUME", 1);
    ToLobby();
    EXPECT_TRUE(Audio::Get()->PlaySound(Constants::Sounds::Click, -1));
}

}  // namespace
