// The language tables: the input is a table, read as the game reads one and looked up.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/Locale.h"
#include "core/TimerFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KordanFuzz::Init();
    KordanFuzz::Fresh();
    auto table = Plumora::Locale::ParseTable(std::string(reinterpret_cast<const char*>(data), size));
    if (!table) return 0;
    auto* l = Engine::GameObject::Create("Locale")->AddComponent<Plumora::Locale>();
    l->InitLocaleDictionary(*table);
    for (auto& e : table->Data) (void)Plumora::Locale::GetText(e.SID);
    (void)Plumora::Locale::GetText("SID_LOBBY_STATS");
    return 0;
}
