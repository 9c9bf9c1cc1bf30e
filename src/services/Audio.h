// Audio: the game's sound effects and background music, played through two sources, one for
// effects (overlapping one-shots) and one for the looping music.
//
// Rules:
// - Effects are asked for by sound name ("Click", "Victory", ...). Each scene's SceneAudio
//   lists its clips; a clip named "S_" + name (+ "_" + anything) joins the group of name, and
//   a request plays one clip of the group, at random (index < 0) or by index.
// - The same name is refused while it played less than GlobalSoundDelayValue ago (or, when
//   that is 0 or less, the played clip's length), in time since the scene was loaded.
// - Volumes live in the preference store: "SOUND_VOLUME" and "BG_MUSIC_VOLUME" (floats, 1
//   when absent); "LastActiveSFXVolume" and "LastActiveBGVolume" keep the volume before a mute.
// - Audio::Get() is empty until Init(); every caller checks it.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Constants {
// Sound names the game's code asks for.
namespace Sounds {
inline constexpr const char* Click = "Click";
inline constexpr const char* PartEquiped = "PartEquiped";
inline constexpr const char* LootboxOpen = "LootboxOpen";
inline constexpr const char* Victory = "Victory";
inline constexpr const char* Defeat = "Defeat";
// Further names the game's clips carry, for scene values and the combat's effects.
inline constexpr const char* Hit = "Hit";
inline constexpr const char* Explosion = "Explosion";
inline constexpr const char* PartBreak = "PartBreak";
inline constexpr const char* Saw = "Saw";
inline constexpr const char* Blade = "Blade";
inline constexpr const char* Hammer = "Hammer";
inline constexpr const char* Drill = "Drill";
inline constexpr const char* Flamethrower = "Flamethrower";
inline constexpr const char* Gun = "Gun";
inline constexpr const char* Spikes = "Spikes";
inline constexpr const char* Whoosh = "Whoosh";
inline constexpr const char* Reward = "Reward";
inline constexpr const char* Coin = "Coin";
inline constexpr const char* Tick = "Tick";
}  // namespace Sounds
// Preference keys of the volumes.
namespace AudioKeys {
inline constexpr const char* SFXVolume = "SOUND_VOLUME";
inline constexpr const char* BGMusicVolume = "BG_MUSIC_VOLUME";
inline constexpr const char* LastActiveSFXVolume = "LastActiveSFXVolume";
inline constexpr const char* LastActiveBGVolume = "LastActiveBGVolume";
}  // namespace AudioKeys
}  // namespace Constants

namespace Plumora {

using ClipRef = std::shared_ptr<Engine::AudioClip>;

class SceneAudio;

class Audio : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> SFXSource;
    Engine::Ref<Engine::AudioSource> MusicSource;
    float GlobalSoundDelayValue = 0.1f;

    // Sets the sources' volumes from the stored ones and becomes the live instance. A source
    // the scene did not set is made on a child object ("SFXSource", "MusicSource" looping).
    void Init();
    // The live instance, or nullptr before Init.
    static Audio* Get();
    static Audio* I() { return Get(); }
    bool IsLive() const { return Get() == this; }

    void InitSoundTableForScene(SceneAudio* A);
    // Plays a clip of the named group; Index < 0 picks one at random. False when nothing played.
    bool PlaySound(const std::string& Sound, int Index = -1);
    // Plays the clip once on the effects source, bypassing groups and delays.
    void PlaySound(const ClipRef& Clip);
    Engine::RoutineHandle PlaySoundWithDelay(const std::string& Sound, int Index, float Delay);
    void PlayBGMusic(bool bPlay);
    void SetSFXVolume(float Value);
    void SetMusicVolume(float Value);
    void TemporaryDisableSounds(bool bDisable);
    static void ToggleSFXMute(bool bMute);

    static float SFXVolume();
    static float BGMusicVolume();
    static bool IsMuted() { return SFXVolume() == 0; }
    static bool IsMusicMuted() { return BGMusicVolume() == 0; }
    static float LastActiveSFXVolume();
    static void SetLastActiveSFXVolume(float v);
    static float LastActiveBGVolume();
    static void SetLastActiveBGVolume(float v);

    // "S_Click_2" -> "Click"; "" when the name does not follow the pattern.
    static std::string ParseSoundName(const std::string& Name);
    static ClipRef GetSoundByIndex(const std::vector<ClipRef>& Clips, int Index);

    // The clip groups, by sound name (read-only view for tools and tests).
    const std::map<std::string, std::vector<ClipRef>>& TypeClipTable() const { return TypeClipTable_; }
    bool HasSoundDelayTable() const { return SoundDelayTable_ != nullptr; }
    const std::map<std::string, double>* SoundDelayTable() const { return SoundDelayTable_.get(); }

    void OnDestroy() override;

private:
    bool ProcessPlayRequest(const std::string& SType, int Index);
    bool IsSoundDelayPassed(const std::string& SType, const ClipRef& Clip) const;
    void UpdateSoundDelayTable(const std::string& SType, const ClipRef& Clip);
    void AddSoundToTheTable(const std::string& SoundUID, const ClipRef& ClipToAdd);
    Engine::Routine PlaySoundWithDelayRoutine(std::string Sound, int Index, float Delay);

    std::map<std::string, std::vector<ClipRef>> TypeClipTable_;
    bool bHasClipTable_ = false;
    std::unique_ptr<std::map<std::string, double>> SoundDelayTable_;
    static Engine::Ref<Audio>& Instance();
};

// One per scene: the scene's clips and its music.
class SceneAudio : public Engine::Component {
public:
    std::vector<ClipRef> AllClips;
    ClipRef BGMusic;
    bool bSetBGMusicAtStart = true;

    void Start() override;
};

// Plays named sounds when its object is enabled, disabled or its button clicked. With
// bOnScreenOnly, only while the object is on the main camera's screen.
class PlayAudio : public Engine::Component {
public:
    std::string OnEnableSound;
    std::string OnDisableSound;
    std::string OnClickSound;
    bool bOnScreenOnly = false;

    void OnEnable() override;
    void OnDisable() override;
    void PlayPlease(const std::string& SoundUID);
    void OnButtonClick();

private:
    Engine::Ref<Engine::Button> ListenedButton;
};

}  // namespace Plumora
