/*
 * Pins down small helpers whose main promise is a harmless answer for missing input: a null
 * pointer, an absent optional, an empty list or an index out of range yields an empty value. The
 * remaining tests fix the sense of rotation, the order of a search by name through a tree of
 * objects, and a picture load that finishes on a later frame, which is why that last test steps
 * the engine.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/ExtensionMethods.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UI.h"
#include "services/PoolObject.h"
#include "support/EngineFixture.h"

namespace X = Plumora::ExtensionMethods;
using Engine::Color;
using Engine::Vec2;

class ExtensionMethodsTest : public TestSupport::EngineFixture {};

TEST_F(ExtensionMethodsTest, SafeReadsAnswerTheEmptyValue) {
    std::vector<Color> colors{Color(1, 0, 0), Color(0, 1, 0)};
    EXPECT_EQ(X::GetSafe(colors, 1), Color(0, 1, 0));
    // For the two colors, 2 is the first index past the end and -1 lies before the start; the
    // one-element lists reject all three as well.
    for (int bad : {-1, 2, 100}) {
        EXPECT_EQ(X::GetSafe(colors, bad), Color(0, 0, 0, 0)) << bad;
        EXPECT_EQ(X::GetSafe(std::vector<Vec2>{{1, 1}}, bad), Vec2()) << bad;
        EXPECT_EQ(X::GetSafe(std::vector<std::shared_ptr<int>>{std::make_shared<int>(1)}, bad), nullptr) << bad;
    }
    EXPECT_EQ(X::GetSafe(std::optional<std::vector<int>>{}, 0), 0);
    EXPECT_EQ(X::GetSafe(static_cast<const std::vector<int>*>(nullptr), 0), 0);
}

TEST_F(ExtensionMethodsTest, RandomIsUniformAndSafe) {
    std::vector<int> v{1, 2, 3, 4};
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) counts[X::Random(v)]++;
    ASSERT_EQ(counts.size(), 4u);
    // 4000 draws over four values give 1000 expected each. The standard deviation is about 27, so
    // a margin of 150 lets chance pass while a skewed pick still fails.
    for (auto& [k, n] : counts) EXPECT_NEAR(n, 1000, 150) << k;
    EXPECT_EQ(X::Random(std::vector<std::shared_ptr<int>>{}), nullptr);
    EXPECT_EQ(X::Random(std::optional<std::vector<int>>{}), 0);
}

TEST_F(ExtensionMethodsTest, EmptinessTests) {
    EXPECT_TRUE(X::IsNullOrEmpty(std::optional<std::vector<int>>{}));
    EXPECT_TRUE(X::IsNullOrEmpty(std::vector<int>{}));
    EXPECT_FALSE(X::IsNullOrEmpty(std::vector<int>{1}));
    EXPECT_TRUE(X::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_TRUE(X::NotNulAndEmpty("a"));
    EXPECT_FALSE(X::NotNulAndEmpty(""));
    // Emptiness is judged by UID here, so a null pointer and a box with an empty UID count alike.
    struct Box {
        std::string UID;
    };
    EXPECT_TRUE(X::IsEmpty(std::shared_ptr<Box>{}));
    EXPECT_TRUE(X::IsEmpty(std::make_shared<Box>()));
    EXPECT_FALSE(X::IsEmpty(std::make_shared<Box>(Box{"COMMON"})));
}

TEST_F(ExtensionMethodsTest, RotateIsCounterClockwise) {
    Vec2 r = X::Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
}

TEST_F(ExtensionMethodsTest, FindTransformDepthFirst) {
    auto* root = Engine::GameObject::Create("Root");
    auto* a = Engine::GameObject::Create("A", root);
    auto* deep = Engine::GameObject::Create("Target", a);
    Engine::GameObject::Create("Target", root);  // a later sibling of A
    // A breadth-first search would meet the sibling under Root first; depth-first goes down
    // through A before it.
    EXPECT_EQ(X::FindTransform(root, "Target"), deep);
    EXPECT_EQ(X::FindTransform(root, "Root"), root);
    EXPECT_EQ(X::FindTransform(root, ""), nullptr);
    EXPECT_EQ(X::FindTransform(root, "target"), nullptr);
    EXPECT_EQ(X::FindTransform(nullptr, "A"), nullptr);
}

namespace {
class ExtensionObjectsTest : public TestSupport::EngineFixture {};
}  // namespace

TEST_F(ExtensionObjectsTest, LoadSpriteAsyncSetsThePictureOnlyWhenItArrives) {
    Engine::Sprites::Install();
    auto* go = Engine::UI::CreateObject("Icon");
    auto* image = go->AddComponent<Engine::Image>();
    Plumora::ExtensionMethods::LoadSpriteAsync(image, "art/ui/loader_wheel.svg");
    EXPECT_EQ(image->sprite, nullptr);  // never in the same call
    Step(2);
    EXPECT_NE(image->sprite, nullptr);
    auto before = image->sprite;
    Plumora::ExtensionMethods::LoadSpriteAsync(image, "art/ui/no_such_picture.svg");
    Step(2);
    EXPECT_EQ(image->sprite, before);  // a failed load leaves the image as it was
}
