#include "ui/DragRotateTag.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "support/UiFixture.h"

namespace Plumora {
namespace {
using namespace Engine;

class DragRotateTagTest : public TestSupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // 108 pixels a world unit; the screen's centre is the world's origin.
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 5;
        // The hero: a 2 x 2 picture at the origin.
        hero = GameObject::Create("Hero");
        std::vector<unsigned char> rgba(200 * 200 * 4, 255);
        hero->AddComponent<SpriteRenderer>()->sprite = Sprite::FromPixels("Hero", 200, 200, rgba);
        // The UI element that takes the drags covers the screen.
        Image* area = Box("DragArea", 0, 0, 1920, 1080);
        area->color.a = 0;
        tag = area->gameObject()->AddComponent<DragRotateTag>();
        tag->SetHeroVisual(hero);
        tag->OnPointerUpEvent = [this] { ++taps; };
    }
    // Press at from, move there in one step per frame, release (one frame each).
    void Drag(Vec2 from, std::vector<Vec2> moves) {
        Down(from);
        Step();
        for (Vec2 m : moves) {
            Move(m);
            Step();
        }
        Up(moves.empty() ? from : moves.back());
        Step();
    }
    GameObject* hero = nullptr;
    DragRotateTag* tag = nullptr;
    int taps = 0;
    const Vec2 kOnHero{980, 560}, kOffHero{300, 300};
};

TEST_F(DragRotateTagTest, DraggingAcrossTurnsTheHeroAboutItsUpAxis) {
    Drag(kOnHero, {{1080, 560}, {1180, 560}, {1280, 560}});
    EXPECT_EQ(taps, 0);
    float turned = tag->TurnedDegrees();
    // Rightwards turns it the negative way, (100 px / 108) * 10 / 3 degrees a frame once moving.
    EXPECT_LT(turned, -2);
    EXPECT_NEAR(hero->Local().scale.x, std::cos(turned * Deg2Rad), 1e-4f);
    EXPECT_FLOAT_EQ(hero->Local().scale.y, 1);
    EXPECT_NEAR(hero->Local().rotation, 0, 1e-3f);

    // After the release the turn coasts out.
    Step();
    float coasting = tag->TurnedDegrees();
    EXPECT_LT(coasting, turned);
    Step(200);
    float settled = tag->TurnedDegrees();
    Step(10);
    EXPECT_FLOAT_EQ(tag->TurnedDegrees(), settled);
    EXPECT_LT(settled - turned, 0);
    EXPECT_GT(settled - turned, -40);
}

TEST_F(DragRotateTagTest, AFarTurnShowsTheMirroredBack) {
    tag->RotationSpeed = 300;  // 100 degrees a world unit of travel
    Drag(kOnHero, {{1100, 560}, {1300, 560}});
    float turned = tag->TurnedDegrees();
    EXPECT_LT(turned, -100);
    EXPECT_LT(hero->Local().scale.x, 0);
    EXPECT_NEAR(hero->Local().scale.x, std::cos(turned * Deg2Rad), 1e-3f);
}

TEST_F(DragRotateTagTest, AboutTheScreenNormalTheHeroSpinsInPlace) {
    tag->RotationAxis = {0, 0, 1};
    hero->SetLocalRotation(10);
    tag->SetHeroVisual(hero);
    Drag(kOnHero, {{1080, 560}, {1180, 560}});
    float turned = tag->TurnedDegrees();
    EXPECT_LT(turned, -1);
    EXPECT_NEAR(hero->Local().rotation, 10 + turned, 1e-3f);
    EXPECT_NEAR(hero->Local().scale.x, 1, 1e-5f);
    EXPECT_NEAR(hero->Local().scale.y, 1, 1e-5f);
}

TEST_F(DragRotateTagTest, AShortPressIsATapAndTurnsNothing) {
    Drag(kOnHero, {{1000, 570}, {1010, 560}});  // well under a world unit from the press
    EXPECT_EQ(taps, 1);
    EXPECT_FLOAT_EQ(tag->TurnedDegrees(), 0);
    Step(30);
    EXPECT_FLOAT_EQ(hero->Local().scale.x, 1);
}

TEST_F(DragRotateTagTest, APressBesideTheHeroCountsOnlyWithTheCanvasRaycast) {
    Drag(kOffHero, {{400, 300}, {500, 300}, {600, 300}});
    EXPECT_FLOAT_EQ(tag->TurnedDegrees(), 0);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(tag->bRaycastHit);

    tag->bUseCanvasRaycater = true;
    Drag(kOffHero, {{400, 300}, {500, 300}, {600, 300}});
    EXPECT_LT(tag->TurnedDegrees(), 0);
}

TEST_F(DragRotateTagTest, QuickFlicksCloseTogetherAreAFastRotation) {
    int fast = 0;
    tag->EventOnFastRotation.Add([&] { ++fast; });
    tag->FastRotationThreshold = 10;  // each flick below travels about 7.7 squared units
    tag->bUseCanvasRaycater = true;   // the flicks turn the hero edge-on; keep pressing where it was
    Drag(kOnHero, {{1280, 560}});
    EXPECT_EQ(fast, 0);
    Step(30);
    Drag(kOnHero, {{1280, 560}});
    EXPECT_EQ(fast, 1);
    Step(180);  // more than 2 s: the sum starts again
    Drag(kOnHero, {{1280, 560}});
    Drag(kOnHero, {{1280, 560}});
    EXPECT_EQ(fast, 1);
    Drag(kOnHero, {{1280, 560}});
    EXPECT_EQ(fast, 2);
}

}  // namespace
}  // namespace Plumora
