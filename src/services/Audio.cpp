/*
 * Plays sound effects by name and background music, with volumes kept in the preferences. Init
 * creates the two sources and registers the instance; after that each SceneAudio hands over its
 * clips on Start, and InitSoundTableForScene groups them by the name parsed from the clip.
 * PlaySound by name needs that table: it picks a clip of the group, refuses it if the same name
 * was played too recently, and otherwise plays it and notes the time. PlayAudio components reach
 * the same path through the registered instance on enable, disable and click.
 */
#include "services/Audio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"

namespace Plumora {
namespace {
namespace Keys = Constants::AudioKeys;
using Engine::Prefs;
}  // namespace

Engine::Ref<Audio>& Audio::Instance() {
    static Engine::Ref<Audio> instance;
    return instance;
}

Audio* Audio::Get() { return Instance().Get(); }

// A volume that was never stored reads as 1, so a new player starts at full volume.
float Audio::SFXVolume() { return Prefs::GetFloat(Keys::SFXVolume, 1); }
float Audio::BGMusicVolume() { return Prefs::GetFloat(Keys::BGMusicVolume, 1); }
float Audio::LastActiveSFXVolume() { return Prefs::GetFloat(Keys::LastActiveSFXVolume, 1); }
void Audio::SetLastActiveSFXVolume(float v) { Prefs::SetFloat(Keys::LastActiveSFXVolume, v); }
float Audio::LastActiveBGVolume() { return Prefs::GetFloat(Keys::LastActiveBGVolume, 1); }
void Audio::SetLastActiveBGVolume(float v) { Prefs::SetFloat(Keys::LastActiveBGVolume, v); }

void Audio::Init() {
    // Sources that are already set are kept, so running Init again creates no second pair.
    if (!SFXSource)
        SFXSource = Engine::GameObject::Create("SFXSource", gameObject())->AddComponent<Engine::AudioSource>();
    if (!MusicSource) {
        auto* m = Engine::GameObject::Create("MusicSource", gameObject())->AddComponent<Engine::AudioSource>();
        m->loop = true;
        MusicSource = m;
    }
    SoundDelayTable_ = std::make_unique<std::map<std::string, double>>();
    if (auto* s = SFXSource.Get()) s->SetVolume(SFXVolume());
    if (auto* m = MusicSource.Get()) m->SetVolume(BGMusicVolume());
    Instance() = Engine::Ref<Audio>(this);
}

void Audio::OnDestroy() {
    // Only the registered instance clears the registration; destroying another Audio object leaves
    // the active one in place.
    if (Instance().Get() == this) Instance().Reset();
}

void Audio::InitSoundTableForScene(SceneAudio* A) {
    TypeClipTable_.clear();
    bHasClipTable_ = true;
    // The noted times count from level load, so they must not outlive the level: a sound noted at
    // 300 seconds would be refused for about 300 seconds in the next scene.
    SoundDelayTable_ = std::make_unique<std::map<std::string, double>>();
    if (!A) {
        Engine::Log::Error("Unable to load sounds for Current Scene! " + Engine::SceneManager::GetActiveScene().name,
                           this);
        return;
    }
    // Null entries and clips whose name doesn't parse are skipped. Clips that share a parsed name
    // become variants in one group.
    for (auto& clip : A->AllClips) {
        if (!clip) continue;
        std::string name = ParseSoundName(clip->Name());
        if (!name.empty()) AddSoundToTheTable(name, clip);
    }
    auto* music = MusicSource.Get();
    if (!music) return;
    // A clip that isn't set to start at once is still assigned, so PlayBGMusic can start it later.
    // In that case, and when the scene has no music, control falls through to Stop and the
    // previous scene's music ends.
    if (A->BGMusic) {
        music->clip = A->BGMusic;
        if (A->bSetBGMusicAtStart) {
            music->Play();
            return;
        }
    }
    music->Stop();
}

// Takes the part between "S_" and the next underscore, so "S_Click_2" and "S_Click" both give
// "Click". Without the prefix the result is empty. An underscore directly after the prefix doesn't
// count as a separator: "S__A" gives "_A".
std::string Audio::ParseSoundName(const std::string& Name) {
    if (Name.size() < 2 || Name.compare(0, 2, "S_") != 0) return {};
    std::string rest = Name.substr(2);
    auto u = rest.find('_');
    if (u != std::string::npos && u > 0) return rest.substr(0, u);
    return rest;
}

void Audio::AddSoundToTheTable(const std::string& SoundUID, const ClipRef& ClipToAdd) {
    TypeClipTable_[SoundUID].push_back(ClipToAdd);
}

ClipRef Audio::GetSoundByIndex(const std::vector<ClipRef>& Clips, int Index) {
    if (Index < 0 || Index >= static_cast<int>(Clips.size())) return nullptr;
    return Clips[static_cast<std::size_t>(Index)];
}

bool Audio::PlaySound(const std::string& Sound, int Index) {
    // A stored volume of 0 counts as muted, and the request ends here before the delay table is
    // touched.
    if (!SFXSource || SFXVolume() == 0 || !bHasClipTable_) return false;
    return ProcessPlayRequest(Sound, Index);
}

bool Audio::ProcessPlayRequest(const std::string& SType, int Index) {
    auto it = TypeClipTable_.find(SType);
    if (it == TypeClipTable_.end()) return false;
    const auto& group = it->second;
    // A negative index picks a random variant; any other must exist in the group or nothing is
    // played. A group has at least one clip, because a key is created only together with its first
    // clip.
    ClipRef clip = Index < 0 ? GetSoundByIndex(group, Engine::Random::Range(0, static_cast<int>(group.size())))
                             : GetSoundByIndex(group, Index);
    if (!clip || !IsSoundDelayPassed(SType, clip)) return false;
    // Noted only for a sound that is really played; if refused requests were noted too, rapid
    // repeats would keep pushing the wait further out.
    UpdateSoundDelayTable(SType, clip);
    SFXSource->PlayOneShot(clip);
    return true;
}

bool Audio::IsSoundDelayPassed(const std::string& SType, const ClipRef& Clip) const {
    if (!Clip) return false;
    // The wait applies to the name, not to the single clip, so another variant is held back as
    // well. With no global delay and a clip of 0.5 seconds, a sound played at 10.0 is refused at
    // 10.4 and also at exactly 10.5, and allowed just after. A global delay of 0.1 would allow it
    // just after 10.1.
    double delay = GlobalSoundDelayValue > 0 ? GlobalSoundDelayValue : Clip->Length();
    if (!SoundDelayTable_) return true;
    auto it = SoundDelayTable_->find(SType);
    if (it == SoundDelayTable_->end()) return true;
    return it->second + delay < Engine::Time::TimeSinceLevelLoad();
}

void Audio::UpdateSoundDelayTable(const std::string& SType, const ClipRef& Clip) {
    if (!Clip) return;
    if (!SoundDelayTable_) {
        Engine::Log::Error("[ERROR] SoundManager Error! SoundDelayTable is nt initilized!", this);
        return;
    }
    (*SoundDelayTable_)[SType] = Engine::Time::TimeSinceLevelLoad();
}

// Plays the clip directly, without the name table, the repeat delay or the stored-volume check of
// the overload by name.
void Audio::PlaySound(const ClipRef& Clip) {
    if (auto* s = SFXSource.Get()) s->PlayOneShot(Clip);
}

Engine::RoutineHandle Audio::PlaySoundWithDelay(const std::string& Sound, int Index, float Delay) {
    return StartRoutine(PlaySoundWithDelayRoutine(Sound, Index, Delay));
}

// Sound is taken by value because the coroutine outlives the call; a reference could dangle by the
// time the wait ends. Muting and the repeat delay are checked after the wait, so a sound muted in
// the meantime stays silent.
Engine::Routine Audio::PlaySoundWithDelayRoutine(std::string Sound, int Index, float Delay) {
    co_await Engine::WaitSeconds(Delay);
    PlaySound(Sound, Index);
}

void Audio::PlayBGMusic(bool bPlay) {
    auto* music = MusicSource.Get();
    if (!music || !music->clip) return;
    if (!bPlay)
        music->Stop();
    else if (BGMusicVolume() != 0)
        music->Play();
}

void Audio::SetSFXVolume(float Value) {
    Prefs::SetFloat(Keys::SFXVolume, Value);
    if (auto* s = SFXSource.Get()) s->SetVolume(Value);
}

void Audio::SetMusicVolume(float Value) {
    Prefs::SetFloat(Keys::BGMusicVolume, Value);
    if (auto* m = MusicSource.Get()) m->SetVolume(Value);
}

void Audio::TemporaryDisableSounds(bool bDisable) {
    float v = bDisable ? 0.0f : 1.0f;
    if (SFXVolume() != 0)
        if (auto* s = SFXSource.Get()) s->SetVolume(v);
    if (BGMusicVolume() != 0)
        if (auto* m = MusicSource.Get()) m->SetVolume(v);
}

void Audio::ToggleSFXMute(bool bMute) {
    if (!Get()) return;
    if (bMute) {
        // Muting twice must not overwrite the remembered volume with the muted one.
        if (SFXVolume() != 0) SetLastActiveSFXVolume(SFXVolume());
        Prefs::SetFloat(Keys::SFXVolume, 0);
    } else {
        Prefs::SetFloat(Keys::SFXVolume, LastActiveSFXVolume());
    }
}

// ---- SceneAudio ----

void SceneAudio::Start() {
    if (auto* a = Audio::Get()) a->InitSoundTableForScene(this);
}

// ---- PlayAudio ----

void PlayAudio::OnEnable() {
    if (!OnClickSound.empty())
        if (auto* button = GetComponent<Engine::Button>()) {
            // The button is remembered so that OnDisable removes the handler from it; otherwise
            // each enable would add one more handler and a click would ask for the sound several
            // times.
            button->onClick.Add(this, &PlayAudio::OnButtonClick);
            ListenedButton = button;
        }
    PlayPlease(OnEnableSound);
}

void PlayAudio::OnDisable() {
    if (auto* button = ListenedButton.Get()) button->onClick.Remove(this, &PlayAudio::OnButtonClick);
    ListenedButton.Reset();
    PlayPlease(OnDisableSound);
}

void PlayAudio::OnButtonClick() { PlayPlease(OnClickSound); }

void PlayAudio::PlayPlease(const std::string& SoundUID) {
    if (SoundUID.empty()) return;
    if (bOnScreenOnly)
        if (auto* cam = Engine::Camera::Main(); cam && !cam->IsOnScreen(gameObject()->Position())) return;
    if (auto* a = Audio::Get()) a->PlaySound(SoundUID, -1);
}

}  // namespace Plumora
