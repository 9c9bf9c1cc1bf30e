#include "core/Persistence.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>
#include "engine/core/Json.h"

namespace Plumora {
namespace {
using Engine::Prefs;
namespace Keys = Constants::UserPrefKeys;

std::string& Suffix() {
    static std::string s;
    return s;
}

std::string NewGuid() {
    // The identifier only has to differ between installs; it is not a game draw, so it comes
    // from the system's entropy, not the seeded game random.
    std::random_device rd;
    std::uniform_int_distribution<int> nibble(0, 15);
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(nibble(rd) << 4 | nibble(rd));
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string s;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += fmt::format("{:02x}", b[i]);
    }
    return s;
}

const char* TimeFormat(bool bSaveSeconds) { return bSaveSeconds ? "MM/dd/yyyy HH:mm:ss" : "MM/dd/yyyy HH:mm"; }
}  // namespace

bool Persistence::SetKeySuffix(const std::string& suffix) {
    bool ok = suffix.size() == 11 &&
              std::all_of(suffix.begin(), suffix.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    Suffix() = ok ? suffix : std::string();
    return ok;
}
const std::string& Persistence::KeySuffix() { return Suffix(); }

std::string Persistence::CryptoKey() {
    if (Suffix().empty()) return {};
    std::string id = Prefs::GetString(Keys::UserEKey, "");
    if (id.empty()) {
        id = NewGuid();
        Prefs::SetString(Keys::UserEKey, id);
    }
    return id + Suffix();
}

void Persistence::SaveEncryptedText(const std::string& Key, const std::string& json) {
    if (json.empty()) return;
    std::string key = CryptoKey();
    if (key.empty()) {
        Engine::Log::Error(fmt::format("No save key is configured; {} was not saved", Key));
        return;
    }
    std::string scrambled = XOREncryption::Encrypt(json, key);
    if (scrambled.empty()) return;
    Prefs::SetString(Key + "_cr", scrambled);
    if (Prefs::HasKey(Key)) Prefs::DeleteKey(Key);
}

int Persistence::Lang() { return Prefs::GetInt(Keys::Lang, 0); }
void Persistence::SetLang(int v) { Prefs::SetInt(Keys::Lang, v); }
bool Persistence::IsHasSavedLang() { return Prefs::HasKey(Keys::Lang); }
int Persistence::Vibration() { return Prefs::GetInt(Keys::Vibration, 0); }
void Persistence::SetVibration(int v) { Prefs::SetInt(Keys::Vibration, v); }
int Persistence::Sounds() { return Prefs::GetInt(Keys::Sounds, 1); }
void Persistence::SetSounds(int v) { Prefs::SetInt(Keys::Sounds, v); }
int Persistence::BGMusic() { return Prefs::GetInt(Keys::BGMusic, 1); }
void Persistence::SetBGMusic(int v) { Prefs::SetInt(Keys::BGMusic, v); }

void Persistence::SaveTimeToPersist(const std::string& Key, const Engine::DateTime& DT, bool bSaveSeconds) {
    Prefs::SetString(Key, DT.Format(TimeFormat(bSaveSeconds)));
}

Engine::DateTime Persistence::GetTimeFromPersist(const std::string& text, bool bSaveSeconds) {
    if (text.empty()) return {};
    if (auto t = Engine::DateTime::ParseExact(text, TimeFormat(bSaveSeconds), Engine::DateTime::Kind::Local)) return *t;
    Engine::Log::Error("Error parsing Time!");
    return {};
}
Engine::DateTime Persistence::GetTimeFromPersistByKey(const std::string& Key, bool bSaveSeconds) {
    return GetTimeFromPersist(Prefs::GetString(Key, ""), bSaveSeconds);
}

void Persistence::SetLastActiveTime() { SaveTimeToPersist(Keys::LastActiveTime, Engine::WallClock::Now(), false); }
Engine::DateTime Persistence::GetLastActiveTime() { return GetTimeFromPersistByKey(Keys::LastActiveTime, false); }
bool Persistence::IsFirstTimePlaying() { return !Prefs::HasKey(Keys::LastActiveTime); }

namespace {
// The histogram, or nothing when absent or unreadable.
std::optional<std::vector<int>> ReadVisits() {
    std::string text = Prefs::GetString(Keys::VisitedTime, "");
    if (text.empty()) return std::nullopt;
    try {
        return Engine::Json::parse(text).get<Persistence::VisitedTimesWrapper>().visitedTimes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
}  // namespace

void Persistence::AddVisitedTime(const Engine::DateTime& time) {
    if (Prefs::HasKey(Keys::LastActiveTime)) {
        auto last = GetLastActiveTime();
        if (Engine::WallClock::Now().SecondsSince(last) < 30 * 60) return;
    }
    VisitedTimesWrapper w;
    if (auto v = ReadVisits()) w.visitedTimes = *v;
    // A short or damaged histogram is widened rather than indexed out of range.
    if (w.visitedTimes.size() < 24) w.visitedTimes.resize(24, 0);
    w.visitedTimes[static_cast<std::size_t>(time.Hour())] += 1;
    Prefs::SetString(Keys::VisitedTime, Engine::JsonText(Engine::Json(w)));
    SetLastActiveTime();
}

int Persistence::GetMostVisitedTime() {
    auto v = ReadVisits();
    if (!v) return 11;
    if (v->size() < 2) return 0;
    return static_cast<int>(std::max_element(v->begin(), v->end()) - v->begin());
}

ENGINE_JSON_DEFINE(Persistence::VisitedTimesWrapper, visitedTimes)

}  // namespace Plumora
