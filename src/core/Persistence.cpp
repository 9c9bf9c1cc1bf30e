#include "core/Persistence.h"

#include <algorithm>
#include <random>
#include <utility>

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
    bool ok =
        suffix.size() == 11 && std::all_of(suffix.begin(), suffix.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    Suffix() = ok ? suffix : std::string();
    return ok;
}
const std::string& Persistence::KeySuffix() { return Suffix(); }

namespace {
// Writes that have not reached the store yet, by store key, oldest first; a later write of
// the same key replaces the queued text.
struct PendingWrites {
    std::vector<std::pair<std::string, std::string>> Writes;
    bool bFailing = false;
    std::vector<std::string> Notices;
    const Engine::IPrefsStore* Store = nullptr;  // the store they are meant for

    void Queue(const std::string& key, const std::string& text) {
        for (auto& w : Writes)
            if (w.first == key) {
                w.second = text;
                return;
            }
        Writes.emplace_back(key, text);
    }
    int OpenBatches = 0;

    const std::string* Queued(const std::string& key) const {
        for (auto& w : Writes)
            if (w.first == key) return &w.second;
        return nullptr;
    }
    bool IsQueued(const std::string& key) const { return Queued(key) != nullptr; }
    // Writes what is queued as one write of the store (all or none); true when it went in.
    bool Flush() {
        if (!Writes.empty() && Prefs::SetStrings(Writes)) {
            for (auto& [k, text] : Writes) {
                // The plain form of an older build goes once the scrambled one is stored.
                if (k.size() > 3 && k.compare(k.size() - 3, 3, "_cr") == 0) {
                    std::string plain = k.substr(0, k.size() - 3);
                    if (Prefs::HasKey(plain)) Prefs::DeleteKey(plain);
                }
            }
            Writes.clear();
        }
        if (!Writes.empty() && !bFailing) {
            bFailing = true;
            Engine::Log::Error(
                fmt::format("Progress is not being saved: {} values could not be written", Writes.size()));
            Persistence::NotifyPlayer(Persistence::NoticeSavingFailed);
        } else if (Writes.empty() && bFailing) {
            bFailing = false;
            Engine::Log::Info("Progress is being saved again");
        }
        return Writes.empty();
    }
};
PendingWrites& Pending() {
    static PendingWrites p;
    // Queued writes and notices belong to one store: a store put in place later starts clean.
    if (p.Store != &Prefs::Store()) p = PendingWrites{{}, false, {}, &Prefs::Store(), p.OpenBatches};
    return p;
}
}  // namespace

std::string Persistence::CryptoKey() {
    if (Suffix().empty()) return {};
    std::string id = Prefs::GetString(Keys::UserEKey, "");
    if (id.empty()) {
        // An identifier that could not be stored yet is still the one everything is
        // scrambled with; it is stored before any value scrambled with it.
        for (auto& w : Pending().Writes)
            if (w.first == Keys::UserEKey) id = w.second;
        if (id.empty()) {
            id = NewGuid();
            if (!Prefs::SetString(Keys::UserEKey, id)) Pending().Queue(Keys::UserEKey, id);
        }
    }
    return id + Suffix();
}

bool Persistence::SaveEncryptedText(const std::string& Key, std::string json) {
    return SaveEncryptedTexts({Key}, std::move(json));
}

bool Persistence::SaveEncryptedTexts(const std::vector<std::string>& Keys, std::string json) {
    if (json.empty()) return false;
    std::string key = CryptoKey();
    if (key.empty()) {
        for (auto& k : Keys) Engine::Log::Error(fmt::format("No save key is configured; {} was not saved", k));
        return false;
    }
    const std::string scrambled = XOREncryption::EncryptInPlace(json, key);
    if (scrambled.empty()) return false;
    auto& pending = Pending();
    bool bQueued = false;
    for (auto& k : Keys) {
        const std::string stored = k + "_cr";
        // Bytes the store holds, or is about to, are not written again.
        const std::string* queued = pending.Queued(stored);
        if ((queued ? *queued == scrambled : Prefs::HoldsString(stored, scrambled)) && !Prefs::HasKey(k)) continue;
        pending.Queue(stored, scrambled);
        bQueued = true;
    }
    // Inside a batch the write waits for the batch; its failure is told then.
    if (pending.OpenBatches > 0) return true;
    if (bQueued || !pending.Writes.empty()) pending.Flush();
    for (auto& k : Keys)
        if (pending.IsQueued(k + "_cr")) return false;
    return true;
}

std::string Persistence::StoredText(const std::string& StoreKey) {
    // Outside a batch a value is what the store holds: one that could not be written is not.
    if (Pending().OpenBatches > 0)
        if (const std::string* queued = Pending().Queued(StoreKey)) return *queued;
    return Prefs::GetString(StoreKey, "");
}

Persistence::SaveBatch::SaveBatch() { ++Pending().OpenBatches; }
Persistence::SaveBatch::~SaveBatch() {
    auto& pending = Pending();
    if (--pending.OpenBatches == 0 && !pending.Writes.empty()) pending.Flush();
}

bool Persistence::IsSavingFailing() { return Pending().bFailing; }
bool Persistence::RetryPendingWrites() { return Pending().Writes.empty() || Pending().Flush(); }
void Persistence::ResetPendingWrites() {
    Pending().Writes.clear();
    Pending().bFailing = false;
}

void Persistence::NotifyPlayer(const std::string& TextId) {
    auto& n = Pending().Notices;
    if (std::find(n.begin(), n.end(), TextId) == n.end()) n.push_back(TextId);
}
std::vector<std::string> Persistence::TakePlayerNotices() { return std::exchange(Pending().Notices, {}); }

std::string Persistence::UnreadableKey(const std::string& Key, int n) {
    return fmt::format("{}_unreadable_{}", Key, n);
}

void Persistence::KeepUnreadable(const std::string& Key) {
    int n = 1;
    while (Prefs::HasKey(UnreadableKey(Key, n) + "_cr") || Prefs::HasKey(UnreadableKey(Key, n))) ++n;
    const std::string side = UnreadableKey(Key, n);
    // Both forms, as stored: the text is kept byte for byte for whoever can mend it.
    if (std::string plain = Prefs::GetString(Key, ""); !plain.empty()) Pending().Queue(side, plain);
    if (std::string text = Prefs::GetString(Key + "_cr", ""); !text.empty()) Pending().Queue(side + "_cr", text);
    Pending().Flush();
    Engine::Log::Error(fmt::format("Saved {} could not be read; kept it under {}", Key, side));
}

void Persistence::RestoredFromCopy(const std::string& Key, bool bWasUnreadable) {
    Engine::Log::Warning(
        fmt::format("Saved {} was {}; restored it from its copy", Key, bWasUnreadable ? "unreadable" : "missing"));
    // The copy's stored text becomes the record again.
    const std::string copy = CopyKey(Key);
    if (std::string text = Prefs::GetString(copy + "_cr", ""); !text.empty())
        Pending().Queue(Key + "_cr", text);
    else if (std::string plain = Prefs::GetString(copy, ""); !plain.empty())
        Pending().Queue(Key, plain);
    Pending().Flush();
    NotifyPlayer(NoticeRecordRestored);
}

void Persistence::LostRecord(const std::string& Key) {
    Engine::Log::Error(fmt::format("Saved {} and its copy could not be read; starting it anew", Key));
    NotifyPlayer(NoticeRecordLost);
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
