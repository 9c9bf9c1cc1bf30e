/*
 * Checks that FlashHit colours its renderers for a set time and always leaves them white, whether
 * the flash runs out or is cut short. Make builds a parent and child with sprites, and the tests
 * drive Flash and read the colours back.
 */
#include "vehicle/FlashHit.h"

#include "engine/render/SpriteRenderer.h"
#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class FlashHitTest : public TestSupport::VehicleFixture {
protected:
    FlashHit* Make() {
        auto* g = Engine::GameObject::Create("Flashing");
        // Kept inactive while it is put together, so that FlashHit starts up with its fields
        // already set.
        g->SetActive(false);
        g->AddComponent<Engine::SpriteRenderer>();
        auto* child = Engine::GameObject::Create("Child", g);
        child->AddComponent<Engine::SpriteRenderer>();
        child->AddComponent<Engine::SpriteRenderer>();  // one renderer per object
        auto* f = g->AddComponent<FlashHit>();
        f->FlashDuration = 0.2f;
        f->FlashColor = {1, 0, 0, 1};
        f->RenderersToFlash.emplace_back(nullptr);  // replaced when created
        g->SetActive(true);
        return f;
    }
};

TEST_F(FlashHitTest, FlashesEveryRendererOnceForItsDurationAndAHitDuringItChangesNothing) {
    FlashHit* f = Make();
    // Parent and child give one renderer each; the null entry put in by Make does not survive.
    ASSERT_EQ(f->RenderersToFlash.size(), 2u);
    EXPECT_FLOAT_EQ(f->FlashDelay, 0.2f);
    f->Flash();
    for (auto& r : f->RenderersToFlash) EXPECT_EQ(r->color, (Engine::Color{1, 0, 0, 1}));
    Play(0.1f);
    f->Flash();  // neither restarts nor prolongs
    // 0.22 s after the first Flash, just past its 0.2 s. Had the second call restarted it, it
    // would run until 0.3 s and still be flashing here.
    Play(0.12f);
    EXPECT_FALSE(f->IsFlashing());
    for (auto& r : f->RenderersToFlash) EXPECT_EQ(r->color, Engine::Color::White());
    f->Flash();
    EXPECT_TRUE(f->IsFlashing());
}

TEST_F(FlashHitTest, AFlashCutShortLeavesTheSpritesWhite) {
    FlashHit* f = Make();
    f->Flash();
    // Switching the object off in the middle of a flash has to restore the colour at once, since
    // no step follows before the check.
    f->gameObject()->SetActive(false);
    EXPECT_FALSE(f->IsFlashing());
    for (auto& r : f->RenderersToFlash) EXPECT_EQ(r->color, Engine::Color::White());
    Engine::GameObject::Destroy(f->gameObject());
    Step();
}

}  // namespace
