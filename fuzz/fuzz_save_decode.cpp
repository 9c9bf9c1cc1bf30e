// The save decoder: any stored text under the player's record keys (scrambled or plain),
// the time stamps and the visit histogram. Nothing may crash, hang or leak; an unreadable
// value is kept aside and answered by the default.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/Persistence.h"
#include "core/Stats.h"
#include "lootbox/FLootBox.h"
#include "profile/User.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Plumora::Persistence;
    KordanFuzz::Init();
    KordanFuzz::Fresh();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"UserData_cr", "DefaultStatsSaveKey_cr", "LootBoxesKey", "UserData_copy"})
        Engine::Prefs::SetString(key, text);
    (void)Persistence::GetEncryptedKept<std::shared_ptr<Kordan::FUserData>>("UserData", nullptr);
    (void)Persistence::GetEncryptedKept<std::shared_ptr<Kordan::FStats>>("DefaultStatsSaveKey", nullptr);
    (void)Persistence::GetEncryptedKept<std::shared_ptr<Kordan::FLootBoxStore>>("LootBoxesKey", nullptr);
    Engine::Prefs::SetString("VisitedTime", text);
    (void)Persistence::GetMostVisitedTime();
    Persistence::AddVisitedTime(Engine::WallClock::Now());
    (void)Persistence::GetTimeFromPersist(text, true);
    (void)Persistence::GetTimeFromPersist(text, false);
    (void)Persistence::TakePlayerNotices();
    return 0;
}
