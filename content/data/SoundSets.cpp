/*
 * Maps each scene's SoundSet to its clip names and builds a SceneAudio from them. AddSceneAudio
 * takes the names from SoundClipNames and MusicClipName and loads each through LoadSoundClip,
 * which adds folder and extension: S_Coin becomes audio/S_Coin.wav.
 */
#include "content/data/SoundSets.h"

namespace Kordan::Content {
namespace {
const std::vector<std::string> kUi = {"S_Click_1", "S_Click_2", "S_Whoosh", "S_Reward", "S_Coin"};

// Takes a by value, so the shared kUi list is copied and not extended.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

const std::vector<std::string>& SoundClipNames(SoundSet Set) {
    // Built on the first call from kUi, which must be initialised by then; do not call this from
    // another file's static initialiser.
    static const std::vector<std::string> loading = kUi;
    static const std::vector<std::string> lobby =
        With(kUi, {"S_PartEquiped_1", "S_PartEquiped_2", "S_LootboxOpen", "S_Tick"});
    static const std::vector<std::string> combat =
        With(kUi, {"S_LootboxOpen", "S_Tick", "S_Victory", "S_Defeat", "S_Hit_1", "S_Hit_2", "S_Hit_3", "S_Explosion_1",
                   "S_Explosion_2", "S_PartBreak", "S_Saw", "S_Blade", "S_Hammer", "S_Drill", "S_Flamethrower",
                   "S_Gun_1", "S_Gun_2", "S_Spikes"});
    switch (Set) {
        case SoundSet::Loading:
            return loading;
        case SoundSet::Lobby:
            return lobby;
        case SoundSet::Combat:
            return combat;
    }
    // Reached only by a value outside the three enumerators.
    return loading;
}

std::string MusicClipName(SoundSet Set) {
    switch (Set) {
        case SoundSet::Loading:
            return "";
        case SoundSet::Lobby:
            return "M_Lobby";
        case SoundSet::Combat:
            return "M_Combat";
    }
    return "";
}

Plumora::ClipRef LoadSoundClip(const std::string& FileName) {
    return Engine::AudioClip::Load(std::string(AudioFolder) + "/" + FileName + ".wav");
}

Plumora::SceneAudio* AddSceneAudio(SoundSet Set, Engine::GameObject* Parent) {
    auto* go = Engine::GameObject::Create("SceneAudio", Parent);
    auto* sa = go->AddComponent<Plumora::SceneAudio>();
    // A clip that fails to load is left out, so AllClips can be shorter than the name list.
    for (auto& name : SoundClipNames(Set))
        if (auto clip = LoadSoundClip(name)) sa->AllClips.push_back(std::move(clip));
    if (auto music = MusicClipName(Set); !music.empty()) sa->BGMusic = LoadSoundClip(music);
    return sa;
}

}  // namespace Kordan::Content
