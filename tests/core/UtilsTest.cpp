/*
 * Tests small helpers that share no state: range mapping, a component search through an object
 * tree, list printing, opening addresses and random choice. Fixture objects stand in for the
 * platform, so an opened address is only recorded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Item.h"
#include "core/Utils.h"
#include "support/EngineFixture.h"

using Plumora::Utils;

class UtilsTest : public TestSupport::EngineFixture {};

TEST_F(UtilsTest, Remap) {
    struct Case {
        float v;
        Engine::Vec2 from, to;
        bool clamp;
        float out;
    } cases[] = {
        {5, {0, 10}, {0, 100}, false, 50},  {15, {0, 10}, {0, 100}, false, 150},
        {15, {0, 10}, {0, 100}, true, 100}, {-5, {0, 10}, {0, 100}, true, 0},
        {2, {0, 4}, {10, -10}, false, 0},   {8, {0, 4}, {10, -10}, true, -10},  // a falling range still limits
    };
    for (auto& c : cases) EXPECT_FLOAT_EQ(Utils::Remap(c.v, c.from, c.to, c.clamp), c.out) << c.v;
    // The source range has zero width, so the division by it gives an infinity; callers must not
    // pass such a range if they need a finite result.
    EXPECT_FALSE(std::isfinite(Utils::Remap(1, {2, 2}, {0, 1}, false)));  // an empty source range
}

TEST_F(UtilsTest, FindAllComponentsParentsFirst) {
    struct Tag : Engine::Component {
        int id = 0;
    };
    auto* root = Engine::GameObject::Create("Root");
    auto* a = Engine::GameObject::Create("A", root);
    auto* b = Engine::GameObject::Create("B", root);
    auto* aa = Engine::GameObject::Create("AA", a);
    int n = 0;
    // Ids follow the expected visiting order, depth first: AA comes before its parent's sibling B.
    for (auto* g : {root, a, aa, b}) g->AddComponent<Tag>()->id = ++n;
    // The entry already in the list shows that results are appended and not put in place of what
    // was there, hence five entries.
    std::vector<Tag*> found{nullptr};
    Utils::FindAllComponents<Tag>(root, found);
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[1]->id, 1);
    EXPECT_EQ(found[2]->id, 2);
    EXPECT_EQ(found[3]->id, 3);
    EXPECT_EQ(found[4]->id, 4);
}

TEST_F(UtilsTest, ListToString) {
    EXPECT_EQ(Utils::ListToString(std::vector<int>{}), "");
    EXPECT_EQ(Utils::ListToString(std::optional<std::vector<int>>{}), "");
    EXPECT_EQ(Utils::ListToString(std::vector<int>{1, 2}), "( 1\t2\t )");
    // The null item is left out of the text, and each printed item is followed by a tab, the last
    // one too.
    Plumora::ItemList items{Plumora::Item::Make("A", "b", 1), nullptr, Plumora::Item::Make("C", "d", 2, 3)};
    EXPECT_EQ(Utils::ListToString(items), "( Item: A/b [1/0]\tItem: C/d [2/3]\t )");
}

TEST_F(UtilsTest, OpenURLGoesToThePlatform) {
    Utils::OpenURL("https://example.org/terms", "Terms");
    Utils::OpenURL("", "Nothing");
    // Only one address arrived, so the second call never reached the platform.
    EXPECT_EQ(platform->OpenedURLs(), std::vector<std::string>{"https://example.org/terms"});
    // A list of one makes the random choice certain.
    std::vector<int> v{7};
    EXPECT_EQ(Utils::GetRandomFromList(v), 7);
}
