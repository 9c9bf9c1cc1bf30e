#include "ui/ClickListener.h"

#include "support/UiFixture.h"

namespace Plumora {
namespace {
using namespace Engine;

class ClickListenerTest : public TestSupport::UiFixture {};

TEST_F(ClickListenerTest, EveryTapOfTheObjectOrItsPartsIsAClick) {
    Image* card = Box("Card", 100, 100, 400, 400);
    auto* l = card->gameObject()->AddComponent<ClickListener>();
    Box("Icon", 50, 50, 100, 100, card->gameObject());  // a picture on the card
    int clicks = 0;
    l->EventOnClick.Add([&] { ++clicks; });
    Tap({300, 300});
    Tap({200, 200});  // on the icon
    EXPECT_EQ(clicks, 2);
    Tap({900, 900});
    EXPECT_EQ(clicks, 2);
    Swipe({150, 150}, {450, 150});  // with nothing that takes drags, a press that slides is a tap
    EXPECT_EQ(clicks, 3);
}

}  // namespace
}  // namespace Plumora
