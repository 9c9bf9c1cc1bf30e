/*
 * Drives a DoubleClickListener with simulated taps and counts how often its event fires. Each tap
 * is followed by a chosen wait in frames, so the gap between two taps can be put on either side of
 * the 0.5 s ClickDelay. One test walks a table of gap lists and another stops game time between
 * the taps.
 */
#include "ui/DoubleClickListener.h"

#include "support/UiFixture.h"

namespace Plumora {
namespace {
using namespace Engine;

class DoubleClickListenerTest : public TestSupport::UiFixture {
protected:
    // Taps the card, then lets `gap` seconds pass (a tap takes two frames of its own).
    void TapThenWait(double gap) {
        Tap({300, 300});
        // For 0.3 s, 18.5 is cut to 18, and the tap's own 2 frames leave 16 to step.
        Step(static_cast<int>(gap * 60 + 0.5) - 2);
    }
};

TEST_F(DoubleClickListenerTest, TapsCloseEnoughMakeADoubleClick) {
    struct Case {
        const char* name;
        std::vector<double> gaps;  // seconds from each tap to the next
        int doubles;
    } cases[] = {
        {"0.3 s apart", {0.3, 0}, 1},
        {"0.6 s apart", {0.6, 0}, 0},
        {"three quick taps: the third starts counting again", {0.3, 0.3, 0}, 1},
        {"four quick taps", {0.3, 0.3, 0.3, 0}, 2},
        {"late, then quick: the wait restarts at the late tap", {0.6, 0.3, 0}, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset gives each case a fresh runtime, so the canvas must be rebuilt before Box is
        // used.
        Runtime::Get().Reset();
        canvas = UI::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* l = Box("Card", 100, 100, 400, 400)->gameObject()->AddComponent<DoubleClickListener>();
        EXPECT_FLOAT_EQ(l->ClickDelay, 0.5f);
        int doubles = 0;
        l->EventDoubleClick.Add([&] { ++doubles; });
        for (double gap : c.gaps) TapThenWait(gap);
        EXPECT_EQ(doubles, c.doubles);
    }
}

TEST_F(DoubleClickListenerTest, TheDelayCountsGameTime) {
    auto* l = Box("Card", 100, 100, 400, 400)->gameObject()->AddComponent<DoubleClickListener>();
    int doubles = 0;
    l->EventDoubleClick.Add([&] { ++doubles; });
    // With the scale at 0 no game time passes, so taps 2 s of frames apart still pair.
    Time::SetTimeScale(0);
    TapThenWait(2);
    TapThenWait(0);
    EXPECT_EQ(doubles, 1);
}

}  // namespace
}  // namespace Plumora
