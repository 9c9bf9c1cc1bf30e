/*
 * Sends star bursts from an object pool towards a counter and counts the stars frame by frame: how
 * many a burst gets, when each sets off and when the burst returns to its pool. Both templates are
 * built in code and carry a PoolObject, so a finished burst is switched off rather than destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../services/PoolTestSupport.h"
#include "core/Constants.h"
#include "core/Item.h"
#include "engine/ui/Image.h"
#include "ui/UIResVFX.h"
#include "ui/UIResVFXBunch.h"

using namespace Engine;
using Kordan::UIResVFX;
using Kordan::UIResVFXBunch;

namespace {

// The flag is captured by value because the builder runs later, whenever the pool needs another
// object.
std::shared_ptr<Template> Made(const std::string& address, bool star) {
    return std::make_shared<Template>(address, [star](GameObject* parent) {
        GameObject* g = GameObject::Create(star ? "Star" : "Burst", parent);
        g->AddComponent<Plumora::PoolObject>();
        if (star) {
            g->AddComponent<Image>();
            g->AddComponent<UIResVFX>();
        } else {
            g->AddComponent<UIResVFXBunch>();
        }
        return g;
    });
}

class UIResVFXTest : public PoolTest::PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        MakePool({Pool{Constants::VFX::SoftVFX, {Made("Star", true)}, 20, Policy::GROW},
                  Pool{Constants::VFX::SoftVFXBunch, {Made("Burst", false)}, 2, Policy::GROW}});
        canvas = GameObject::Create("Canvas");
        target = GameObject::Create("Counter", canvas);
        target->SetLocalPosition({600, 400});
    }
    // Counts active stars only, so one still waiting for its turn is left out.
    static int Flying(GameObject* burst) {
        int n = 0;
        for (auto* c : burst->Children())
            if (c->GetComponent<UIResVFX>() && c->ActiveSelf()) ++n;
        return n;
    }
    GameObject* canvas = nullptr;
    GameObject* target = nullptr;
};

TEST_F(UIResVFXTest, OneStarPerUnitUpToTwelve) {
    struct Case {
        int amount;
        int stars;
    };
    // 50 is cut to 12 and 3 stays 3; 0 and -2 still give a burst, just without stars.
    for (const Case& c : {Case{50, 12}, Case{3, 3}, Case{0, 0}, Case{-2, 0}}) {
        SCOPED_TRACE(c.amount);
        auto item = Plumora::Item::Make("SparePart", "Wheel1", c.amount);
        UIResVFXBunch* burst = UIResVFXBunch::Burst(canvas, item.get(), target, {0, 0});
        ASSERT_TRUE(burst);
        int stars = 0;
        // Counts inactive children too, because no star has set off yet.
        for (auto* ch : burst->gameObject()->Children())
            if (ch->GetComponent<UIResVFX>()) ++stars;
        EXPECT_EQ(stars, c.stars);
        // Two seconds are enough for twelve stars: the last leaves after 11 x 0.08 = 0.88 s and
        // lands 0.95 s later, at 1.83 s.
        Step(120);  // all landed
    }
    // Without an item there is no amount to go by, and the burst gets ten.
    EXPECT_EQ(UIResVFXBunch::Burst(canvas, nullptr, target, {0, 0})->gameObject()->Children().size(), 10u);
}

TEST_F(UIResVFXTest, StarsLeaveInTurnAndTheBurstGoesBackAfterTheLastLands) {
    auto item = Plumora::Item::Make("SparePart", "Wheel1", 4);
    UIResVFXBunch* burst = UIResVFXBunch::Burst(canvas, item.get(), target, {0, 0});
    GameObject* go = burst->gameObject();
    EXPECT_EQ(Flying(go), 0);  // every star waits its turn
    Step(1);
    EXPECT_EQ(Flying(go), 1);
    Step(5);  // 0.1 s: the second star (0.08 s) is out, the third (0.16 s) is not
    EXPECT_EQ(Flying(go), 2);
    Step(6);  // 0.2 s
    EXPECT_EQ(Flying(go), 3);
    Step(3);  // 0.25 s
    EXPECT_EQ(Flying(go), 4);
    // The first star lands after 0.35 s of scatter and 0.6 s of flight; the last 0.24 s later.
    Step(43);
    // 58 frames have run, about 0.97 s: the first star landed at 0.95 s and the second is due at
    // 1.03 s.
    EXPECT_EQ(Flying(go), 3);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_LT((target->Local().scale - Vec2{1, 1}).Length(), 0.2f);
    Step(20);
    // At 78 frames, 1.3 s, the last star is down too; it was due at 0.24 + 0.95 = 1.19 s.
    EXPECT_EQ(Flying(go), 0);
    EXPECT_FALSE(go->ActiveSelf());  // back in its pool
}

}  // namespace
