/*
 * Checks the helpers that let calling code destroy or switch objects without asking whether they
 * are pooled. The tests pass in pooled copies, plain objects, null and an already destroyed
 * object, then read the active and destroyed flags or the captured log. A pooled copy must survive
 * being destroyed through a helper, because its pool hands it out again, while other objects are
 * really destroyed.
 */
#include "services/PoolExtensionMethods.h"

#include "services/PoolTestSupport.h"

namespace Plumora {
namespace {

using Engine::GameObject;
using Engine::LogLevel;

class PoolExtensionMethodsTest : public PoolTest::PoolFixture {};

TEST_F(PoolExtensionMethodsTest, PooledObjectsGoBackOthersAreDestroyed) {
    MakePool({{"VFX_Hit", {PoolTest::Prefab("VFX_Hit")}, 1, Policy::LIMIT}});
    GameObject* hit = PoolExtensionMethods::PoolInstantiate(nullptr, "VFX_Hit", {2, 0}, 0);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Position(), (Engine::Vec2{2, 0}));
    PoolExtensionMethods::PoolDestroy(hit);
    EXPECT_FALSE(hit->ActiveSelf());
    EXPECT_FALSE(hit->IsDestroyed());
    GameObject* plain = GameObject::Create("Plain");
    PoolExtensionMethods::PoolDestroy(plain);
    EXPECT_TRUE(plain->IsDestroyed());
    GameObject* made = GameObject::Create("ByAddress");
    PoolExtensionMethods::ADestroy(made);
    EXPECT_TRUE(made->IsDestroyed());
    PoolExtensionMethods::ADestroy(nullptr);
}

TEST_F(PoolExtensionMethodsTest, CustomDestroyHandsPooledCopiesToTheirPoolAndDestroysTheRest) {
    using ExtensionMethods::CustomDestroy;
    CustomDestroy(nullptr);  // ignored
    auto* plain = GameObject::Create("Plain");
    auto* unpooled = GameObject::Create("Unpooled");
    unpooled->AddComponent<PoolObject>();  // never taken by a pool: PoolID -1
    auto* pooled = GameObject::Create("Pooled");
    // Init gives the copy a tag and PoolID 0, which marks it as pooled, unlike the -1 above. No
    // pool manager exists in this test, so the copy survives even with no pool to take it back.
    pooled->AddComponent<PoolObject>()->Init("Sparks", 0);
    for (auto* g : {plain, unpooled, pooled}) CustomDestroy(g);
    EXPECT_TRUE(plain->IsDestroyed());
    EXPECT_TRUE(unpooled->IsDestroyed());
    EXPECT_FALSE(pooled->IsDestroyed());  // a pool's copy is never destroyed by the helper
}

TEST_F(PoolExtensionMethodsTest, SetActiveGoesThroughThePoolForPooledObjects) {
    MakePool({{"Mark", {PoolTest::Prefab("Mark")}, 1, Policy::LIMIT}});
    GameObject* mark = PoolExtensionMethods::PoolInstantiate(nullptr, "Mark", {0, 0}, 0);
    PoolExtensionMethods::PoolSetActive(mark, false);
    EXPECT_FALSE(mark->ActiveSelf());
    GameObject* plain = GameObject::Create("Plain");
    PoolExtensionMethods::PoolSetActive(plain, false);
    EXPECT_FALSE(plain->ActiveSelf());
}

TEST_F(PoolExtensionMethodsTest, MissingObjectsLogTheirLines) {
    PoolExtensionMethods::PoolDestroy(nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] Custom Destroy on Destroed Game Object "));
    GameObject* gone = GameObject::Create("Gone");
    // No frame runs between Destroy and the next call, so the helper gets a non-null pointer to a
    // destroyed object and must treat it like a missing one.
    GameObject::Destroy(gone);
    PoolExtensionMethods::PoolSetActive(gone, true);
    EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] Custom Destroy on Destroed Game Object"));
}

}  // namespace
}  // namespace Plumora
