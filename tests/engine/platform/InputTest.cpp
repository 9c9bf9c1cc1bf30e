/*
 * Feeds made-up SDL events, key names and raw pointer events into Input and checks the pointer
 * queue and key states that result. Mouse and finger events end up in one form, in pixels with y
 * pointing up, where the mouse has id -1 and fingers have small ids from 0. Input and Screen are
 * static, so the fixture resets the one and fixes the other at 800 by 600, on which the expected
 * positions depend.
 */
#include "engine/platform/Input.h"

#include <SDL.h>

#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace Engine {
namespace {

class InputTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        Screen::SetSize(800, 600);
    }
    void TearDown() override {
        // The screen size outlives the test, so a common size is put back for those that follow.
        EngineFixture::TearDown();
        Screen::SetSize(1280, 720);
    }
    // Motion and button events use different members of the SDL_Event union, so the type decides
    // which is filled. For a motion, button is the one held down, or 0 for none.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            // SDL_BUTTON shifts by button minus one, so 0 has to be handled apart.
            e.motion.state = button ? SDL_BUTTON(button) : 0;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.touchId = 1;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(InputTest, MouseEventsBecomePointerInputWithYUp) {
    SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    SDL_Event up = Mouse(SDL_MOUSEBUTTONUP, 120, 60);
    ASSERT_TRUE(Input::HandleSdlEvent(&down));
    EXPECT_TRUE(Input::IsPointerDown(-1));
    ASSERT_TRUE(Input::HandleSdlEvent(&up));
    auto q = Input::TakePointerEvents();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].action, PointerAction::Down);
    // SDL counts y from the top: 600 - 50 = 550.
    EXPECT_EQ(q[0].position, (Vec2{100, 550}));
    EXPECT_EQ(q[1].action, PointerAction::Up);
    EXPECT_EQ(q[1].position, (Vec2{120, 540}));
    EXPECT_FALSE(Input::AnyPointerDown());
}

TEST_F(InputTest, AMotionWithTheButtonReleasedEndsALostPress) {
    SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    // No button is held, though no release was ever received. This one event must yield two
    // entries, the missing Up and then the Move.
    SDL_Event motion = Mouse(SDL_MOUSEMOTION, 30, 10, 0);
    Input::HandleSdlEvent(&down);
    Input::HandleSdlEvent(&motion);
    auto q = Input::TakePointerEvents();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[1].action, PointerAction::Up);
    EXPECT_EQ(q[2].action, PointerAction::Move);  // then the mouse just hovers
    EXPECT_FALSE(Input::IsPointerDown(-1));
}

TEST_F(InputTest, MouseEventsMadeFromTouchesAreNotCountedTwice) {
    // SDL marks the mouse events it makes from touches with this id. Taking them as well as the
    // finger events would count one tap twice.
    SDL_Event fake = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    EXPECT_FALSE(Input::HandleSdlEvent(&fake));
    SDL_Event finger = Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    EXPECT_TRUE(Input::HandleSdlEvent(&finger));
    auto q = Input::TakePointerEvents();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].pointerId, 0);
    // 0.5 × 800 = 400 across, and 600 - 0.25 × 600 = 450 up.
    EXPECT_EQ(q[0].position, (Vec2{400, 450}));
}

TEST_F(InputTest, FingersGetSmallIdsInTouchOrderAndFreeThemOnLift) {
    SDL_Event a = Finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f);
    SDL_Event b = Finger(SDL_FINGERDOWN, 901, 0.2f, 0.2f);
    SDL_Event aUp = Finger(SDL_FINGERUP, 900, 0.1f, 0.1f);
    SDL_Event c = Finger(SDL_FINGERDOWN, 902, 0.3f, 0.3f);
    for (auto* e : {&a, &b, &aUp, &c}) Input::HandleSdlEvent(e);
    auto q = Input::TakePointerEvents();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].pointerId, 0);
    EXPECT_EQ(q[1].pointerId, 1);
    EXPECT_EQ(q[2].pointerId, 0);
    EXPECT_EQ(q[3].pointerId, 0);  // the freed id is used again
    // Finger 901 keeps id 1 although 0 was free for a while; ids do not move up.
    EXPECT_EQ(Input::PointersDown(), (std::vector<int>{0, 1}));
}

TEST_F(InputTest, KeysArePressedForOneFrameAndBackMeansEscape) {
    Input::PushKey("Escape", true);
    Input::PushKey("F3", true);
    EXPECT_FALSE(Input::GetKeyDown("F3"));  // from the next frame on
    Step();
    EXPECT_TRUE(Input::GetKeyDown("F3"));
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKey("F3"));
    Step();
    EXPECT_FALSE(Input::GetKeyDown("F3"));
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKey("F3"));
    Input::PushKey("F3", false);
    // Unlike GetKeyDown after a press, GetKey shows the release without waiting for a frame.
    EXPECT_FALSE(Input::GetKey("F3"));
}

TEST_F(InputTest, StrayMovesAndReleasesOfFingersThatAreNotDownAreDropped) {
    // No Down came for pointer 3, so neither event has a press to belong to.
    Input::Push({3, PointerAction::Move, {1, 1}});
    Input::Push({3, PointerAction::Up, {1, 1}});
    EXPECT_TRUE(Input::TakePointerEvents().empty());
}

}  // namespace
}  // namespace Engine
