/*
 * Runs the game from its loading scene to the lobby and into combat, and checks what the player's
 * profile, the log and the active scene look like afterwards. Most tests boot, step until a scene
 * or panel appears, act through the same handlers the interface uses, and then read the state
 * back. The preference store carries what must outlast a restart: the profile and the bHasUser
 * flag, which tests set beforehand to get past the terms. The log is part of the expected result,
 * so several tests depend on exact messages.
 */
#include <gtest/gtest.h>

#include "combat/CombatGameMode.h"
#include "content/GameSession.h"
#include "core/Configs.h"
#include "core/Item.h"
#include "core/Persistence.h"
#include "engine/platform/Input.h"
#include "engine/ui/UI.h"
#include "game/CGame.h"
#include "game/LoadingGameMode.h"
#include "lootbox/LootBoxController.h"
#include "profile/User.h"
#include "support/GameFixture.h"
#include "ui/UITermsPanel.h"

using namespace Engine;
using namespace Kordan;

class CGameTest : public TestSupport::GameFixture {
protected:
    // Returns null while no panel is shown, so tests can poll it in StepUntil and also use it to
    // prove that the terms never came up.
    UITermsPanel* ShownTerms() {
        for (auto* p : Runtime::Get().FindAll<UITermsPanel>(true))
            if (p->IsShown()) return p;
        return nullptr;
    }
    // Runs a first start to the lobby, accepting the terms.
    void FirstStartToLobby() {
        // A failed ASSERT here leaves only this helper, not the test that called it, so the caller
        // goes on and fails at its own next check.
        Boot();
        ASSERT_TRUE(StepUntil([&] { return ShownTerms() != nullptr; }));
        ShownTerms()->OnAcceptClick();
        ASSERT_TRUE(StepUntilScene("Lobby"));
    }
    // Simulates quitting and starting again on the same store.
    void Restart() {
        // The runtime is thrown away but the preferences are not touched, so the next boot finds
        // whatever was saved. Pointers to game objects from before this call must not be used
        // again.
        Runtime::Get().Reset();
        // Later log checks must see only the messages of the second start.
        log->Clear();
        Boot();
    }
};

TEST_F(CGameTest, FirstStartShowsTermsAfterLoadingTimeAndLoadsTheLobbyOnlyAfterAccepting) {
    Boot();
    ASSERT_TRUE(LoadingGameMode::Exist());
    auto* mode = LoadingGameMode::I();
    ASSERT_TRUE(StepUntil([&] { return ShownTerms() != nullptr; }));
    EXPECT_GE(mode->ElapsedTime, mode->LoadingTime);
    EXPECT_FLOAT_EQ(mode->SliderValue, 1.f);
    // The loading time is already over, so if the lobby were loaded by time alone, it would appear
    // during these steps.
    Step(120);
    EXPECT_EQ(ActiveScene(), "Loading");  // waits for the player
    EXPECT_EQ(Prefs::GetInt("bHasUser"), 0);
    ShownTerms()->OnAcceptClick();
    // The flag is stored by the click itself, before any further step runs.
    EXPECT_EQ(Prefs::GetInt("bHasUser"), 1);
    ASSERT_TRUE(StepUntilScene("Lobby"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "NEW USER!"));
    EXPECT_TRUE(CGame::Exist());
    EXPECT_TRUE(Configs::Exist());
    // The loading mode goes away with its scene, so the mode pointer above must not be used from
    // here on.
    EXPECT_FALSE(LoadingGameMode::Exist());
    EXPECT_TRUE(CGame::I()->LBCtr->IsTicking());
    // The message is evaluated only when the check fails, and then the log holds at least one
    // line, so front() is valid.
    EXPECT_EQ(log->Count(LogLevel::Error), 0) << log->Lines().front().text;
}

TEST_F(CGameTest, LaterStartsSkipTheTermsAndKeepTheProfile) {
    FirstStartToLobby();
    CGame::I()->MyUser->Data.Inv.Add(Plumora::Item::Make("Resource", "Coin", 17, 0), true);
    // Saves explicitly, since the restart keeps nothing but what is in the store.
    CGame::I()->MyUser->Save();
    Restart();
    ASSERT_TRUE(StepUntilScene("Lobby"));
    EXPECT_EQ(ShownTerms(), nullptr);
    EXPECT_FALSE(Logged(LogLevel::Warning, "NEW USER!"));
    auto coin = CGame::I()->MyUser->Data.Inv.Get("Resource", "Coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->Amount, 17);
    EXPECT_FALSE(CGame::I()->MyUser->WasNewUser());
}

TEST_F(CGameTest, LoadingScreenStaysAtLeastLoadingTime) {
    // Marks the terms as accepted, so that no panel holds up the loading and only the timing is
    // measured.
    Prefs::SetInt("bHasUser", 1);
    Boot();
    double start = Time::TimeSinceStart();
    ASSERT_TRUE(StepUntilScene("Lobby"));
    // The small allowance covers rounding in the summed frame times.
    EXPECT_GE(Time::TimeSinceStart() - start, 1.0 - 1e-6);
    EXPECT_LT(Time::TimeSinceStart() - start, 1.0 + 0.5 + 0.2);  // then only the cover fading in
}

TEST_F(CGameTest, CorruptSavesStartANewUserWithoutCrashing) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        // A new user is the usual outcome, so only the cases that recover the profile have to say
        // otherwise.
        bool bNewUser = true;
    };
    // Both the profile and the copy kept beside it are spoilt, so nothing good is left to read.
    auto both = [](const std::string& text) {
        Prefs::SetString("UserData_cr", text);
        Prefs::SetString("UserData_copy_cr", text);
    };
    // The bad json case is encrypted properly, so it gets through decryption and fails only when
    // it is parsed. The key deleted case leaves both stored texts as they are, and the profile is
    // still lost.
    std::vector<Case> cases = {
        {"bad base64", [&] { both("@@@@"); }},
        {"bad json",
         [&] { both(Plumora::XOREncryption::Encrypt("{\"UserCar\":", Plumora::Persistence::CryptoKey())); }},
        {"key deleted", [] { Prefs::DeleteKey("MB280XGHJ"); }},
        // A spoilt profile with its copy intact comes back from the copy.
        {"bad json, good copy", [] { Prefs::SetString("UserData_cr", "@@@@"); }, false},
        // An unreadable plain value counts as absent, so the scrambled profile still loads.
        {"legacy plain garbage", [] { Prefs::SetString("UserData", "not json at all"); }, false},
    };
    for (auto& c : cases) {
        // Every case starts from an empty runtime and store, so damage from one cannot leak into
        // the next.
        Runtime::Get().Reset();
        Prefs::DeleteAll();
        FirstStartToLobby();
        CGame::I()->MyUser->Save();
        c.spoil();
        Restart();
        ASSERT_TRUE(StepUntilScene("Lobby")) << c.name;
        EXPECT_EQ(Logged(LogLevel::Warning, "NEW USER!"), c.bNewUser) << c.name;
        // Even a profile that is recovered must leave an error in the log. Restart cleared the
        // log, so the error belongs to the second start.
        EXPECT_GE(log->Count(LogLevel::Error), 1) << c.name;
    }
}

TEST_F(CGameTest, MissingServicesAreLoggedInOrder) {
    auto* bare = GameObject::Create("CGame");
    // The object has none of the components the game looks for, and the errors are expected as
    // soon as the component is added, without a step.
    bare->AddComponent<CGame>();
    std::vector<std::string> errors;
    for (auto& l : log->Lines())
        if (l.level == LogLevel::Error) errors.push_back(l.text);
    // The whole list is compared, so the order and the exact wording both count.
    EXPECT_EQ(errors, (std::vector<std::string>{"Unable to find User!", "Unable to find LootBoxController!",
                                                "Unable to find CarBLueprintProvider!", "Unable to find Locale!",
                                                "Unable to find Audio Comp!", "Unable to find Notifications Comp!",
                                                "Unable to find Analytics Comp!"}));
    EXPECT_EQ(log->Lines().front().context, "CGame");
}

TEST_F(CGameTest, ConfigsLoadsOnceAndColoursFallBackToYellow) {
    // Nothing is loaded yet, so this is the fallback colour; after loading the same call must give
    // another.
    EXPECT_EQ(Configs::GetColor(true), Color::Yellow());
    // Routines are started on a component, so this one exists only to host the load.
    struct Loader : Component {
        Routine Go() { co_await Configs::Load(); }
    };
    auto* l = GameObject::Create("L")->AddComponent<Loader>();
    auto r = l->StartRoutine(l->Go());
    ASSERT_TRUE(StepUntil([&] { return !r.Running(); }));
    ASSERT_TRUE(Configs::Exist());
    EXPECT_NE(Configs::GetColor(true), Color::Yellow());
    EXPECT_TRUE(Configs::I()->gameObject()->KeptAcrossLoads());
    auto again = l->StartRoutine(l->Go());
    // The second load finds the object in place and finishes within StartRoutine, with no step in
    // between.
    EXPECT_FALSE(again.Running());
    EXPECT_TRUE(Logged(LogLevel::Info, "Config object is already exist!"));
}

TEST_F(CGameTest, MissingConfigurationIsLoggedAndTheGameGoesOnWithAnEmptyCar) {
    TestSupport::TempDir dir;  // an asset folder without the template
    std::string root = Assets::Root();
    Assets::SetRoot(dir.path.string());
    Prefs::SetInt("bHasUser", 1);
    Boot();
    // The result is kept and not asserted at once, because a failed ASSERT would return before the
    // asset root is put back and later tests would look in the temporary folder.
    bool reached = StepUntilScene("Lobby");
    Assets::SetRoot(root);
    ASSERT_TRUE(reached);
    EXPECT_TRUE(Logged(LogLevel::Error, "Unable to load Confgis!"));
    EXPECT_FALSE(Configs::Exist());
    EXPECT_FALSE(CGame::I()->MyUser->Data.UserCar.IsValid());
}

TEST_F(CGameTest, CombatRewards) {
    Prefs::SetInt("bHasUser", 1);
    Boot();
    ASSERT_TRUE(StepUntilScene("Lobby"));
    auto* game = CGame::I();
    // A reference to the live inventory, so the rewards added below show up in it.
    auto& inv = game->MyUser->Data.Inv;

    game->AddCombatReward(nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Something wrong with combat reward! "));
    game->AddCombatReward(std::make_shared<Plumora::Item>("", "X", 1, 0));
    // The message spells out the item as type/name [amount/maximum]; the type is empty here, hence
    // the leading slash.
    EXPECT_TRUE(Logged(LogLevel::Error, "Something wrong with combat reward! Item: /X [1/0]"));

    game->AddCombatReward(std::make_shared<Plumora::Item>("Resource", "Coin", 5, 0));
    ASSERT_TRUE(inv.Get("Resource", "Coin"));
    EXPECT_EQ(inv.Get("Resource", "Coin")->Amount, 5);

    // A loot box takes a free slot and starts opening; it never enters the inventory.
    game->LBCtr->PlayerBoxes.Slots.assign(2, nullptr);
    auto box = std::make_shared<Plumora::Item>("LootBox", "COMMON", 1, 0);
    game->AddCombatReward(box);
    EXPECT_EQ(box->MaxAmount, 0);
    EXPECT_EQ(inv.Get("LootBox", "COMMON"), nullptr);
    // Both slots were emptied, and the box must go into the first.
    ASSERT_TRUE(game->LBCtr->PlayerBoxes.Slots[0]);
    EXPECT_EQ(game->LBCtr->PlayerBoxes.Slots[0]->State, FLootBox::EState::OPENING);
}

TEST_F(CGameTest, OpenedBoxRewardsGoToTheInventoryAndTheProfileIsSaved) {
    Prefs::SetInt("bHasUser", 1);
    Boot();
    ASSERT_TRUE(StepUntilScene("Lobby"));
    auto* lb = CGame::I()->LBCtr.Get();
    // The flag only skips the terms; no profile was saved, so the player still counts as new and
    // gets this box.
    auto supply = lb->GetMyBox(0);  // a new player's supply box is ready
    ASSERT_TRUE(supply);
    ASSERT_EQ(supply->State, FLootBox::EState::READY_TO_OPEN);
    // A table that pays a known item whatever the shipped catalogue holds.
    GachaConfigSO table;
    // The table is filed under the supply box's own id and has a single entry, so the draw can
    // only give TestWheel.
    table.Boxes = std::vector<BoxDataPtr>{std::make_shared<BoxData>(BoxData{
        supply->GACHAuid, std::vector<GachaItem>{GachaItem{Plumora::Item::Make("WHEEL", "TestWheel", 1, 1), 1}}})};
    lb->GACHA.Init(&table);
    lb->OpenSlot(0);
    auto wheel = CGame::I()->MyUser->Data.Inv.Get("WHEEL", "TestWheel");
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->Amount, supply->RewardAmount);
    // Reads the profile afresh from the store. The test never saves it, so opening the box must
    // have done so.
    auto saved = User::LoadData().Inv.Get("WHEEL", "TestWheel");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Amount, supply->RewardAmount);
}

TEST_F(CGameTest, CombatStopsTheLootBoxTickAndTheLobbyResumesIt) {
    Prefs::SetInt("bHasUser", 1);
    Boot();
    ASSERT_TRUE(StepUntilScene("Lobby"));
    // The same pointer is used in all three scenes, so the controller has to survive the scene
    // changes.
    auto* lb = CGame::I()->LBCtr.Get();
    EXPECT_TRUE(lb->IsTicking());
    SceneManager::LoadScene("Combat");
    Step();
    EXPECT_FALSE(lb->IsTicking());
    // Called directly on the game, so the way back to the lobby is tested without playing a fight.
    CGame::I()->OnCombatEndOKClick();
    Step();
    EXPECT_EQ(ActiveScene(), "Lobby");
    EXPECT_TRUE(lb->IsTicking());
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(CGameTest, HeadlessSessionHelpersAcceptTermsAndSummariseTheProfile) {
    Boot();
    // Polled until it reports that it found an open panel and accepted it.
    ASSERT_TRUE(StepUntil([&] { return Content::AcceptOpenTermsPanel(); }));
    ASSERT_TRUE(StepUntilScene("Lobby"));
    // rfind with position 0 tests only the beginning of the text, so the car named after it may
    // vary.
    EXPECT_EQ(Content::ProfileSummary().rfind("new profile, car ", 0), 0u) << Content::ProfileSummary();
}

TEST_F(CGameTest, ThePlayerAcceptsTheTermsByTappingAccept) {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return ShownTerms() != nullptr; }));
    Step(40);  // the panel fades in
    auto* accept = GameObject::Find("Accept");
    ASSERT_TRUE(accept);
    // The button's centre on the screen, through the canvas' own conversion.
    Vec2 centre = RectTransform::Of(accept)->ScreenCenter();
    // Press and release are queued together and handled in the single step that follows.
    Input::Push({-1, PointerAction::Down, centre});
    Input::Push({-1, PointerAction::Up, centre});
    Step();
    EXPECT_EQ(Prefs::GetInt("bHasUser"), 1);
    EXPECT_TRUE(StepUntilScene("Lobby"));
}

// A fight reaches the store twice: at its end (the stats) and at OK (the reward's box in its
// slot, the blueprint history), each save point's records in one write.
TEST_F(CGameTest, AFightCostsFewerThanThreeWritesOfTheStore) {
    TestSupport::TempDir dir;
    // The store is swapped before the flag is set, since a flag written earlier would stay behind
    // in the previous store.
    Prefs::Use(SqlitePrefsStore::Open(dir.File("prefs.db")));
    Prefs::SetInt("bHasUser", 1);
    Boot();
    ASSERT_TRUE(StepUntilScene("Lobby"));
    // Lets the writes that belong to the start-up finish, so that they are not counted as part of
    // the fight.
    Step(30);
    const auto before = Prefs::WriteCount();
    SceneManager::LoadScene("Combat");
    ASSERT_TRUE(StepUntilScene("Combat"));
    // No input is sent; the fight plays out by itself, and the larger limit gives it time to end.
    ASSERT_TRUE(StepUntil([] { return CombatGameMode::Exist() && CombatGameMode::I()->IsCombatOver(); }, 60 * 300));
    Step(60 * 3);
    ASSERT_TRUE(CombatGameMode::Exist());
    CombatGameMode::I()->OnCombatEndOKClick();
    ASSERT_TRUE(StepUntilScene("Lobby"));
    EXPECT_EQ(CGame::I()->MyUser->UserStats->Get_INT("TotalCombats"), 1);
    EXPECT_LT(Prefs::WriteCount() - before, 3u);
    // Without this lower bound, a fight that saved nothing at all would also pass.
    EXPECT_GT(Prefs::WriteCount() - before, 0u);
}
