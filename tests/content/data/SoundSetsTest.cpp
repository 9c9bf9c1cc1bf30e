/*
 * Checks that the clip names listed for each sound set load as real clips, and that a set reaches
 * a live Plumora::Audio component. The first two tests work from the name lists alone; the last
 * two create an Audio object, call Init, add a scene audio for one set and step a frame before
 * looking at the result. The audio device is disabled for the whole fixture, so outcomes are read
 * from clip tables, the music source and the log.
 */
#include "content/data/SoundSets.h"

#include <gtest/gtest.h>

#include <set>

#include "support/AudioFixture.h"

using namespace Kordan::Content;
using Engine::LogLevel;

namespace {

class SoundSetsTest : public TestSupport::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Engine::AudioDevice::SetEnabled(false);
    }
    // The asset root is global, and one test points it at an empty directory, so it goes back here
    // for whichever test runs next.
    void TearDown() override {
        Engine::Assets::SetRoot(KORDAN_ASSET_DIR);
        AudioFixture::TearDown();
    }
};

TEST_F(SoundSetsTest, EveryListedClipIsInTheAssetsAndNamesAGroup) {
    for (auto set : {SoundSet::Loading, SoundSet::Lobby, SoundSet::Combat}) {
        for (auto& name : SoundClipNames(set)) {
            auto clip = LoadSoundClip(name);
            ASSERT_TRUE(clip) << name;
            // An empty result from ParseSoundName means the name belongs to no group. Effects must
            // therefore parse to something, while music below must parse to nothing.
            EXPECT_FALSE(Plumora::Audio::ParseSoundName(clip->Name()).empty()) << name;
            EXPECT_GT(clip->Length(), 0.0f);
            EXPECT_LT(clip->Length(), 3.0f) << name << " is long for an effect";
        }
        // A set may have no music; an empty name skips the checks instead of failing them.
        if (auto music = MusicClipName(set); !music.empty()) {
            auto clip = LoadSoundClip(music);
            ASSERT_TRUE(clip) << music;
            EXPECT_TRUE(Plumora::Audio::ParseSoundName(music).empty());  // music joins no group
            EXPECT_GE(clip->Length(), 15.0f);
        }
    }
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(SoundSetsTest, TheGamesSoundNamesHaveClipsWhereTheyAreAskedFor) {
    // Several clips can share a group, so the names are reduced to distinct groups before the
    // lookups.
    auto groups = [](SoundSet set) {
        std::set<std::string> g;
        for (auto& name : SoundClipNames(set)) g.insert(Plumora::Audio::ParseSoundName(name));
        return g;
    };
    namespace S = Constants::Sounds;
    auto lobby = groups(SoundSet::Lobby), combat = groups(SoundSet::Combat);
    for (auto* n : {S::Click, S::PartEquiped, S::LootboxOpen}) EXPECT_TRUE(lobby.count(n)) << n;
    for (auto* n : {S::Click, S::LootboxOpen, S::Victory, S::Defeat, S::Hit, S::Explosion, S::PartBreak, S::Saw,
                    S::Blade, S::Hammer, S::Drill, S::Flamethrower, S::Gun, S::Spikes})
        EXPECT_TRUE(combat.count(n)) << n;
    for (auto* n : {S::Whoosh, S::Reward, S::Coin}) EXPECT_TRUE(lobby.count(n) && combat.count(n)) << n;
}

TEST_F(SoundSetsTest, ASceneAudioFillsTheLiveAudio) {
    auto* game = Engine::GameObject::Create("Audio");
    auto* audio = game->AddComponent<Plumora::Audio>();
    audio->Init();
    AddSceneAudio(SoundSet::Lobby);
    Step();
    auto& table = audio->TypeClipTable();
    EXPECT_EQ(table.at("Click").size(), 2u);
    EXPECT_EQ(table.at("PartEquiped").size(), 2u);
    EXPECT_TRUE(audio->PlaySound(Constants::Sounds::PartEquiped, -1));
    EXPECT_TRUE(audio->MusicSource->IsPlaying());
    EXPECT_EQ(audio->MusicSource->clip->Name(), "M_Lobby");
}

TEST_F(SoundSetsTest, AMissingClipFileIsLoggedAndLeftOut) {
    TestSupport::TempDir dir;
    Engine::Assets::SetRoot(dir.path.string());
    auto* audio = Engine::GameObject::Create("Audio")->AddComponent<Plumora::Audio>();
    audio->Init();
    // AllClips and BGMusic are settled as soon as AddSceneAudio returns, before a frame runs. The
    // later Step shows that the live audio copes with a set that has neither clips nor music.
    auto* sa = AddSceneAudio(SoundSet::Combat);
    EXPECT_TRUE(sa->AllClips.empty());
    EXPECT_EQ(sa->BGMusic, nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to load sound audio/S_Victory.wav: no such file"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to load sound audio/M_Combat.wav: no such file"));
    Step();
    EXPECT_FALSE(audio->PlaySound(Constants::Sounds::Victory, -1));
    EXPECT_FALSE(audio->MusicSource->IsPlaying());
}

}  // namespace
