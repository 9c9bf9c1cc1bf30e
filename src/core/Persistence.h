// Persistence: every saved value of the game goes through here. Records are stored as JSON
// scrambled with the install's key under "<key>_cr"; settings, time stamps and the hourly
// visit histogram are plain values. A value that cannot be read is logged and answered by
// the caller's default, never thrown.
#pragma once
#include <exception>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/XOREncryption.h"
#include "engine/core/DateTime.h"
#include "engine/core/Json.h"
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
        std::string plain = Engine::Prefs::GetString(Key, "");
        if (!plain.empty()) {
            // An older build stored the JSON unscrambled under the key itself. When that
            // text is unreadable it counts as absent and the scrambled form is tried.
            try {
                return Engine::Json::parse(plain).template get<T>();
            } catch (const std::exception& e) {
                Engine::Log::Error(e.what());
            }
        }
        std::string text = Engine::Prefs::GetString(Key + "_cr", "");
        if (text.empty()) return defaultValue;
        try {
            return Engine::Json::parse(XOREncryption::Decrypt(text, CryptoKey())).template get<T>();
        } catch (const std::exception& e) {
            Engine::Log::Error(e.what());
            return defaultValue;
        }
    }

    // Writes a typed value scrambled under Key + "_cr" and drops an old plain value.
    template <class T>
    static void SaveEncrypted(const std::string& Key, const T& Data) {
        std::string json;
        try {
            json = Engine::JsonText(Engine::Json(Data));
        } catch (const std::exception& e) {
            Engine::Log::Error(e.what());
            return;
        }
        SaveEncryptedText(Key, json);
    }
    static void SaveEncryptedText(const std::string& Key, const std::string& json);

    // The install's key: the identifier under "MB280XGHJ" (made on first need) followed by
    // the configured suffix. Empty when no valid suffix is configured: then nothing is
    // scrambled or written, so a save made with a wrong key can never replace a good one.
    static std::string CryptoKey();
    // The fixed 11-character suffix, read from the settings at start-up.
    static bool SetKeySuffix(const std::string& suffix);
    static const std::string& KeySuffix();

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
};

ENGINE_JSON_DECLARE(Persistence::VisitedTimesWrapper)

}  // namespace Plumora
