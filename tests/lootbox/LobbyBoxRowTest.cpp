// The lobby's loot box row played by taps on the real game: the slot widgets follow the
// controller, a ready box opens into the inventory, a waiting box starts within the limit.
#include <cstdio>
#include <string>

#include "content/Autoplay.h"
#include "engine/platform/Application.h"
#include "engine/ui/UI.h"
#include "lootbox/LootBoxController.h"
#include "support/CombatFixture.h"

namespace {
using Kordan::FLootBox;
using State = FLootBox::EState;

class LobbyBoxRowTest : public TestSupport::CombatFixture {
protected:
    // The lobby with its widgets started.
    void Lobby() {
        BootToLobby();
        Step();
    }
    static Kordan::LootBoxController& Boxes() { return *Kordan::CGame::I()->LBCtr; }
    static std::string Label(const std::string& slot, const char* child) {
        auto* g = Engine::GameObject::Find(slot);
        for (auto* c : g->Children())
            if (c->Name() == child) return c->GetComponent<Engine::Text>()->text;
        return "<no " + std::string(child) + ">";
    }
    static std::string Text(const char* name) { return Engine::GameObject::Find(name)->GetComponent<Engine::Text>()->text; }
    static int Items() {
        int n = 0;
        for (auto& [type, byUid] : *Kordan::CGame::I()->MyUser->Data.Inv.Data)
            for (auto& [uid, item] : byUid) n += item ? item->Amount : 0;
        return n;
    }
};

TEST_F(LobbyBoxRowTest, AReadySupplyBoxOpensIntoTheInventoryAndStartsOver) {
    Lobby();
    ASSERT_EQ(Engine::GameObject::Find("BoxSlot4"), nullptr) << "one widget per configured slot";
    EXPECT_EQ(Label("BoxSlot0", "Title"), "Supply box");
    EXPECT_EQ(Label("BoxSlot0", "Status"), "Open");
    EXPECT_EQ(Label("BoxSlot1", "Status"), "Empty slot");
    const int before = Items();

    Tap("BoxSlot0");
    auto supply = Boxes().GetMyBox(0);
    ASSERT_TRUE(supply);
    EXPECT_EQ(supply->State, State::OPENING);
    EXPECT_GT(Items(), before);
    Step();
    EXPECT_EQ(Text("Reward"), "Your reward: +" + std::to_string(Items() - before) + " parts");
    EXPECT_EQ(Text("Profile"), "Fights: 0   Wins: 0   Spare parts: " + std::to_string(Items()));
    EXPECT_EQ(Label("BoxSlot0", "Status"), "30m 0s");

    // The countdown follows the real-time timer on the controller's tick.
    clock->Advance(10 * 60);
    Step(70);
    EXPECT_EQ(Label("BoxSlot0", "Status"), "20m 0s");
}

TEST_F(LobbyBoxRowTest, WaitingBoxesStartOnlyWithinTheOpeningLimitAndOpenWhenReady) {
    Lobby();
    ASSERT_EQ(Boxes().AddBox("COMMON"), 1);
    ASSERT_EQ(Boxes().AddBox("RARE"), 2);
    Step();
    EXPECT_EQ(Label("BoxSlot1", "Title"), "Common box");
    EXPECT_EQ(Label("BoxSlot1", "Status"), "Start opening");

    Tap("BoxSlot1");
    EXPECT_EQ(Boxes().GetMyBox(1)->State, State::OPENING);
    Tap("BoxSlot2");
    EXPECT_EQ(Boxes().GetMyBox(2)->State, State::NEW);
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "Simultaneous opening boxes limit reached!"));

    // An opening box does nothing on a tap until its time is up.
    Tap("BoxSlot1");
    EXPECT_EQ(Boxes().GetMyBox(1)->State, State::OPENING);
    clock->Advance(21);
    Step(70);
    EXPECT_EQ(Label("BoxSlot1", "Status"), "Open");
    Tap("BoxSlot1");
    EXPECT_EQ(Boxes().GetMyBox(1), nullptr);
    EXPECT_EQ(Label("BoxSlot1", "Status"), "Empty slot");
    Tap("BoxSlot2");
    EXPECT_EQ(Boxes().GetMyBox(2)->State, State::OPENING);
}

// The autoplay in-process: a full row loses the combat's box, and says so.
TEST_F(LobbyBoxRowTest, AutoplayCountsABoxLostForWantOfASlot) {
    Engine::AppOptions o;
    o.headless = true;
    Engine::Application app(o);
    ASSERT_TRUE(app.Init());
    BootToLobby();
    for (int i = 0; i < 3; ++i) ASSERT_GE(Boxes().AddBox("LEGENDARY"), 1);

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    Kordan::Content::AutoplayOptions options;
    options.Out = out;
    EXPECT_EQ(Kordan::Content::RunAutoplay(app, options), 0);
    std::rewind(out);
    std::string text;
    for (int ch; (ch = std::fgetc(out)) != EOF;) text.push_back(static_cast<char>(ch));
    std::fclose(out);

    EXPECT_NE(text.find(", reward COMMON box lost: no free slot\n"), std::string::npos) << text;
    EXPECT_NE(text.find("; boxes 0 won, 1 lost for want of a slot, 1 opened; "), std::string::npos) << text;
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "There is no free slot!"));
    // The row keeps what it held: the supply box started over and the three waiting boxes,
    // one of them started by the autoplay before the fight.
    EXPECT_EQ(Boxes().GetMyBox(0)->State, State::OPENING);
    int opening = 0;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(Boxes().GetMyBox(i));
        EXPECT_EQ(Boxes().GetMyBox(i)->UID, "LEGENDARY");
        opening += Boxes().GetMyBox(i)->State == State::OPENING ? 1 : 0;
    }
    EXPECT_EQ(opening, 1);
}

}  // namespace
