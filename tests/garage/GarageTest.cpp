// The garage played through the real game: the lobby scene, its garage screen and the
// Constructor, driven by pointer input injected where a player's finger would go, with the
// saved profile read back from the store after every change.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include <fmt/format.h>

#include "car/KordanStatics.h"
#include "car/SparePartsConfig.h"
#include "content/scenes/Scenes.h"
#include "core/Configs.h"
#include "core/Constants.h"
#include "core/Persistence.h"
#include "engine/core/Json.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Display.h"
#include "engine/render/Painter.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "garage/Constructor.h"
#include "garage/LobbyGameMode.h"
#include "garage/UIConstructor.h"
#include "garage/UIConstructorGrid.h"
#include "garage/UIDisconnectedPartController.h"
#include "garage/UIInventory.h"
#include "garage/UILobby.h"
#include "garage/UISparePart.h"
#include "garage/UISureClearPanel.h"
#include "profile/User.h"
#include "support/CombatFixture.h"
#include "ui/UIInfoPopUp.h"

namespace {
using Engine::Vec2;
using Kordan::Constructor;
using Kordan::FSparePart;
using Kordan::UIConstructor;

// Fixture for driving the garage with injected pointer events and checking it through the live
// singletons. The helpers read the running game at the moment of the call, so what they return
// belongs to the current run: after a `Runtime` reset a test has to boot again and fetch it anew.
// ExpectSound is the shared check that tests call after a change to the car, naming the step for
// the failure message.
class GarageTest : public TestSupport::CombatFixture {
protected:
    // The lobby, with the constructor opened by a tap on the car.
    void OpenGarage() {
        BootToLobby();
        // Screen() goes through `LobbyGameMode::I()` and its UI, so the mode has to exist and have
        // started before anything below touches it.
        ASSERT_TRUE(
            StepUntil([] { return Kordan::LobbyGameMode::Exist() && Kordan::LobbyGameMode::I()->IsStarted(); }));
        Step(30);
        Tap("CarTapArea");
        Step(40);
        ASSERT_TRUE(Screen()->IsOpen());
    }
    static UIConstructor* Screen() { return Kordan::LobbyGameMode::I()->UI->UIConstr.Get(); }
    static Constructor* Model() { return Constructor::I(); }
    static Kordan::FUserData& Profile() { return Kordan::CGame::I()->MyUser->Data; }
    // The centre is worked out from the layout at the time of the call, so a point kept across a
    // layout change may no longer be over its cell.
    static Vec2 CellCentre(int x, int y) {
        return Engine::RectTransform::Of(Screen()->UIGrid->GetSlot(x, y)->gameObject())->ScreenCenter();
    }
    // Gives null when the list has no entry for the model; callers have to test the result before
    // using it.
    static Kordan::UIInventorySparePart* Entry(const std::string& type, const std::string& uid) {
        return Screen()->UIInv->Entry(type, uid);
    }
    // Makes the entry visible in the list, then answers its centre.
    static Vec2 EntryCentre(Kordan::UIInventorySparePart* e) {
        return Engine::RectTransform::Of(e->gameObject())->ScreenCenter();
    }
    // A finger drag: sideways first (so a list entry gives a part), then to the target.
    void Drag(Vec2 from, Vec2 to, int finger = 0) {
        // Each event gets its own frame. With `from` at 1000,300 and `to` at 600,500 the finger
        // goes to 960,300 first, then to 870,350, 780,400, 690,450 and 600,500, so the release
        // comes where the last move already was.
        Engine::Input::Push({finger, Engine::PointerAction::Down, from});
        Step();
        Engine::Input::Push({finger, Engine::PointerAction::Move, from + Vec2{-40, 0}});
        Step();
        for (int i = 1; i <= 4; ++i) {
            Engine::Input::Push({finger, Engine::PointerAction::Move, Vec2::Lerp(from + Vec2{-40, 0}, to, i / 4.f)});
            Step();
        }
        Engine::Input::Push({finger, Engine::PointerAction::Up, to});
        Step();
    }
    // Down and up at one point with no move between them, which is what sets a tap apart from
    // Drag. The step between the two gives each its own frame.
    void TapAt(Vec2 p) {
        Engine::Input::Push({0, Engine::PointerAction::Down, p});
        Step();
        Engine::Input::Push({0, Engine::PointerAction::Up, p});
        Step();
    }
    // Owned = equipped + unequipped for every part model, and the saved car is the shown car.
    void ExpectSound(const std::string& where) {
        // Both tallies use the key "type/UID". With 5 owned and 2 on the car, the unequipped store
        // must hold 3 and the list entry, if there is one, must read "3". A model with no part on
        // the car reads as 0 through the map's operator[].
        std::map<std::string, int> owned, equipped;
        for (auto& i : Kordan::KordanStatics::AllSpareParts(Profile().Inv)) owned[i->Type + "/" + i->UID] += i->Amount;
        if (Profile().UserCar.Parts)
            for (auto& p : *Profile().UserCar.Parts) equipped[std::string(ToString(p->MyType)) + "/" + p->UID] += 1;
        for (auto& [key, n] : owned) {
            // Splits at the first slash, so a type name must not contain one, while a UID may:
            // "A/B/C" gives type "A" and UID "B/C".
            auto slash = key.find('/');
            auto free = Model()->UnequipedStore().Get(key.substr(0, slash), key.substr(slash + 1));
            // A model with no record in the unequipped store counts as zero, so it passes only
            // when all its owned copies are on the car.
            const int unequipped = free ? free->Amount : 0;
            EXPECT_EQ(n, equipped[key] + unequipped) << key << " after " << where;
            auto* entry = Entry(key.substr(0, slash), key.substr(slash + 1));
            if (entry) {
                EXPECT_EQ(entry->AmountLabel->text, std::to_string(unequipped)) << key << " after " << where;
            }
        }
        int shown = 0;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 6; ++y)
                if (auto* slot = Screen()->UIGrid->GetSlot(x, y); slot->EquipedPart) {
                    ++shown;
                    auto part = Profile().UserCar.GetPart({x, y});
                    ASSERT_TRUE(part) << "the car lacks the shown part at " << x << "," << y << " after " << where;
                    // Compares addresses, not contents: the slot has to show the very part object
                    // the profile's car holds, as a look-alike copy would miss later changes to
                    // the part.
                    EXPECT_EQ(part.get(), slot->EquipedPart->MyPart.get());
                }
        // The loop showed that what is on screen is on the car; equal totals show the reverse,
        // that the car has no part the grid leaves out. A car without a parts list counts as zero.
        EXPECT_EQ(shown, static_cast<int>(Profile().UserCar.Parts ? Profile().UserCar.Parts->size() : 0)) << where;
        // Read back from the store, not from memory, so a change that was made but not saved fails
        // here. The dumps are compared as text, which makes the order of the parts count as well.
        auto saved = Kordan::User::LoadData();
        EXPECT_EQ(Engine::Json(saved.UserCar).dump(), Engine::Json(Profile().UserCar).dump())
            << "saved car after " << where;
        // The pilot has to be on the car after every gesture, a clear included.
        EXPECT_TRUE(Profile().UserCar.GetPilot()) << where;
    }
    // A free cell next to the car, or (-1, -1).
    static Kordan::Vec2Int FreeCellNextToCar() {
        // Goes column by column from 0,0 and returns the first match, so an unchanged car gives
        // the same cell each time. Callers check for a negative x before using the result.
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 6; ++y) {
                if (Profile().UserCar.GetPart({x, y})) continue;
                if (!Profile().UserCar.GetNeighbors({x, y}).empty()) return {x, y};
            }
        return {-1, -1};
    }
    // Looks in the unequipped store and skips models with no copies left, so the entry returned
    // has a part to drag. Null means no such model, or one without a list entry.
    static Kordan::UIInventorySparePart* FirstEntryWithCount(FSparePart::EType type) {
        for (auto& i : Kordan::KordanStatics::AllSpareParts(Model()->UnequipedStore()))
            if (i->Amount > 0 && i->Type == ToString(type)) return Entry(i->Type, i->UID);
        return nullptr;
    }
};

TEST_F(GarageTest, ADragFromTheListEquipsThePartAndSavesTheCar) {
    OpenGarage();
    auto* entry = FirstEntryWithCount(FSparePart::EType::ARMOR);
    ASSERT_TRUE(entry);
    // Kept as a number because `MyItem` is read again after the drop, when its amount has changed.
    const int before = entry->MyItem->Amount;
    const auto cell = FreeCellNextToCar();
    ASSERT_GE(cell.x, 0);
    Drag(EntryCentre(entry), CellCentre(cell.x, cell.y));
    auto placed = Profile().UserCar.GetPart(cell);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->UID, entry->MyItem->UID);
    EXPECT_EQ(entry->MyItem->Amount, before - 1);
    EXPECT_FALSE(Screen()->DragToEquipHint->ActiveSelf());
    ExpectSound("a drop from the list");
}

TEST_F(GarageTest, OccupiedCellsPilotCellAndReleasesOffTheGrid) {
    OpenGarage();
    auto pilot = Profile().UserCar.GetPilot();
    ASSERT_TRUE(pilot);
    const auto pilotCell = pilot->Slot;
    auto* entry = FirstEntryWithCount(FSparePart::EType::ARMOR);
    ASSERT_TRUE(entry);
    const int count = entry->MyItem->Amount;

    // A drop on the pilot's cell changes nothing.
    Drag(EntryCentre(entry), CellCentre(pilotCell.x, pilotCell.y));
    // The same pilot object must still be there, not merely some pilot.
    EXPECT_EQ(Profile().UserCar.GetPilot(), pilot);
    EXPECT_EQ(entry->MyItem->Amount, count);
    ExpectSound("a drop on the pilot");

    // Released off the grid (over the list), the list is unchanged.
    Drag(EntryCentre(entry), EntryCentre(entry) + Vec2{-10, 200});
    EXPECT_EQ(entry->MyItem->Amount, count);
    ExpectSound("a release off the grid");

    // Onto an occupied cell: the old part goes back to the list first.
    Kordan::Vec2Int occupied{-1, -1};
    // Ends with the cell of the last part that is not the pilot. The car needs at least one such
    // part; otherwise x stays -1 and the check below stops the test.
    for (auto& p : *Profile().UserCar.Parts)
        if (p->MyType != FSparePart::EType::PILOT) occupied = p->Slot;
    ASSERT_GE(occupied.x, 0);
    auto old = Profile().UserCar.GetPart(occupied);
    auto* oldEntry = Entry(ToString(old->MyType), old->UID);
    // The replaced model may have no list entry yet, which counts as zero copies. After the swap
    // it must have one, so it is looked up again there instead of reusing `oldEntry`.
    const int oldCount = oldEntry ? oldEntry->MyItem->Amount : 0;
    Drag(EntryCentre(entry), CellCentre(occupied.x, occupied.y));
    EXPECT_EQ(Profile().UserCar.GetPart(occupied)->UID, entry->MyItem->UID);
    ASSERT_TRUE(Entry(ToString(old->MyType), old->UID));
    // With different models the returned part adds one: 3 copies become 4. When the dropped part
    // is of the same model, one copy leaves the list and one comes back, so 3 stays 3.
    EXPECT_EQ(Entry(ToString(old->MyType), old->UID)->MyItem->Amount,
              oldCount + (old->UID == entry->MyItem->UID ? 0 : 1));
    ExpectSound("a drop on an occupied cell");

    // The pilot dragged off the grid goes back to its cell.
    Drag(CellCentre(pilotCell.x, pilotCell.y), EntryCentre(entry));
    EXPECT_EQ(Profile().UserCar.GetPilot()->Slot, pilotCell);
    ExpectSound("the pilot dragged off");
}

TEST_F(GarageTest, TapsTurnByAQuarterAndClearLeavesThePilot) {
    OpenGarage();
    // A part qualifies when it has connectors and none of them is ALL. The last one found is used.
    std::shared_ptr<FSparePart> turning;
    for (auto& p : *Profile().UserCar.Parts)
        if (p->Connectors &&
            std::find(p->Connectors->begin(), p->Connectors->end(), FSparePart::ESide::ALL) == p->Connectors->end())
            turning = p;
    ASSERT_TRUE(turning) << "the new car has a part that turns";
    const float start = turning->Rotation;
    for (int i = 1; i <= 4; ++i) {
        TapAt(CellCentre(turning->Slot.x, turning->Slot.y));
        Step(20);
        // fmod keeps the sign of its first argument, so 720 is added to keep the difference
        // positive. From a start of 270, a first tap that lands on 0 gives 0 - 270 + 720 = 450,
        // which is 90 after fmod, as expected. The fourth tap expects 0, a full turn back to the
        // start.
        EXPECT_EQ(std::fmod(turning->Rotation - start + 720, 360.f), std::fmod(90.f * i, 360.f)) << "tap " << i;
    }
    ExpectSound("four taps");

    Tap("ClearButton");
    // The panel's buttons take taps once its window has punched in.
    ASSERT_TRUE(StepUntil([] {
        auto* panel = Engine::Runtime::Get().FindFirst<Kordan::UISureClearPanel>();
        return panel && panel->IsPanelShown && !panel->IsShowing();
    }));
    Tap("YesButton");
    Step(60);
    ASSERT_TRUE(Profile().UserCar.Parts);
    // A clear leaves a parts list with the pilot alone in it, not an empty or missing list.
    ASSERT_EQ(Profile().UserCar.Parts->size(), 1u);
    EXPECT_EQ(Profile().UserCar.Parts->front()->MyType, FSparePart::EType::PILOT);
    ExpectSound("clear");
}

TEST_F(GarageTest, ShiftingIsRefusedAtAnOccupiedEdgeAndMovesEachPartOneCell) {
    OpenGarage();
    // With only the pilot left, its column alone decides whether a shift is possible.
    Model()->ClearConstr();
    auto pilot = Profile().UserCar.GetPilot();
    // The pilot to the left edge.
    while (Model()->CanMoveToDirection(FSparePart::ESide::LEFT)) Model()->MoveAllParts(FSparePart::ESide::LEFT);
    // A pilot starting in column 3 is moved three times, 3 to 2 to 1 to 0, and then
    // CanMoveToDirection ends the loop.
    EXPECT_EQ(pilot->Slot.x, 0);
    // The shifts above went straight to the model, so frames have to run before the arrow's look
    // is read.
    Step(2);
    auto* left = Engine::GameObject::Find("ArrowLeft");
    ASSERT_TRUE(left);
    EXPECT_FLOAT_EQ(left->GetComponent<Engine::CanvasGroup>()->alpha, 0.25f);
    EXPECT_FALSE(left->GetComponent<Engine::Button>()->interactable);
    const auto at = pilot->Slot;
    // Called on the model directly, since the disabled button would stop a tap first. The model
    // has to refuse the move on its own.
    Model()->MoveAllParts(FSparePart::ESide::LEFT);
    EXPECT_EQ(pilot->Slot, at) << "refused at the occupied edge";
    Tap("ArrowRight");
    EXPECT_EQ(pilot->Slot, (Kordan::Vec2Int{at.x + 1, at.y}));
    // With the pilot out of column 0 a shift to the left is possible again, so the arrow is back
    // at full strength.
    EXPECT_FLOAT_EQ(left->GetComponent<Engine::CanvasGroup>()->alpha, 1.f);
    ExpectSound("shifts");
}

TEST_F(GarageTest, TheFourthInformationPopUpReusesTheOldest) {
    OpenGarage();
    auto* lobby = Kordan::LobbyGameMode::I()->UI.Get();
    for (int i = 0; i < 3; ++i) lobby->ShowInfoPanel(Kordan::InfoPanelType::NO_ADS, 5, "message " + std::to_string(i));
    Step(3);
    ASSERT_EQ(lobby->InfoPanels.size(), 3u);
    // The address is taken before the fourth call so that reuse can be told from replacement: the
    // count stays at three, and this same panel moves from the front of the list to the back.
    auto* oldest = lobby->InfoPanels.front().Get();
    lobby->ShowInfoPanel(Kordan::InfoPanelType::NO_ADS, 5, "");
    Step(3);
    ASSERT_EQ(lobby->InfoPanels.size(), 3u);
    EXPECT_EQ(lobby->InfoPanels.back().Get(), oldest);
    EXPECT_EQ(oldest->Description->text, "No video is available right now. Please try again later.");
}

// A drag that ends without a drop, whatever ends it, neither loses nor duplicates a part.
TEST_F(GarageTest, InterruptedDragsNeverLoseOrDuplicateAPart) {
    OpenGarage();
    auto* entry = FirstEntryWithCount(FSparePart::EType::ARMOR);
    ASSERT_TRUE(entry);
    // Worked out once for all rounds. None of the cases ends in a drop, so the car does not change
    // and the cell stays free.
    const auto cell = FreeCellNextToCar();
    struct Case {
        const char* name;
        // Ends a drag in progress; the argument is where finger 0 is at that moment.
        std::function<void(Vec2)> end;
    };
    const Case cases[] = {
        {"focus lost", [](Vec2) { Engine::Input::CancelAll(); }},
        {"released outside the window",
         [](Vec2) {
             Engine::Input::Push({0, Engine::PointerAction::Up, {-50, -50}});
         }},
        {"a second finger",
         [](Vec2 p) {
             // The second finger lands and lifts while the first still holds the part. The first
             // then ends with a cancel, not a release, so no drop happens over the free cell.
             Engine::Input::Push({1, Engine::PointerAction::Down, p + Vec2{100, 0}});
             Engine::Input::Push({1, Engine::PointerAction::Up, p + Vec2{100, 0}});
             Engine::Input::Push({0, Engine::PointerAction::Cancel, p});
         }},
    };
    for (auto& c : cases) {
        for (bool fromGrid : {false, true}) {
            // Both sources are tried since they put different things at stake: a part from the
            // list could be lost from the unequipped count, one from the grid from the car itself.
            Vec2 from = fromGrid
                            ? CellCentre(Profile().UserCar.GetPilot()->Slot.x + 1, Profile().UserCar.GetPilot()->Slot.y)
                            : EntryCentre(entry);
            Vec2 to = CellCentre(cell.x, cell.y);
            Engine::Input::Push({0, Engine::PointerAction::Down, from});
            Step();
            Engine::Input::Push({0, Engine::PointerAction::Move, from + Vec2{-40, 0}});
            Step();
            Engine::Input::Push({0, Engine::PointerAction::Move, to});
            Step();
            c.end(to);
            Step(3);
            // The object that follows the finger must be gone however the drag ended; a leftover
            // would stay on screen as an extra part.
            EXPECT_TRUE(Screen()->TempDraggableIsHere->Children().empty()) << c.name;
            ExpectSound(std::string(c.name) + (fromGrid ? " (from the grid)" : " (from the list)"));
        }
    }
}

// Random gestures of every kind through the real event system, seeded: after each one the
// counts add up and the saved car is the car on screen.
TEST_F(GarageTest, RandomGesturesKeepOwnedEqualToEquippedPlusUnequipped) {
    OpenGarage();
    // A fixed seed repeats the same gestures with the same build, so a failing step can be run
    // again.
    std::mt19937 rng(20261223);
    std::string lastCar = Engine::Json(Profile().UserCar).dump();
    int changes = 0;
    // Gives 0 to n - 1. The argument must be at least 1, as it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 60; ++step) {
        // Of the seven values, 0 to 2 drag from the list, so that is the commonest gesture. 3
        // drags between cells, 4 taps, 5 shifts the car and 6 drags off the grid. Random cells may
        // be empty, so a gesture that does nothing is a normal round.
        const int kind = pick(7);
        std::string what;
        if (kind <= 2) {
            auto items = Kordan::KordanStatics::AllSpareParts(Model()->UnequipedStore());
            auto& item = items[pick(static_cast<int>(items.size()))];
            auto* e = Entry(item->Type, item->UID);
            // The round is used up without a gesture or a check; it still counts as one of the 60.
            if (!e) continue;
            // Scrolled into view by putting the entry's list at its position.
            Drag(EntryCentre(e), CellCentre(pick(8), pick(6)));
            what = "drag " + item->UID;
        } else if (kind == 3) {
            Drag(CellCentre(pick(8), pick(6)), CellCentre(pick(8), pick(6)));
            what = "move on the grid";
        } else if (kind == 4) {
            TapAt(CellCentre(pick(8), pick(6)));
            what = "tap";
        } else if (kind == 5) {
            const char* arrows[] = {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"};
            const char* arrow = arrows[pick(4)];
            TapAt(CentreOf(arrow));
            what = std::string("shift ") + arrow;
        } else {
            // One in four of these rounds clears the car first, so the gestures also meet a car
            // with only the pilot. The drag then ends at x 1900, beyond the right edge of a
            // picture 1280 wide.
            if (pick(4) == 0) Model()->ClearConstr();
            Drag(CellCentre(pick(8), pick(6)), {1900, 50});
            what = "off the car";
        }
        Step(2);
        ExpectSound("step " + std::to_string(step) + " (" + what + ")");
        // Failures in ExpectSound do not stop the test by themselves. Leaving here keeps the first
        // broken step as the last one reported.
        if (HasFailure()) break;
        const std::string car = Engine::Json(Profile().UserCar).dump();
        if (car != lastCar) ++changes;
        lastCar = car;
    }
    // Guards against an empty pass: if the gestures missed their targets, the counts would add up
    // simply because nothing had moved.
    EXPECT_GT(changes, 15) << "the gestures reached the car";
}

}  // namespace

namespace {
// A saved car the grid cannot hold loads as a sound car: the offending records leave the car
// (their parts stay owned, so they show in the inventory) and the game goes on.
// Where an object's rectangle lies on the screen (y up).
Engine::Rect ScreenRectOf(const char* name) {
    auto* g = Engine::GameObject::Find(name);
    // An object that is not found gives a default rectangle, not a null access.
    if (!g) return {};
    auto* rt = Engine::RectTransform::Of(g);
    // Goes through the full transform to the screen, so scaling by a parent is included.
    return Engine::Painter::BoundsOf(rt->LocalToScreen(), rt->LocalRect());
}

// A car as tall as the grid shows whole in the lobby, shrunk between the profile line over it
// and the tap hint under it; the garage opened shows it at full size, and closed, small again.
TEST_F(GarageTest, ATallCarInTheLobbyStaysUnderTheTitleAndOverTheHint) {
    BootToLobby();
    Step(5);
    // The car is changed in a JSON copy, leaving the running profile alone. The copy reaches the
    // game only through the store and the boot that follows.
    Engine::Json saved(Profile());
    auto& parts = saved["UserCar"]["Parts"];
    const std::string pilot = Profile().UserCar.GetPilot()->UID;
    const int column = Profile().UserCar.GetPilot()->Slot.x;
    // Takes the first record that is not the pilot as the template, which needs a car of at least
    // two parts.
    Engine::Json armour = parts[0].value("UID", std::string()) == pilot ? parts[1] : parts[0];
    for (int y = 0; y < Kordan::FCar::GridHeight; ++y) {
        // Occupied cells are skipped, as two records on one cell would not load as they are. On a
        // height of 6 with only the pilot in the column, five records are added.
        if (Profile().UserCar.GetPart({column, y})) continue;
        armour["Slot"] = Engine::Json{{"x", column}, {"y", y}};
        parts.push_back(armour);
    }
    Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, saved.get<Kordan::FUserData>());
    Engine::Runtime::Get().Reset();
    BootToLobby();
    ASSERT_TRUE(StepUntil([] { return Kordan::LobbyGameMode::Exist() && Kordan::LobbyGameMode::I()->IsStarted(); }));
    Step(30);

    auto carBounds = [] {
        // The start values lie beyond any real position, so the first part replaces both. As y
        // points up, the top is the largest y + h: parts at 100 and 150, each 50 high, give 100
        // and 200.
        float top = -1e9f, bottom = 1e9f;
        for (auto& p : Screen()->EquipedParts) {
            auto* rt = Engine::RectTransform::Of(p->gameObject());
            const Engine::Rect r = Engine::Painter::BoundsOf(rt->LocalToScreen(), rt->LocalRect());
            top = std::max(top, r.y + r.h);
            bottom = std::min(bottom, r.y);
        }
        return std::pair{bottom, top};
    };
    const auto [bottom, top] = carBounds();
    const Engine::Rect profile = ScreenRectOf("Profile"), hint = ScreenRectOf("TapHint");
    // With y up, `profile.y` is the lower edge of the profile line, while the hint's upper edge is
    // its y plus its height. The hint check allows one unit of overlap: a hint at 40 with height
    // 30 lets the car start at 69.
    EXPECT_LE(top, profile.y) << "the car runs over the profile line";
    EXPECT_GE(bottom, hint.y + hint.h - 1) << "the car runs over the tap hint";
    const float lobbyScale = Screen()->SparePartParent->Local().scale.x;
    EXPECT_LT(lobbyScale, 1.f);

    Tap("CarTapArea");
    Step(40);
    ASSERT_TRUE(Screen()->IsOpen());
    EXPECT_FLOAT_EQ(Screen()->SparePartParent->Local().scale.x, 1.f);
    Screen()->Toggle(false);
    Step(40);
    EXPECT_FLOAT_EQ(Screen()->SparePartParent->Local().scale.x, lobbyScale);
    // Compared exactly, so closing the garage has to restore the car's place as well as its scale.
    EXPECT_EQ(carBounds(), std::pair(bottom, top));
}

TEST_F(GarageTest, ABrokenSavedCarLoadsAsASoundCar) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the spoilers captures anything.
        void (*spoil)(Engine::Json& part);
        const char* warning;
    };
    // Matched against the log, so these follow the game's wording. The count is 1 because each
    // case adds a single bad record.
    const char* offGrid = "The saved car had 1 parts off the grid or on a taken cell; they are back in the inventory";
    const char* unknown = "The saved car had an unknown part (NO_SUCH_PART); it was taken off";
    const Case cases[] = {
        {"a part outside the grid",
         [](Engine::Json& p) {
             // The columns run from 0 to 7, so 9 is outside while the row is still valid.
             p["Slot"] = Engine::Json{{"x", 9}, {"y", 2}};
         },
         offGrid},
        {"two parts on one cell", [](Engine::Json&) {}, offGrid},
        {"an unknown part on a free cell next to the car", [](Engine::Json& p) { p["UID"] = "NO_SUCH_PART"; }, unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime::Get().Reset();
        BootToLobby();
        Step(5);
        auto& data = Profile();
        // Counted after this case's own boot, so whatever an earlier case left in the store does
        // not upset the comparison.
        const std::size_t before = data.UserCar.Parts->size();
        Engine::Json saved(data);
        auto& parts = saved["UserCar"]["Parts"];
        ASSERT_TRUE(parts.is_array());
        // A copy of a non-pilot record, spoiled, appended: a duplicate cell unless moved away.
        const std::string pilot = data.UserCar.GetPilot()->UID;
        // The copy keeps the slot of its source. Unless it is moved below or by the spoiler, it
        // lies on a taken cell, which is all the second case needs.
        Engine::Json extra = parts[0].value("UID", std::string()) == pilot ? parts[1] : parts[0];
        c.spoil(extra);
        // Chosen by the words "free cell" in the case's name, so renaming that case would drop
        // this step. The move leaves the unknown UID as the record's only defect; on a taken cell
        // it could be removed for the other reason.
        if (std::string(c.name).find("free cell") != std::string::npos) {
            const auto free = FreeCellNextToCar();
            ASSERT_GE(free.x, 0);
            extra["Slot"] = Engine::Json{{"x", free.x}, {"y", free.y}};
        }
        parts.push_back(extra);
        Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, saved.get<Kordan::FUserData>());
        Engine::Runtime::Get().Reset();
        // Cleared between the reset and the boot, so the warning found below comes from loading
        // the spoiled car.
        log->Clear();
        OpenGarage();
        EXPECT_TRUE(Logged(Engine::LogLevel::Warning, c.warning));
        // One record more than `before` was saved, so an equal count means only the added one was
        // taken off.
        EXPECT_EQ(Profile().UserCar.Parts->size(), before);
        ExpectSound(c.name);
    }
}
}  // namespace

namespace {
// The arguments reach the shell as they are, so paths in them must not contain spaces. Error
// output is merged into the result, which lets a failed check print all the game said. If the
// process cannot be started the result is empty, and the callers' searches fail.
std::string RunGame(const std::string& args) {
    std::string cmd = KORDAN_BINARY;
    cmd.append(" ").append(args).append(" 2>&1");
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    if (p) pclose(p);
    return out;
}

// The game binary on a fresh data directory, driven by a gesture script: a tap on the car,
// then one armour part dragged out of the list onto a free cell next to the car. The next
// start of the game finds the part on the saved car. The script's pixels come from this very
// layout on the same 1280 x 720 picture, counted from the top-left corner as a screenshot is.
TEST_F(GarageTest, AScriptedDragInTheGameBinaryIsOnTheSavedCarAfterARestart) {
    // The script holds fixed pixels and flips y with 720, so positions measured here fit the game
    // binary only at this size.
    ASSERT_EQ(Engine::Display::Width(), 1280);
    ASSERT_EQ(Engine::Display::Height(), 720);
    BootToLobby();
    ASSERT_TRUE(StepUntilTappable("CarTapArea"));
    // Measured before the tap, while the lobby looks as the script's first gesture will find it.
    const Vec2 car = CentreOf("CarTapArea");
    Tap("CarTapArea");
    Step(40);
    ASSERT_TRUE(Screen()->IsOpen());
    auto* entry = FirstEntryWithCount(FSparePart::EType::ARMOR);
    ASSERT_TRUE(entry);
    const std::string uid = entry->MyItem->UID;
    const auto cell = FreeCellNextToCar();
    ASSERT_GE(cell.x, 0);
    const Vec2 from = EntryCentre(entry), to = CellCentre(cell.x, cell.y);
    // This process only measures: it never places the part, so the count is that of the starting
    // car, and the binary is expected to reach one more.
    const std::size_t parts = Profile().UserCar.Parts->size();

    TestSupport::TempDir game;
    const std::string script = game.File("drag.txt");
    {
        // The enclosing block closes the file, so the whole script is on disk before the game
        // reads it.
        std::ofstream f(script);
        auto step = [&](double at, const char* action, Vec2 p) {
            // Turns y up into y down: a point at 500 from the bottom is written as 220 from the
            // top.
            f << at << ' ' << action << ' ' << p.x << ' ' << 720 - p.y << '\n';
        };
        f << "# open the garage, then drag sideways out of the list onto the car\n";
        step(0.5, "down", car);
        step(0.6, "up", car);
        // The gap from 0.6 to 2.0 gives the garage time to open before the finger goes down on the
        // list. The four moves after the sideways one come at 2.15, 2.20, 2.25 and 2.30.
        step(2.0, "down", from);
        step(2.1, "move", from + Vec2{-40, 0});
        for (int i = 1; i <= 4; ++i) step(2.1 + 0.05 * i, "move", Vec2::Lerp(from + Vec2{-40, 0}, to, i / 4.f));
        step(2.4, "up", to);
    }
    const std::string data = "--headless --data-dir " + game.path.string();
    const std::string played = RunGame(data + " --gestures " + script);
    // Two steps for the tap, then one down, one sideways move, four moves to the cell and one up
    // make 9. A change to the script has to change this number too.
    EXPECT_NE(played.find("Gesture steps played: 9\n"), std::string::npos) << played;
    EXPECT_NE(played.find(fmt::format("Reached the lobby: new profile, car {} parts", parts + 1)), std::string::npos)
        << played;
    // The same data directory without gestures: the extra part can come only from what the first
    // run saved.
    const std::string again = RunGame(data);
    EXPECT_NE(again.find(fmt::format("Reached the lobby: saved profile, car {} parts", parts + 1)), std::string::npos)
        << again;

    // The running game is shut down before the store is exchanged for the binary's database, which
    // is then read without booting.
    Engine::Runtime::Get().Reset();
    Engine::Prefs::Use(Engine::SqlitePrefsStore::Open(game.File("prefs.db")));
    auto saved = Kordan::User::LoadData();
    auto placed = saved.UserCar.GetPart(cell);
    ASSERT_TRUE(placed) << "nothing at " << cell.x << "," << cell.y;
    EXPECT_EQ(placed->UID, uid);
    // Back to a store in memory before `game` goes out of scope, so nothing later works on a
    // database in that directory.
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
}
}  // namespace

namespace {
// A part model first won while the garage is closed (a box opened in the lobby) gets its entry
// in the hidden list without an error, and its picture once the garage opens.
TEST_F(GarageTest, APartModelWonWithTheGarageClosedShowsItsPictureInTheGarage) {
    BootToLobby();
    ASSERT_TRUE(StepUntil([] { return Kordan::LobbyGameMode::Exist() && Kordan::LobbyGameMode::I()->IsStarted(); }));
    Step(30);
    ASSERT_FALSE(Screen()->IsOpen());
    Kordan::ItemPtr unowned;
    for (auto& item : Kordan::Configs::I()->AllSpares->GetAllPartsAsItems())
        if (item->Type == ToString(FSparePart::EType::WEAPON) && !Profile().Inv.Get(item->Type, item->UID)) {
            // The first unowned weapon will do; the test only needs a model that has no list entry
            // yet, which is checked below.
            unowned = item;
            break;
        }
    ASSERT_TRUE(unowned) << "every weapon is owned from the start";
    ASSERT_FALSE(Entry(unowned->Type, unowned->UID));
    // A clone goes in, so the inventory does not take the configuration's own item and change its
    // amount later.
    Profile().Inv.Add(Kordan::Item::Clone(unowned), true);
    Step(5);
    auto* entry = Entry(unowned->Type, unowned->UID);
    ASSERT_TRUE(entry);
    // Checked while the garage is still closed, since the error would come from starting a routine
    // on an entry in the hidden list.
    EXPECT_FALSE(Logged(Engine::LogLevel::Error, "Routine couldn't be started because the object is inactive!"));
    Tap("CarTapArea");
    Step(40);
    ASSERT_TRUE(Screen()->IsOpen());
    EXPECT_EQ(entry->AmountLabel->text, "1");
    // The picture may come only once the garage is open, so it is not asked for before the tap.
    EXPECT_TRUE(entry->ItemImage->sprite) << "the entry has no picture";
}
}  // namespace

namespace {
// The development mode's name field takes a typed name through the window's text events; the
// save button stores the design under it in the blueprint list file.
TEST_F(GarageTest, TheDesignersLobbyStoresTheDesignUnderTheTypedName) {
    const std::string file = dir.File("AdminCarBPs.json");
    // Set before the boot that builds the lobby. The options outlive the scene, so the guard below
    // puts the defaults back, even when a failed ASSERT leaves the test early.
    Kordan::Content::SetLobbySceneOptions({false, true, file});
    struct Restore {
        ~Restore() { Kordan::Content::SetLobbySceneOptions({}); }
    } restore;
    Boot(Constants::Scenes::Lobby);
    ASSERT_TRUE(StepUntilTappable("CarNameInputField"));
    Step(30);
    Tap("CarNameInputField");
    auto* field = Engine::GameObject::Find("CarNameInputField")->GetComponent<Engine::InputField>();
    ASSERT_TRUE(field->IsFocused());
    // One Backspace for each byte of the text. The length is read once before the loop, so the
    // number of keys does not depend on when the field handles them.
    for (std::size_t i = 0, n = field->text.size(); i < n; ++i) Engine::Input::PushKey("Backspace", true);
    Step();
    EXPECT_EQ(field->text, "");
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // The event holds its text in a small fixed array, so a longer name here must still fit with
    // its closing zero.
    std::strcpy(typed.text.text, "Wedge");
    Engine::Input::HandleSdlEvent(&typed);
    // Queued after the text, so the name is in the field before Return ends the editing.
    Engine::Input::PushKey("Return", true);
    Step();
    EXPECT_FALSE(field->IsFocused());
    Tap("SaveCarToBPsButton");
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no blueprint list written";
    auto saved = Engine::Json::parse(in);
    ASSERT_TRUE(saved.contains("Data"));
    ASSERT_EQ(saved["Data"].size(), 1u);
    EXPECT_EQ(saved["Data"][0]["UID"], "Wedge");
}
}  // namespace
