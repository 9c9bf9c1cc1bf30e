/*
 * Draws small two-tone sprites through a black-background camera and reads single pixels back to
 * check tinting, mirroring and rotation. Each test places its parts, changes them, calls
 * Screen::RenderNow, and only then probes world positions. A change made after a render needs
 * another render before its pixels can be checked.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Camera.h"
#include "support/PixelArt.h"
#include "support/ScreenFixture.h"

namespace Engine {
namespace {

// 540 x 540, ten units high: 54 pixels per unit around the origin.
class SpriteRendererTest : public TestSupport::ScreenFixture {
protected:
    SpriteRendererTest() : ScreenFixture(540, 540) {}
    void SetUp() override {
        ScreenFixture::SetUp();
        GameObject* cam = GameObject::Create("Camera");
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
    }
    // World y grows upwards and pixel rows downwards, hence the 539 - y. World (0.5, 0) lies 27
    // pixels right of the centre, in column 297.
    Rgb At(Vec2 world) {
        Vec2 s = camera->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), 539 - static_cast<int>(s.y));
    }
    SpriteRenderer* Make(Vec2 at, std::shared_ptr<Material> shared = nullptr) {
        GameObject* g = GameObject::Create("Part");
        g->SetPosition(at);
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = TestSupport::SolidSprite(20, 20, 200, 200, 200, 10, true);  // 2 x 2 units
        if (shared) r->SetSharedMaterial(shared);
        return r;
    }
    Camera* camera = nullptr;
};

TEST_F(SpriteRendererTest, OnlyTheRecolourableAreaTakesTheTint) {
    SpriteRenderer* r = Make({0, 0});
    r->GetMaterial().SetColor(Material::RecolorProperty, {1, 0, 0, 1});
    Screen::RenderNow();
    Rgb masked = At({-0.5f, 0}), plain = At({0.5f, 0});
    // 255 rather than 200: the tint replaces the grey under the mask instead of multiplying it.
    EXPECT_EQ(masked.r, 255);
    EXPECT_EQ(masked.g, 0);
    EXPECT_EQ(plain.r, 200);
    EXPECT_EQ(plain.g, 200);
}

TEST_F(SpriteRendererTest, TintingOneRendererLeavesOthersOnTheSameMaterialAlone) {
    auto shared = std::make_shared<Material>("PartMaterial");
    shared->SetColor(Material::RecolorProperty, {0, 0, 1, 1});
    SpriteRenderer* player = Make({-2, 0}, shared);
    Make({2, 0}, shared);
    // GetMaterial gives this renderer a material of its own, so green must reach neither the
    // shared material nor the second part.
    player->GetMaterial().SetColor(Material::RecolorProperty, {0, 1, 0, 1});
    Screen::RenderNow();
    EXPECT_EQ(At({-2.5f, 0}).g, 255);
    EXPECT_EQ(At({1.5f, 0}).b, 255);
    EXPECT_EQ(shared->GetColor(Material::RecolorProperty), (Color{0, 0, 1, 1}));
}

TEST_F(SpriteRendererTest, ColourMultipliesAndAMirroredParentFlipsThePicture) {
    SpriteRenderer* r = Make({0, 0});
    r->GetMaterial().SetColor(Material::RecolorProperty, {1, 0, 0, 1});
    r->gameObject()->SetLocalScale({-1, 1});  // the mask now lies on the right
    Screen::RenderNow();
    EXPECT_EQ(At({0.5f, 0}).r, 255);
    EXPECT_EQ(At({-0.5f, 0}).r, 200);
    r->flipX = true;  // mirrored twice
    r->color = {0.5f, 0.5f, 0.5f, 1};
    Screen::RenderNow();
    // The colour multiplies after the tint: 255 * 0.5 is about 128 in the masked half, 200 * 0.5 =
    // 100 in the other.
    EXPECT_NEAR(At({-0.5f, 0}).r, 128, 1);
    EXPECT_NEAR(At({0.5f, 0}).r, 100, 1);
}

TEST_F(SpriteRendererTest, RotatedSpritesCoverTheirTurnedShape) {
    SpriteRenderer* r = Make({0, 0});
    r->gameObject()->SetRotation(45);
    Screen::RenderNow();
    EXPECT_EQ(At({0, 1.3f}).r, 200);  // a corner now points up
    // Inside the unturned square, but outside the diamond, where |x| + |y| stays below about
    // 1.414; here it is 1.9.
    EXPECT_EQ(At({0.95f, 0.95f}).r, 0);
    EXPECT_EQ(r->WorldBounds().w, r->WorldBounds().h);
    EXPECT_NEAR(r->WorldBounds().w, 2 * std::sqrt(2.f), 1e-3f);
}

}  // namespace
}  // namespace Engine
