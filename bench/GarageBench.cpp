// The garage on the real lobby scene with a SQLite store on disk: the frame of a drop that
// saves the whole profile, a shift of a 40-part car, and the frame that opens the constructor
// over a full car and a long list. Each figure is the time of the frames that do the work,
// measured around them (the frames of the drag before the drop are left out).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

// The inventory store names the JSON library's ordered map, which it takes from the build's precompiled header.
#include <nlohmann/json.hpp>

#include "car/KordanStatics.h"
#include "car/SparePartsConfig.h"
#include "content/Content.h"
#include "content/data/GameSettings.h"
#include "core/Configs.h"
#include "core/Constants.h"
#include "core/Persistence.h"
#include "engine/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/CGame.h"
#include "game/LoadingGameMode.h"
#include "garage/Constructor.h"
#include "garage/LobbyGameMode.h"
#include "garage/UIConstructor.h"
#include "garage/UIConstructorGrid.h"
#include "garage/UIInventory.h"
#include "garage/UILobby.h"
#include "garage/UISparePart.h"
#include "profile/User.h"

using namespace Kordan;
using Engine::Vec2;

namespace {
constexpr double Dt = 1.0 / 60;

void Frame() { Engine::Runtime::Get().Frame(Dt); }
void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}
bool FramesUntil(const std::function<bool()>& pred, int max = 1200) {
    for (int i = 0; i < max && !pred(); ++i) Frame();
    return pred();
}
double Timed(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

UIConstructor* Garage() { return LobbyGameMode::I()->UI->UIConstr.Get(); }
FUserData& Profile() { return CGame::I()->MyUser->Data; }
Vec2 Centre(Engine::GameObject* g) { return Engine::RectTransform::Of(g)->ScreenCenter(); }
Vec2 CellCentre(Vec2Int c) { return Centre(Garage()->UIGrid->GetSlot(c.x, c.y)->gameObject()); }

// A profile with `parts` armour parts filling the grid column by column beside the pilot,
// and every catalogue model plus made-up armour models up to `entries` in the inventory.
FUserData BigProfile(int parts, int entries) {
    FUserData d;
    const auto& all = *Configs::I()->AllSpares;
    SparePartPtr pilot, armour;
    for (auto& p : *all.Data) {
        if (!pilot && p->MyType == FSparePart::EType::PILOT) pilot = p;
        if (!armour && p->MyType == FSparePart::EType::ARMOR) armour = p;
    }
    d.UserCar.UID = "Bench";
    for (int i = 0; i < parts; ++i) {
        auto p = std::make_shared<FSparePart>(*(i == 0 ? pilot : armour));
        p->Slot = {i / FCar::GridHeight, i % FCar::GridHeight};
        d.UserCar.AddPart(p);
        d.Inv.Add(Plumora::Item::Make(ToString(p->MyType), p->UID, 1, 0), true);
    }
    int n = 0;
    for (auto& item : all.GetAllPartsAsItems()) {
        if (n++ >= entries) break;
        item->Amount = 3;
        d.Inv.Add(item, true);
    }
    for (; n < entries; ++n) d.Inv.Add(Plumora::Item::Make("ARMOR", "BenchArmour" + std::to_string(n), 3, 0), true);
    return d;
}

// The lobby on a store in a temporary folder holding the given profile.
struct Lobby {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kordan-garage-bench";
    explicit Lobby(int parts, int entries) {
        std::filesystem::remove_all(dir);
        Engine::Log::SetConsoleEnabled(false);
        Engine::Runtime::Get().Reset();
        Engine::Prefs::Use(Engine::SqlitePrefsStore::Open((dir / "prefs.db").string()));
        Content::ApplySettings();
        Content::RegisterAll();
        Engine::Prefs::SetInt(Constants::SaveKeys::HasUser, 1);
        Engine::SceneManager::LoadScene(Constants::Scenes::Loading);
        Frame();
        if (LoadingGameMode::Exist()) LoadingGameMode::I()->LoadingTime = 0;
        FramesUntil([] { return LobbyGameMode::Exist() && LobbyGameMode::I()->IsStarted(); });
        // The profile is put in place, saved and read again by a fresh start.
        Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, BigProfile(parts, entries));
        Engine::Runtime::Get().Reset();
        Content::RegisterAll();
        Engine::SceneManager::LoadScene(Constants::Scenes::Loading);
        Frame();
        if (LoadingGameMode::Exist()) LoadingGameMode::I()->LoadingTime = 0;
        FramesUntil([] { return LobbyGameMode::Exist() && LobbyGameMode::I()->IsStarted(); });
        Frames(60);
    }
    ~Lobby() {
        Engine::Runtime::Get().Reset();
        Engine::Prefs::Use(nullptr);
        std::filesystem::remove_all(dir);
    }
    // A tap on the car; the time of the frame that takes the release, which opens the garage.
    double Open() {
        const Vec2 at = Centre(Engine::GameObject::Find("CarTapArea"));
        Engine::Input::Push({0, Engine::PointerAction::Down, at});
        Frame();
        Engine::Input::Push({0, Engine::PointerAction::Up, at});
        const double t = Timed(Frame);
        Frames(60);
        return t;
    }
    void Close() {
        Engine::Input::PushKey("Escape", true);
        Frame();
        Engine::Input::PushKey("Escape", false);
        Frames(60);
    }
};
}  // namespace

// A part dragged out of the list onto a free cell next to the car: the frame of the drop,
// which equips the part and saves the whole profile. The part is taken off again (Delete over
// it) between the measured drops.
static void BM_GarageDropFrameWithSave(benchmark::State& state) {
    Lobby lobby(static_cast<int>(state.range(0)), 40);
    lobby.Open();
    // The first model of the list with parts to spare in sight, and the first free cell beside the car.
    UIInventorySparePart* entry = nullptr;
    for (auto& i : KordanStatics::AllSpareParts(Constructor::I()->UnequipedStore()))
        if (i->Amount > 0 && i->Type == "ARMOR")
            if (auto* e = Garage()->UIInv->Entry(i->Type, i->UID);
                e && Engine::EventSystem::Raycast(Centre(e->gameObject())).gameObject) {
                entry = e;
                break;
            }
    Vec2Int cell{-1, -1};
    for (int x = 0; x < FCar::GridWidth && cell.x < 0; ++x)
        for (int y = 0; y < FCar::GridHeight && cell.x < 0; ++y)
            if (!Profile().UserCar.GetPart({x, y}) && !Profile().UserCar.GetNeighbors({x, y}).empty()) cell = {x, y};
    if (!entry || cell.x < 0) {
        state.SkipWithError("no entry or no free cell");
        return;
    }
    const Vec2 from = Centre(entry->gameObject()), to = CellCentre(cell);
    for (auto _ : state) {
        Engine::Input::Push({0, Engine::PointerAction::Down, from});
        Frame();
        Engine::Input::Push({0, Engine::PointerAction::Move, from + Vec2{-40, 0}});
        Frame();
        for (int i = 1; i <= 4; ++i) {
            Engine::Input::Push({0, Engine::PointerAction::Move, Vec2::Lerp(from + Vec2{-40, 0}, to, i / 4.f)});
            Frame();
        }
        Engine::Input::Push({0, Engine::PointerAction::Up, to});
        state.SetIterationTime(Timed(Frame));
        if (!Profile().UserCar.GetPart(cell)) {
            state.SkipWithError("the drop did not equip");
            return;
        }
        Frames(20);
        Engine::Input::Push({-1, Engine::PointerAction::Move, to});
        Engine::Input::PushKey("Delete", true);
        Frame();
        Engine::Input::PushKey("Delete", false);
        Frames(20);
    }
}
BENCHMARK(BM_GarageDropFrameWithSave)->Arg(8)->Arg(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 40-part car shifted one cell right and back by the arrow buttons: each shift moves every
// part and saves after each move. The time of the frame of each tap's release.
static void BM_GarageShiftFortyParts(benchmark::State& state) {
    Lobby lobby(40, 40);
    lobby.Open();
    auto tap = [](const char* name) {
        const Vec2 at = Centre(Engine::GameObject::Find(name));
        Engine::Input::Push({0, Engine::PointerAction::Down, at});
        Frame();
        Engine::Input::Push({0, Engine::PointerAction::Up, at});
        const double t = Timed(Frame);
        Frames(30);
        return t;
    };
    const Vec2Int pilot = Profile().UserCar.GetPilot()->Slot;
    for (auto _ : state) {
        const double right = tap("ArrowRight");
        if (Profile().UserCar.GetPilot()->Slot.x != pilot.x + 1) {
            state.SkipWithError("the car did not shift");
            return;
        }
        state.SetIterationTime(right);
        tap("ArrowLeft");
    }
    state.counters["parts"] = static_cast<double>(Profile().UserCar.Parts->size());
}
BENCHMARK(BM_GarageShiftFortyParts)->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame of the tap on the car that opens the constructor over a 48-part car with 60
// models in the list; closed again with Escape between the measured openings.
static void BM_GarageOpenFullCar(benchmark::State& state) {
    Lobby lobby(48, 60);
    for (auto _ : state) {
        state.SetIterationTime(lobby.Open());
        if (!Garage()->IsOpen()) {
            state.SkipWithError("the garage did not open");
            return;
        }
        lobby.Close();
    }
    state.counters["parts"] = static_cast<double>(Profile().UserCar.Parts->size());
    state.counters["entries"] = Garage()->UIInv->EntryCount();
}
BENCHMARK(BM_GarageOpenFullCar)->UseManualTime()->Unit(benchmark::kMillisecond);
