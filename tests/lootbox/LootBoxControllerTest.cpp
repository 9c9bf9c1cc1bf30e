/*
 * Drives the loot box controller through its life on a fake clock and a real save store. BeginPlay
 * loads or creates the row, AddBox fills a free slot, StartOpen stamps the time, and the tick or
 * SpeedUp makes the box ready for OpenSlot. Every test builds its controller over a shared
 * configuration, and many compare the slots in memory with the decrypted save. Later tests write
 * damaged or outdated saves first and check what BeginPlay makes of them.
 */
#include <gtest/gtest.h>

#include "core/Persistence.h"
#include "lootbox/LootBoxController.h"
#include "support/SavesFixture.h"

using namespace Kordan;
using Engine::LogLevel;
using EState = FLootBox::EState;

namespace {
// The seconds become MaxAmount, the time needed, while Amount starts at 0 as the time already
// waited; rolls is the number of rewards one box gives.
FLootBoxPtr Kind(const char* uid, int seconds, int rolls, const char* gacha) {
    auto b = std::make_shared<FLootBox>();
    b->UID = uid;
    b->OpenConditions = Item::Make("Time", "OpenSeconds", 0, seconds);
    b->GACHAuid = gacha;
    b->RewardAmount = rolls;
    return b;
}
// Slots in the configuration carry just a UID; the time, table and rolls come from the kind of
// that name in LootBoxes.
FLootBoxPtr SlotNaming(const char* uid) {
    auto b = std::make_shared<FLootBox>();
    b->UID = uid;
    return b;
}
// A single entry with weight 1 and amount 1..1 leaves nothing to chance, so tests can state the
// exact reward.
BoxDataPtr Table(const char* uid, const char* type, const char* part) {
    return std::make_shared<BoxData>(BoxData{uid, std::vector<GachaItem>{GachaItem{Item::Make(type, part, 1, 1), 1}}});
}
}  // namespace

class LootBoxControllerTest : public TestSupport::SavesFixture {
protected:
    void SetUp() override {
        SavesFixture::SetUp();
        config = std::make_shared<LootBoxConfigSO>();
        // Slot 0 holds the supply box; one box opens at a time.
        config->StoreSettings.Slots = {SlotNaming("SUPPLY"), nullptr, nullptr, nullptr};
        // With a limit of 1, a second won box already meets the refusal.
        config->StoreSettings.SimultaneousOpeningBoxesCount = 1;
        config->LootBoxes = std::vector<FLootBoxPtr>{Kind("COMMON", 60, 2, "G_COMMON"), Kind("RARE", 3600, 3, "G_RARE"),
                                                     Kind("SUPPLY", 600, 1, "G_SUPPLY")};
        config->GACHAData = std::make_shared<GachaConfigSO>();
        config->GACHAData->Boxes = std::vector<BoxDataPtr>{
            Table("G_COMMON", "WHEEL", "W1"), Table("G_RARE", "WEAPON", "Saw"), Table("G_SUPPLY", "ARMOR", "Plate")};
        // The table list must be indexed after it is assigned, or lookups of the three gacha
        // tables would find nothing.
        config->GACHAData->BuildTable();
    }
    // The counter is attached before BeginPlay, so it may include updates sent while loading;
    // tests therefore compare it with an earlier reading. Passing false lets a test add listeners
    // of its own before the row is loaded.
    LootBoxController* NewController(bool begin = true) {
        auto* c = Engine::GameObject::Create("LootBoxController")->AddComponent<LootBoxController>();
        c->Data = config;
        c->EventOnUpdate.Add([this](const FLootBoxStore&) { ++updates; });
        if (begin) c->BeginPlay();
        return c;
    }
    // Quits and starts again on the same store: a new controller loads what was saved.
    LootBoxController* Restart() {
        // Earlier controller pointers must not be used after this; callers take the returned one.
        // Clearing the log next keeps messages of the first run from satisfying checks on the
        // second.
        Engine::Runtime::Get().Reset();
        log->Clear();
        return NewController();
    }
    // Reads the raw preference entry, whose key has the "_cr" suffix, whereas Save passes the
    // plain key and leaves the suffix to the persistence layer. Going round the controller shows
    // what was really written.
    std::string SavedText() const {
        return Plumora::XOREncryption::Decrypt(Engine::Prefs::GetString("LootBoxesKey_cr"),
                                               Plumora::Persistence::CryptoKey());
    }
    FLootBoxStore Saved() const { return Engine::Json::parse(SavedText()).get<FLootBoxStore>(); }
    void Save(const FLootBoxStore& store) const { Plumora::Persistence::SaveEncrypted("LootBoxesKey", store); }
    // Steps one second of game time: one tick of a running timer.
    void Second() { Step(60); }
    // Time stamps come from this clock, which stepping frames does not move: after
    // Advance(3599.4), Second() and Advance(0.1), a box has waited 3599.5 s. Tests have to move
    // the two times separately.
    Engine::DateTime Now() const { return clock->UtcNow(); }

    LootBoxConfigPtr config;
    int updates = 0;
};

TEST_F(LootBoxControllerTest, ANewPlayerGetsReadySupplyBoxesAndEmptySlots) {
    // BeginPlay is held back so the init listener is in place before the event fires, and so the
    // controller can be queried while it has no row.
    auto* c = NewController(false);
    int initDone = 0;
    std::size_t slotsAtInit = 0;
    c->EventOnInitDone.Add([&](const FLootBoxStore& s) {
        ++initDone;
        slotsAtInit = s.Slots.size();
    });
    EXPECT_EQ(c->FreeSlotIndex(), -1);  // nothing before initialisation
    EXPECT_EQ(c->FreeSlotsAmount(), 0);
    c->BeginPlay();
    EXPECT_TRUE(Logged(LogLevel::Warning, "Init new Loot boxes store for player!"));
    EXPECT_EQ(initDone, 1);
    // The listener already sees all four slots, so the row must be complete before initialisation
    // is announced.
    EXPECT_EQ(slotsAtInit, 4u);
    ASSERT_EQ(c->PlayerBoxes.Slots.size(), 4u);
    auto supply = c->GetMyBox(0);
    ASSERT_TRUE(supply);
    EXPECT_EQ(supply->State, EState::READY_TO_OPEN);
    EXPECT_EQ(supply->OpenConditions->Amount, 600);
    // The start stamp lies 600 s back to agree with Amount; a ready box stamped with the present
    // would contradict its own elapsed time.
    EXPECT_EQ(supply->TimeLabel, Now().AddSeconds(-600));
    EXPECT_NE(supply, config->GetBox("SUPPLY"));  // a copy, not the configured record
    EXPECT_EQ(config->GetBox("SUPPLY")->State, EState::NONE);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(c->GetMyBox(i), nullptr);
    EXPECT_EQ(c->PlayerBoxes.SimultaneousOpeningBoxesCount, 1);
    EXPECT_EQ(c->FreeSlotIndex(), 1);
    EXPECT_EQ(c->FreeSlotsAmount(), 3);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    // The clock stands at 10:00, so the stamp is 09:50. READY_TO_OPEN is stored as 4 and empty
    // slots as null, a format that existing saves depend on.
    EXPECT_EQ(
        SavedText(),
        R"({"Slots":[{"UID":"SUPPLY","OpenConditions":{"Type":"Time","UID":"OpenSeconds","Amount":600,"MaxAmount":600},)"
        R"("GACHAuid":"G_SUPPLY","State":4,"TimeLabel":"2026-12-23T09:50:00.0000000Z","RewardAmount":1},null,null,null],)"
        R"("SimultaneousOpeningBoxesCount":1})");
}

TEST_F(LootBoxControllerTest, WonBoxesOpenUpToTheLimitAndSupplyBoxesIgnoreIt) {
    auto* c = NewController();
    int a = c->AddBox("COMMON");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c->GetMyBox(a)->State, EState::NEW);
    // Takes the one allowed opening place, which sets up the refusal of the next start.
    c->StartOpen(a);
    EXPECT_EQ(c->GetMyBox(a)->State, EState::OPENING);
    EXPECT_EQ(c->GetMyBox(a)->TimeLabel, Now());
    int b = c->AddBox("rare");  // kinds are found ignoring case
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c->GetMyBox(b)->UID, "RARE");
    c->StartOpen(b);
    EXPECT_EQ(log->Count(LogLevel::Error, "Simultaneous opening boxes limit reached!"), 1);
    // A refused start must leave the box untouched: a stamp set before the limit check would let
    // it gain time while waiting.
    EXPECT_EQ(c->GetMyBox(b)->State, EState::NEW);
    EXPECT_TRUE(c->GetMyBox(b)->TimeLabel.IsZero());
    EXPECT_TRUE(c->OpeningLimitReached());

    c->OpenSlot(0);  // the ready supply box starts over although the limit is reached
    EXPECT_EQ(c->GetMyBox(0)->State, EState::OPENING);
    // The flag leaves out supply boxes: COMMON and SUPPLY are both opening, giving 2 without it
    // and 1 with it. The limit has to use the second number, or a running supply box would block
    // won ones.
    EXPECT_EQ(c->OpeningBoxAmount(false), 2);
    EXPECT_EQ(c->OpeningBoxAmount(true), 1);
    EXPECT_EQ(log->Count(LogLevel::Error, "Simultaneous opening boxes limit reached!"), 1);
    EXPECT_EQ(Saved().Slots[2]->State, EState::NEW);
}

TEST_F(LootBoxControllerTest, AFullRowOrAnUnknownKindLosesTheBoxAndChangesNothing) {
    auto* c = NewController();
    // Slot 0 belongs to the supply box, so three additions take slots 1 to 3 and fill the row.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c->AddBox("COMMON"), i + 1);
    EXPECT_EQ(c->FreeSlotIndex(), -1);
    EXPECT_EQ(c->FreeSlotsAmount(), 0);
    std::string before = SavedText();
    int updatesBefore = updates;
    log->Clear();

    // The hand-over a game manager does with a won box: add, then start the slot it got.
    int slot = c->AddBox("RARE");
    EXPECT_EQ(slot, -1);
    // Passing on the -1 must be harmless: the slot lookup reports the bad number, then StartOpen
    // reports that it found no box.
    c->StartOpen(slot);
    std::vector<std::string> errors;
    for (auto& l : log->Lines())
        if (l.level == LogLevel::Error) errors.push_back(l.text);
    // Text and order are both compared, so an extra error from any of the calls would fail here
    // too.
    EXPECT_EQ(errors, (std::vector<std::string>{"There is no free slot!", "GetMyBox -> Bad Parameters!",
                                                "Unablet o fidn box in slot! -1"}));
    log->Clear();
    EXPECT_EQ(c->AddBox("EPIC"), -1);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to find loot box by UID: EPIC"));
    EXPECT_EQ(c->AddBox(""), -1);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to find loot box by UID: "));
    // A lost box may neither rewrite the save nor send an update, since the row did not change.
    EXPECT_EQ(SavedText(), before);
    EXPECT_EQ(updates, updatesBefore);
}

TEST_F(LootBoxControllerTest, SlotNumbersOutsideTheRowAndEmptySlots) {
    auto* c = NewController();
    // Valid numbers are 0 to 3; -1 and 4 are the nearest values outside on either side.
    for (int bad : {-1, 4, 100}) {
        log->Clear();
        EXPECT_EQ(c->GetMyBox(bad), nullptr);
        EXPECT_EQ(log->Count(LogLevel::Error, "GetMyBox -> Bad Parameters!"), 1) << bad;
    }
    log->Clear();
    EXPECT_EQ(c->GetMyBox(2), nullptr);  // empty: no log
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    int updatesBefore = updates;
    // Every slot operation on an empty slot only logs.
    c->StartOpen(2);
    c->SetIdle(2);
    c->SpeedUp(2, 10);
    c->OpenSlot(2);
    c->BoxAction(2, 10);
    // Five calls, one message each. BoxAction must stop at the lookup too, without handing the
    // empty slot on to another operation that would log again.
    EXPECT_EQ(log->Count(LogLevel::Error, "Unablet o fidn box in slot! 2"), 5);
    EXPECT_EQ(updates, updatesBefore);
    // A record without a UID counts as empty too.
    c->PlayerBoxes.Slots[3] = std::make_shared<FLootBox>();
    EXPECT_EQ(c->FreeSlotsAmount(), 3);
    c->StartOpen(3);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unablet o fidn box in slot! 3"));
    c->RemoveBoxFromSlot(7);
    EXPECT_EQ(log->Count(LogLevel::Error, "GetMyBox -> Bad Parameters!"), 1);
}

TEST_F(LootBoxControllerTest, TheTickMakesABoxReadyWhenTheRoundedSecondsReachTheNeed) {
    auto* c = NewController();
    int slot = c->AddBox("RARE");  // 3600 s
    c->StartOpen(slot);
    c->ToggleTickCoroutine(true);
    EXPECT_TRUE(c->IsTicking());
    int readyUpdates = 0;
    // Counts updates sent while slot 1 is ready. A tick that went on announcing a finished box
    // would push this above 1.
    c->EventOnUpdate.Add([&](const FLootBoxStore& s) {
        if (s.Slots[1]->State == EState::READY_TO_OPEN) ++readyUpdates;
    });
    // 3599.4 s rounds to 3599, one short of the 3600 needed, so this tick counts but does not
    // finish the box.
    clock->Advance(3599.4);
    Second();
    EXPECT_EQ(c->GetMyBox(slot)->OpenConditions->Amount, 3599);
    EXPECT_EQ(c->GetMyBox(slot)->State, EState::OPENING);
    EXPECT_EQ(Saved().Slots[1]->OpenConditions->Amount, 0);  // a running count is not saved
    clock->Advance(0.1);                                     // 3599.5 s rounds (half to even) to 3600
    Second();
    EXPECT_EQ(c->GetMyBox(slot)->OpenConditions->Amount, 3600);
    EXPECT_EQ(c->GetMyBox(slot)->State, EState::READY_TO_OPEN);
    // Becoming ready is saved at once, unlike the running count; the stamp is enough to work out
    // the latter again.
    EXPECT_EQ(Saved().Slots[1]->State, EState::READY_TO_OPEN);
    // A further 50 s would show as about 3650 if ready boxes were still counted; Amount staying at
    // 3600 shows they are left alone.
    clock->Advance(50);
    Second();
    Second();
    EXPECT_EQ(readyUpdates, 1);  // a ready box is no longer ticked
    EXPECT_EQ(c->GetMyBox(slot)->OpenConditions->Amount, 3600);
}

TEST_F(LootBoxControllerTest, TimersRunOnWhileTheGameIsClosed) {
    auto* c = NewController();
    // AddBox returns the slot it used, 1 here, and StartOpen takes it directly.
    c->StartOpen(c->AddBox("RARE"));
    c->AddBox("COMMON");  // waits: the limit is reached
    clock->Advance(86400);
    c = Restart();
    EXPECT_FALSE(Logged(LogLevel::Warning, "Init new Loot boxes store for player!"));
    // Loading does not finish the box although a day has passed; that is left to the first tick
    // below.
    EXPECT_EQ(c->GetMyBox(1)->State, EState::OPENING);
    c->ToggleTickCoroutine(true);  // the first tick runs at once
    EXPECT_EQ(c->GetMyBox(1)->State, EState::READY_TO_OPEN);
    // Amount takes the full time since the stamp, 86400 s, and is not cut to the 3600 needed, so
    // code showing time left must allow for a count above the need.
    EXPECT_EQ(c->GetMyBox(1)->OpenConditions->Amount, 86400);
    EXPECT_EQ(c->GetMyBox(2)->State, EState::NEW);  // nothing starts a waiting box by itself
    EXPECT_EQ(c->GetMyBox(0)->State, EState::READY_TO_OPEN);
}

TEST_F(LootBoxControllerTest, StoppedTicksRecomputeFromTheTimeStampWhenResumed) {
    auto* c = NewController();
    c->StartOpen(c->AddBox("COMMON"));  // 60 s
    c->ToggleTickCoroutine(true);
    c->ToggleTickCoroutine(false);  // a combat
    EXPECT_FALSE(c->IsTicking());
    clock->Advance(45);
    // Ten seconds of frames with the tick stopped leave Amount at 0, although the clock moved on
    // by 45 s.
    Step(600);
    EXPECT_EQ(c->GetMyBox(1)->OpenConditions->Amount, 0);
    c->ToggleTickCoroutine(true);
    // Resuming works out the whole wait from the stamp at once. Adding one second per tick instead
    // would have lost the 45 s.
    EXPECT_EQ(c->GetMyBox(1)->OpenConditions->Amount, 45);
    clock->Advance(15);
    // 45 + 15 reaches the 60 s that a COMMON box needs.
    Second();
    EXPECT_EQ(c->GetMyBox(1)->State, EState::READY_TO_OPEN);
}

TEST_F(LootBoxControllerTest, TickSwitchErrorsAndDeactivation) {
    auto* c = NewController();
    c->ToggleTickCoroutine(false);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to stop coroutine: Tick Coroutine is not running!"));
    c->ToggleTickCoroutine(true);
    c->ToggleTickCoroutine(true);
    // The second start is refused with an error and the running tick goes on; two at once would
    // process every box twice.
    EXPECT_EQ(log->Count(LogLevel::Error, "Tick Coroutine is already running!"), 1);
    EXPECT_TRUE(c->IsTicking());
    c->gameObject()->SetActive(false);  // the tick ends with an inactive object
    EXPECT_FALSE(c->IsTicking());
    c->gameObject()->SetActive(true);
    c->ToggleTickCoroutine(true);
    EXPECT_TRUE(c->IsTicking());
    // The count is still 1, so the start after reactivation was accepted: deactivating really
    // cleared the running state instead of just hiding it.
    EXPECT_EQ(log->Count(LogLevel::Error, "Tick Coroutine is already running!"), 1);
}

TEST_F(LootBoxControllerTest, TheTickWaitsOnGameTime) {
    auto* c = NewController();
    c->StartOpen(c->AddBox("COMMON"));
    c->ToggleTickCoroutine(true);
    // With time scale 0 the frames pass but the tick's wait does not end, so the box stays OPENING
    // even though 100 s exceed its 60.
    Engine::Time::SetTimeScale(0);
    clock->Advance(100);
    Step(300);
    EXPECT_EQ(c->GetMyBox(1)->State, EState::OPENING);
    Engine::Time::SetTimeScale(1);
    // The first second of game time after the pause runs a tick, which sees the 100 s that passed
    // on the clock.
    Second();
    EXPECT_EQ(c->GetMyBox(1)->State, EState::READY_TO_OPEN);
}

TEST_F(LootBoxControllerTest, BoxActionTakesEachSlotOneStepFurther) {
    auto* c = NewController();
    std::vector<std::pair<FLootBoxPtr, ItemList>> opened;
    // The amount is the number of boxes opened, 1 here, not the number of rewards; the items come
    // as a separate list.
    c->EventOnLootBoxOpenReward.Add([&](FLootBoxPtr box, int amount, const ItemList& items) {
        EXPECT_EQ(amount, 1);
        opened.emplace_back(box, items);
    });
    int slot = c->AddBox("COMMON");
    // The first two taps move NEW to IDLE and IDLE to OPENING and ignore the 5 seconds: after the
    // next tap Amount is 20, not 25 or 30.
    c->BoxAction(slot, 5);
    EXPECT_EQ(c->GetMyBox(slot)->State, EState::IDLE);
    c->BoxAction(slot, 5);
    EXPECT_EQ(c->GetMyBox(slot)->State, EState::OPENING);
    c->BoxAction(slot, 20);  // speeds up by 20 s
    EXPECT_EQ(c->GetMyBox(slot)->OpenConditions->Amount, 20);
    // Speeding up moves the start stamp back, not just the count. A tick recomputes Amount from
    // the stamp, so raising Amount alone would be undone.
    EXPECT_EQ(c->GetMyBox(slot)->TimeLabel, Now().AddSeconds(-20));
    EXPECT_EQ(c->GetMyBox(slot)->State, EState::OPENING);
    // 20 + 40 meets the 60 s exactly, and SpeedUp makes the box ready by itself; no tick is
    // running in this test.
    c->BoxAction(slot, 40);
    EXPECT_EQ(c->GetMyBox(slot)->State, EState::READY_TO_OPEN);
    c->BoxAction(slot, 0);
    EXPECT_EQ(c->GetMyBox(slot), nullptr);
    ASSERT_EQ(opened.size(), 1u);
    // The listener's pointer keeps the record alive after the slot was emptied, so the opened box
    // can still be examined.
    EXPECT_EQ(opened[0].first->UID, "COMMON");
    ASSERT_EQ(opened[0].second.size(), 2u);  // its two rolls
    // The 0 after the slash is the cleared maximum of a drawn item, not a missing amount.
    for (auto& item : opened[0].second) EXPECT_EQ(item->ToString(), "Item: WHEEL/W1 [1/0]");
    EXPECT_EQ(Saved().Slots[1], nullptr);
    EXPECT_EQ(c->FreeSlotIndex(), 1);
}

TEST_F(LootBoxControllerTest, SpeedingUpNeedsAStartedTimer) {
    auto* c = NewController();
    int slot = c->AddBox("COMMON");
    int before = updates;
    // 600 s would be ten times the need, but without a start stamp there is nothing to move back,
    // so the call changes and announces nothing.
    c->SpeedUp(slot, 600);  // NEW: not started
    EXPECT_EQ(updates, before);
    EXPECT_EQ(c->GetMyBox(slot)->State, EState::NEW);
    EXPECT_EQ(c->GetMyBox(slot)->OpenConditions->Amount, 0);
}

TEST_F(LootBoxControllerTest, OpeningAReadySupplyBoxRollsAndRestartsItInItsSlot) {
    auto* c = NewController();
    ItemList rolled;
    c->EventOnLootBoxOpenReward.Add([&](FLootBoxPtr box, int, const ItemList& items) {
        // The supply box must still be in its slot when the reward is announced; unlike a won box,
        // it is restarted in place and not removed.
        EXPECT_EQ(box, c->GetMyBox(0));
        rolled = items;
    });
    clock->Advance(5);
    c->OpenSlot(0);
    ASSERT_EQ(rolled.size(), 1u);
    EXPECT_EQ(rolled[0]->ToString(), "Item: ARMOR/Plate [1/0]");
    auto supply = c->GetMyBox(0);
    EXPECT_EQ(supply->State, EState::OPENING);
    EXPECT_EQ(supply->TimeLabel, Now());
    // The count goes from 600 back to 0 together with the new stamp; if it stayed, the box would
    // look finished right after its restart.
    EXPECT_EQ(supply->OpenConditions->Amount, 0);
    EXPECT_EQ(Saved().Slots[0]->State, EState::OPENING);
    EXPECT_EQ(c->FreeSlotsAmount(), 3);
}

TEST_F(LootBoxControllerTest, OpeningARecordInNoSlotRollsItsKindAndLeavesTheSlots) {
    auto* c = NewController();
    std::vector<std::tuple<FLootBoxPtr, int, std::size_t>> events;
    c->EventOnLootBoxOpenReward.Add(
        [&](FLootBoxPtr box, int amount, const ItemList& items) { events.emplace_back(box, amount, items.size()); });
    std::string before = SavedText();
    int updatesBefore = updates;
    // The second argument counts boxes: 2 boxes with 3 rolls each give the 6 items checked below,
    // in one event.
    c->OpenBox(config->GetBox("RARE"), 2);  // two boxes of three rolls
    auto unknown = Kind("ODD", 1, 4, "NO_SUCH_TABLE");
    c->OpenBox(unknown, 1);
    // Null sends no event, which is why the three calls leave two.
    c->OpenBox(nullptr, 1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<0>(events[0]), config->GetBox("RARE"));
    EXPECT_EQ(std::get<1>(events[0]), 2);
    EXPECT_EQ(std::get<2>(events[0]), 6u);
    EXPECT_EQ(std::get<0>(events[1]), unknown);
    EXPECT_EQ(std::get<2>(events[1]), 0u);  // an unknown table rolls nothing
    // These records sit in no slot, so rolling them must not touch the row, its save or its
    // listeners.
    EXPECT_EQ(SavedText(), before);
    EXPECT_EQ(updates, updatesBefore);
}

TEST_F(LootBoxControllerTest, EveryChangeIsAnnouncedAndSavedAtOnce) {
    auto* c = NewController();
    struct Step_ {
        const char* name;
        std::function<void()> act;
        EState state;
    };
    // The order matters: each step starts from the state the one before left in slot 1, and
    // SetIdle and StartOpen need the box that "add" puts there.
    std::vector<Step_> steps = {
        {"add", [&] { c->AddBox("COMMON"); }, EState::NEW},
        {"idle", [&] { c->SetIdle(1); }, EState::IDLE},
        {"start", [&] { c->StartOpen(1); }, EState::OPENING},
    };
    for (auto& s : steps) {
        int before = updates;
        s.act();
        // Exactly one update per change, and the save is read with no frame stepped between, so a
        // write put off to a later frame would fail here.
        EXPECT_EQ(updates, before + 1) << s.name;
        EXPECT_EQ(Saved().Slots[1]->State, s.state) << s.name;
    }
    int before = updates;
    c->RemoveBoxFromSlot(1);
    EXPECT_EQ(updates, before + 1);
    EXPECT_EQ(Saved().Slots[1], nullptr);
}

TEST_F(LootBoxControllerTest, ASavedRowIsReconciledWithTheConfiguration) {
    auto box = [](const char* uid, EState state, int elapsed, int need, int rolls) {
        // The table name "G_OLD" is in no configured kind, so it shows afterwards which records
        // kept their saved values.
        auto b = Kind(uid, need, rolls, "G_OLD");
        b->State = state;
        b->OpenConditions->Amount = elapsed;
        // The stamp is an hour old, more than the 600 s the supply box needs, yet it must come
        // back as OPENING with 40 s: loading corrects fields and leaves the counting to the tick.
        b->TimeLabel = Engine::DateTime(2026, 12, 23, 9, 0, 0, 0, Engine::DateTime::Kind::Utc);
        return b;
    };
    // The configuration now has the supply box in slot 0 only.
    FLootBoxStore saved;
    // The supply box is saved with 100 s and 9 rolls against the configured 600 s and 1 roll, so
    // the two sources can be told apart field by field.
    saved.Slots = {box("SUPPLY", EState::OPENING, 40, 100, 9), box("COMMON", EState::NEW, 0, 60, 2),
                   box("SUPPLY_OLD", EState::READY_TO_OPEN, 5, 5, 1), box("RARE", EState::OPENING, 10, 3600, 3)};
    saved.SimultaneousOpeningBoxesCount = 5;
    Save(saved);
    auto* c = NewController();
    EXPECT_FALSE(Logged(LogLevel::Warning, "Init new Loot boxes store for player!"));
    auto supply = c->GetMyBox(0);
    EXPECT_EQ(supply->State, EState::OPENING);  // its state and start stay
    EXPECT_EQ(supply->TimeLabel, saved.Slots[0]->TimeLabel);
    EXPECT_EQ(supply->OpenConditions->MaxAmount, 600);  // the configured time applies
    EXPECT_EQ(supply->OpenConditions->Amount, 40);      // the time waited is kept
    EXPECT_EQ(supply->RewardAmount, 1);
    // Time and rolls follow the configuration, but the table name stays as saved even for a supply
    // box.
    EXPECT_EQ(supply->GACHAuid, "G_OLD");
    EXPECT_EQ(c->GetMyBox(1)->UID, "COMMON");  // won boxes stay as they were
    EXPECT_EQ(c->GetMyBox(1)->GACHAuid, "G_OLD");
    EXPECT_EQ(c->GetMyBox(2), nullptr);  // a supply box no slot names is gone
    EXPECT_EQ(c->GetMyBox(3)->OpenConditions->Amount, 10);
    EXPECT_EQ(c->PlayerBoxes.SimultaneousOpeningBoxesCount, 1);  // the saved limit never counts
    // The corrected row is written back while loading, so the dropped box and the old limit of 5
    // do not return at the next start.
    auto stored = Saved();
    EXPECT_EQ(stored.Slots[2], nullptr);
    EXPECT_EQ(stored.SimultaneousOpeningBoxesCount, 1);
    EXPECT_EQ(stored.Slots[0]->OpenConditions->MaxAmount, 600);
}

TEST_F(LootBoxControllerTest, AnEmptyOrIdleSupplySlotGetsARunningSupplyBox) {
    struct Case {
        const char* name;
        FLootBoxPtr slot0;
    };
    auto idle = Kind("SUPPLY", 600, 1, "G_SUPPLY");
    idle->State = EState::IDLE;
    // Three forms of a supply slot with no running box: null, a record without a UID, and a real
    // supply box left in IDLE, a state in which its time does not run.
    std::vector<Case> cases = {{"empty", nullptr}, {"blank record", std::make_shared<FLootBox>()}, {"idle", idle}};
    for (auto& k : cases) {
        Engine::Runtime::Get().Reset();
        FLootBoxStore saved;
        saved.Slots = {k.slot0, nullptr, nullptr, nullptr};
        // Must come before NewController, whose BeginPlay reads the save.
        Save(saved);
        clock->Advance(10);
        auto* c = NewController();
        auto supply = c->GetMyBox(0);
        ASSERT_TRUE(supply) << k.name;
        EXPECT_EQ(supply->UID, "SUPPLY") << k.name;
        // Unlike a new player's row, where the supply box is ready at once, a refilled slot starts
        // a full wait from now; otherwise an empty slot would yield a free reward.
        EXPECT_EQ(supply->State, EState::OPENING) << k.name;
        EXPECT_EQ(supply->TimeLabel, Now()) << k.name;
        EXPECT_EQ(Saved().Slots[0]->State, EState::OPENING) << k.name;
    }
}

TEST_F(LootBoxControllerTest, ARowOfAnotherLengthOrAnUnreadableSaveIsRebuilt) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        // Tells the two kinds of failure apart: a row of another length reads correctly and gives
        // just the warning, while text that cannot be decoded or parsed also logs an error.
        bool bReadError;
    };
    std::vector<Case> cases = {
        {"shorter row",
         [&] {
             FLootBoxStore s;
             s.Slots = {Kind("COMMON", 60, 2, "G_COMMON"), nullptr, nullptr};
             Save(s);
         },
         false},
        {"longer row",
         [&] {
             FLootBoxStore s;
             // All five slots share one record here; written as JSON, they become five separate
             // ones.
             s.Slots.assign(5, Kind("COMMON", 60, 2, "G_COMMON"));
             Save(s);
         },
         false},
        {"not base64", [] { Engine::Prefs::SetString("LootBoxesKey_cr", "%%%"); }, true},
        {"bad time",
         [] {
             // One bad time in a single slot makes the whole row unreadable; the reader does not
             // save the remaining slots.
             Engine::Prefs::SetString(
                 "LootBoxesKey_cr",
                 Plumora::XOREncryption::Encrypt(R"({"Slots":[{"UID":"COMMON","TimeLabel":"soon"},null,null,null]})",
                                                 Plumora::Persistence::CryptoKey()));
         },
         true},
        {"not an object",
         [] {
             // Decrypts and parses as valid JSON, so the failure comes from the shape of the data:
             // an array where an object is expected.
             Engine::Prefs::SetString("LootBoxesKey_cr",
                                      Plumora::XOREncryption::Encrypt("[1,2]", Plumora::Persistence::CryptoKey()));
         },
         true},
    };
    for (auto& k : cases) {
        Engine::Runtime::Get().Reset();
        // Each case on a store of its own: the copy kept by the last one would otherwise stand in.
        Engine::Prefs::DeleteAll();
        k.spoil();
        // Follows the spoiling, so the errors counted below come from loading.
        log->Clear();
        auto* c = NewController();
        EXPECT_TRUE(Logged(LogLevel::Warning, "Init new Loot boxes store for player!")) << k.name;
        EXPECT_EQ(log->Count(LogLevel::Error) > 0, k.bReadError) << k.name;
        ASSERT_EQ(c->PlayerBoxes.Slots.size(), 4u) << k.name;
        EXPECT_EQ(c->GetMyBox(0)->State, EState::READY_TO_OPEN) << k.name;
        // Three free slots show that none of the COMMON boxes from the rejected rows was carried
        // over.
        EXPECT_EQ(c->FreeSlotsAmount(), 3) << k.name;
        EXPECT_EQ(Saved().Slots.size(), 4u) << k.name;
    }
}

TEST_F(LootBoxControllerTest, ANewRowSkipsSupplyKindsThatAreNotConfigured) {
    // "SUPPLY_GONE" has the supply prefix but no kind in LootBoxes, and "COMMON" is a kind but no
    // supply box. The row takes its length of 3 from this list.
    config->StoreSettings.Slots = {SlotNaming("SUPPLY_GONE"), SlotNaming("COMMON"), nullptr};
    auto* c = NewController();
    ASSERT_EQ(c->PlayerBoxes.Slots.size(), 3u);
    EXPECT_EQ(c->GetMyBox(0), nullptr);
    EXPECT_EQ(c->GetMyBox(1), nullptr);  // only supply boxes are placed in a new row
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(LootBoxControllerTest, WithoutAConfigurationTheSavedRowIsKept) {
    auto* first = NewController();
    first->StartOpen(first->AddBox("RARE"));
    std::string before = SavedText();
    Engine::Runtime::Get().Reset();
    // NewController hands this null to the controller as its Data.
    config = nullptr;
    int initDone = 0;
    auto* c = NewController(false);
    c->EventOnInitDone.Add([&](const FLootBoxStore&) { ++initDone; });
    c->BeginPlay();
    EXPECT_TRUE(Logged(LogLevel::Error, "Loot box configuration is missing!"));
    // Initialisation is announced even without a configuration, so listeners waiting for it are
    // not left hanging.
    EXPECT_EQ(initDone, 1);
    EXPECT_EQ(c->GetMyBox(1)->UID, "RARE");
    // With nothing to reconcile against, the save must stay identical; dropping or rebuilding the
    // row here would cost the player the boxes.
    EXPECT_EQ(SavedText(), before);
    EXPECT_EQ(c->AddBox("COMMON"), -1);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to find loot box by UID: COMMON"));
}

TEST_F(LootBoxControllerTest, SavedNumbersAreBoundedAndAFutureStartCountsFromNow) {
    FLootBoxStore s;
    auto supply = Kind("SUPPLY", 600, 1, "G_SUPPLY");
    supply->State = EState::OPENING;
    // Taken as it stands, the stamp would give a negative wait for 300 days and hold the supply
    // box back all that time.
    supply->TimeLabel = Now().AddDays(300);  // a calendar that ran ahead
    // The largest int as a roll count, which would make opening loop some two billion times;
    // loading lowers it to 100.
    auto greedy = Kind("COMMON", 60, 2147483647, "G_COMMON");
    greedy->State = EState::READY_TO_OPEN;
    greedy->TimeLabel = Now().AddSeconds(-120);
    // One record with three bad values: the need of -5 and the elapsed -9 both rise to 0, and
    // State 77 drops to 4, READY_TO_OPEN. Each correction logs a warning of its own.
    auto odd = Kind("RARE", -5, 3, "G_RARE");
    odd->State = static_cast<EState>(77);
    odd->OpenConditions->Amount = -9;
    s.Slots = {supply, greedy, odd, nullptr};
    Save(s);
    auto* c = NewController();
    EXPECT_TRUE(Logged(LogLevel::Warning,
                       "Saved loot box COMMON in slot 1: RewardAmount = 2147483647 is out of range; using 100"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "Saved loot box RARE in slot 2: State = 77 is out of range; using 4"));
    EXPECT_TRUE(
        Logged(LogLevel::Warning, "Saved loot box RARE in slot 2: opening seconds = -5 is out of range; using 0"));
    EXPECT_TRUE(
        Logged(LogLevel::Warning, "Saved loot box RARE in slot 2: elapsed seconds = -9 is out of range; using 0"));
    // The message quotes the stamp as it was saved; the local record still has it because the
    // controller works on what it loaded.
    EXPECT_TRUE(
        Logged(LogLevel::Warning, fmt::format("Loot box in slot 0 started in the future ({}); counting from now",
                                              supply->TimeLabel.ToIso8601())));
    // The supply box waits its own 600 s, no more.
    EXPECT_EQ(c->GetMyBox(0)->TimeLabel, Now());
    EXPECT_EQ(c->GetMyBox(0)->State, EState::OPENING);
    // The greedy box opens with the most rolls a box may have, not two billion.
    int rolled = -1;
    c->EventOnLootBoxOpenReward.Add(
        [&](FLootBoxPtr, int, const ItemList& items) { rolled = static_cast<int>(items.size()); });
    c->OpenSlot(1);
    EXPECT_EQ(rolled, 100);
    // A clock set back while a box runs: it counts from the new now.
    c->ToggleTickCoroutine(true);
    // The restarted stamp from loading is now a day ahead of the clock, so the tick, not the
    // loader, has to notice the future start and move it to the new now with a count of 0.
    clock->Set(Now().AddDays(-1));
    Second();
    EXPECT_EQ(c->GetMyBox(0)->TimeLabel, Now());
    EXPECT_EQ(c->GetMyBox(0)->OpenConditions->Amount, 0);
}
