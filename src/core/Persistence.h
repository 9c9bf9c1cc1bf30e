// Persistence: every saved value of the game goes through here. Records are stored as JSON
// scrambled with the install's key under "<key>_cr"; settings, time stamps and the hourly
// visit histogram are plain values. A value that cannot be read is logged and answered by
// the caller's default, never thrown.
//
// Saving never loses what the player owns:
// - A write that fails (a full disk, a read-only directory) is kept in memory and tried
//   again, with every other failed write, at the next save; the player is told once that
//   progress is not being saved.
// - The player's records are kept twice (GetEncryptedKept / SaveEncryptedKept): the record
//   and a copy. A record that cannot be read is kept under a side key that is never
//   overwritten, and the copy, when readable, takes its place.
#pragma once
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/Constants.h"
#include "core/XOREncryption.h"
#include "engine/core/DateTime.h"
#include "engine/core/Json.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace Plumora {

class Persistence {
public:
    struct VisitedTimesWrapper {
        std::vector<int> visitedTimes = std::vector<int>(24, 0);
    };

    // Reads a typed value; an unreadable one logs the failure and gives defaultValue.
    template <class T>
    static T GetEncrypted(const std::string& Key, T defaultValue) {
        T value{};
        return TryGetEncrypted(Key, value) == EReadResult::Read ? value : defaultValue;
    }

    // Writes a typed value scrambled under Key + "_cr" and drops an old plain value. False
    // when it is not stored yet (it stays queued and is tried again at the next save).
    // A value whose stored bytes would not change is not written again.
    template <class T>
    static bool SaveEncrypted(const std::string& Key, const T& Data) {
        std::string json = ToJsonText(Data);
        return !json.empty() && SaveEncryptedText(Key, std::move(json));
    }
    static bool SaveEncryptedText(const std::string& Key, std::string json);

    // Saves made while a batch is open are queued and written together, as one write of the
    // store, when the outermost batch closes; reads in between see them. A save point that
    // stores several records opens one, so a combat's records cost one write, not one each.
    class SaveBatch {
    public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
    };
    // The text stored under a store key; inside a batch, what the batch will store there.
    static std::string StoredText(const std::string& StoreKey);

    // How reading a scrambled value went.
    enum class EReadResult { Absent, Read, Unreadable };
    // Reads Key (the plain older form first, then Key + "_cr") into out; an unreadable value
    // logs its failure.
    template <class T>
    static EReadResult TryGetEncrypted(const std::string& Key, T& out) {
        std::string plain = StoredText(Key);
        if (!plain.empty()) {
            try {
                out = Engine::Json::parse(plain).template get<T>();
                return EReadResult::Read;
            } catch (const std::exception& e) {
                Engine::Log::Error(e.what());
            }
        }
        std::string text = StoredText(Key + "_cr");
        if (text.empty()) return plain.empty() ? EReadResult::Absent : EReadResult::Unreadable;
        try {
            out = Engine::Json::parse(XOREncryption::Decrypt(text, CryptoKey())).template get<T>();
            return EReadResult::Read;
        } catch (const std::exception& e) {
            Engine::Log::Error(e.what());
            return EReadResult::Unreadable;
        }
    }

    // A player's record kept with a copy. Reads Key; when it is unreadable, keeps its stored
    // text under a new side key (UnreadableKey) and reads the copy instead, which then
    // replaces it; when neither can be read, defaultValue. The player is told either way.
    template <class T>
    static T GetEncryptedKept(const std::string& Key, T defaultValue) {
        T value{};
        EReadResult main = TryGetEncrypted(Key, value);
        if (main == EReadResult::Read) return value;
        if (main == EReadResult::Unreadable) KeepUnreadable(Key);
        T copy{};
        if (TryGetEncrypted(CopyKey(Key), copy) == EReadResult::Read) {
            RestoredFromCopy(Key, main == EReadResult::Unreadable);
            return copy;
        }
        if (main == EReadResult::Unreadable) LostRecord(Key);
        return defaultValue;
    }
    // Writes the record and its copy in one write of the store (both or neither), or nothing
    // when both already hold these bytes.
    template <class T>
    static bool SaveEncryptedKept(const std::string& Key, const T& Data) {
        std::string json = ToJsonText(Data);
        return !json.empty() && SaveEncryptedTexts({Key, CopyKey(Key)}, std::move(json));
    }
    // Base key of the copy of Key: Key + "_copy".
    static std::string CopyKey(const std::string& Key) { return Key + "_copy"; }
    // The n-th side key of an unreadable Key (n from 1): Key + "_unreadable_" + n.
    static std::string UnreadableKey(const std::string& Key, int n);

    // Whether some save has not been stored (it is being kept in memory and retried).
    static bool IsSavingFailing();
    // Tries the queued writes again; true when none is left.
    static bool RetryPendingWrites();
    // Forgets the queued writes and the failure state (a new store was put in place).
    static void ResetPendingWrites();

    // Things the player must be told, as text ids, oldest first; each id is queued once until
    // taken. The lobby shows them.
    static void NotifyPlayer(const std::string& TextId);
    static std::vector<std::string> TakePlayerNotices();

    // The install's key: the identifier under "MB280XGHJ" (made on first need) followed by
    // the configured suffix. Empty when no valid suffix is configured: then nothing is
    // scrambled or written, so a save made with a wrong key can never replace a good one.
    static std::string CryptoKey();
    // The fixed 11-character suffix, read from the settings at start-up.
    static bool SetKeySuffix(const std::string& suffix);
    static const std::string& KeySuffix();

    // Text ids of the notices.
    static constexpr const char* NoticeSavingFailed = "SID_NOTICE_SAVE_FAILED";
    static constexpr const char* NoticeStoreRecovered = "SID_NOTICE_STORE_RECOVERED";
    static constexpr const char* NoticeRecordRestored = "SID_NOTICE_RECORD_RESTORED";
    static constexpr const char* NoticeRecordLost = "SID_NOTICE_RECORD_LOST";

    static int Lang();
    static void SetLang(int v);
    static bool IsHasSavedLang();
    static int Vibration();
    static void SetVibration(int v);
    static int Sounds();
    static void SetSounds(int v);
    static int BGMusic();
    static void SetBGMusic(int v);

    static void SaveTimeToPersist(const std::string& Key, const Engine::DateTime& DT, bool bSaveSeconds);
    static Engine::DateTime GetTimeFromPersist(const std::string& DateTimeString, bool bSaveSeconds);
    static Engine::DateTime GetTimeFromPersistByKey(const std::string& Key, bool bSaveSeconds);
    static void SetLastActiveTime();
    static Engine::DateTime GetLastActiveTime();
    static bool IsFirstTimePlaying();
    static void AddVisitedTime(const Engine::DateTime& time);
    static int GetMostVisitedTime();

private:
    // The same text scrambled under each base key, queued and written as one.
    static bool SaveEncryptedTexts(const std::vector<std::string>& Keys, std::string json);
    // Written straight into the text, no tree in between (the bytes the library's dump gives).
    template <class T>
    static std::string ToJsonText(const T& Data) {
        try {
            thread_local std::size_t lastSize = 0;
            std::string text;
            text.reserve(lastSize);
            Engine::WriteJsonText(text, Data);
            lastSize = text.size();
            return text;
        } catch (const std::exception& e) {
            Engine::Log::Error(e.what());
            return {};
        }
    }
    static void KeepUnreadable(const std::string& Key);
    static void RestoredFromCopy(const std::string& Key, bool bWasUnreadable);
    static void LostRecord(const std::string& Key);
};

ENGINE_JSON_DECLARE(Persistence::VisitedTimesWrapper)

}  // namespace Plumora
