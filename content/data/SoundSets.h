// The game's sounds by scene: which clips of assets/audio/ each scene's SceneAudio lists and
// which music loop it plays. Clip files are named "S_" + sound name (+ "_" + variant) for
// effects and "M_" + scene for music (tools/gen_sounds.py makes them).
#pragma once
#include <string>
#include <vector>

#include "services/Audio.h"

namespace Kordan::Content {

enum class SoundSet { Loading, Lobby, Combat };

// Folder of the clips under the asset root.
inline constexpr const char* AudioFolder = "audio";

// Clip file names (without folder and extension) of a scene's effects, and its music.
const std::vector<std::string>& SoundClipNames(SoundSet Set);
std::string MusicClipName(SoundSet Set);  // "" for none

// Loads a clip by file name from the audio folder; nullptr (logged) when it is missing.
Plumora::ClipRef LoadSoundClip(const std::string& FileName);

// Adds the scene's SceneAudio (its clips and music) on a new object under parent.
Plumora::SceneAudio* AddSceneAudio(SoundSet Set, Engine::GameObject* Parent = nullptr);

}  // namespace Kordan::Content
