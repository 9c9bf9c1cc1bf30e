// The load after the decoder: the input is a record's JSON, stored scrambled as the game
// writes it, then loaded and used the way start-up and the first minutes of play use it.
// The first byte picks the record: profile, stats or loot box slots.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "car/FCar.h"
#include "content/data/LootBoxAssets.h"
#include "core/Item.h"
#include "core/Persistence.h"
#include "core/Stats.h"
#include "core/XOREncryption.h"
#include "engine/core/Runtime.h"
#include "lootbox/LootBoxController.h"
#include "profile/User.h"

namespace {
void UseProfile() {
    Kordan::FUserData d = Kordan::User::LoadData();
    auto copy = Kordan::FCar::Copy(std::make_shared<Kordan::FCar>(d.UserCar));
    copy->RemoveAllDisconnectedParts();
    (void)copy->GetPilot();
    (void)copy->IsValid();
    if (d.Inv.Data)
        for (auto& [type, byUid] : *d.Inv.Data)
            for (auto& [uid, item] : byUid) d.Inv.Add(item, true);
    Plumora::Persistence::SaveEncryptedKept("UserData", d);
}

void UseStats() {
    auto* s = Engine::GameObject::Create("User")->AddComponent<Plumora::Stats>();
    s->BeginPlay("DefaultStatsSaveKey");
    for (const char* name : {"TotalCombats", "TotalWins", "WinsTillReward"}) s->Set_INT(name, s->Get_INT(name) + 1);
    s->Save();
}

void UseBoxes() {
    static auto config = Kordan::Content::LoadLootBoxConfig(Kordan::Content::LootBoxConfigAddress);
    auto* c = Engine::GameObject::Create("LootBoxController")->AddComponent<Kordan::LootBoxController>();
    c->Data = config;
    c->BeginPlay();
    for (int i = 0; i < static_cast<int>(c->PlayerBoxes.Slots.size()); ++i) {
        c->BoxAction(i, 3600);
        c->BoxAction(i, 3600);
    }
    c->ToggleTickCoroutine(true);
    Engine::Runtime::Get().Frame(1.1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    KordanFuzz::Init();
    KordanFuzz::Fresh();
    const std::string json(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* keys[] = {"UserData_cr", "DefaultStatsSaveKey_cr", "LootBoxesKey_cr"};
    const int which = data[0] % 3;
    Engine::Prefs::SetString(keys[which], Plumora::XOREncryption::Encrypt(json, Plumora::Persistence::CryptoKey()));
    if (which == 0)
        UseProfile();
    else if (which == 1)
        UseStats();
    else
        UseBoxes();
    return 0;
}
