/*
 * Tests when component hooks run, when objects are freed and how world poses follow the parent
 * chain. Recorder components append their hook calls to a list owned by the fixture, and Step runs
 * a frame, so a test can compare the exact order of hooks with what was done to the object in
 * between. The pose tests run tables of writes in which a case starts from the state the earlier
 * ones left. They read the pose before a write as well as after it, so that a result kept from the
 * earlier read would show.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "support/EngineFixture.h"

using namespace Engine;

namespace {
// Writes its id and the hook's name to a log it does not own. The log has to outlive the
// component, because OnDisable and OnDestroy still write to it while the object is being taken
// down.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Awake() override { log->push_back(id + ".Awake"); }
    void OnEnable() override { log->push_back(id + ".OnEnable"); }
    void Start() override { log->push_back(id + ".Start"); }
    void Update() override { log->push_back(id + ".Update"); }
    void OnDisable() override { log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { log->push_back(id + ".OnDestroy"); }
};
}  // namespace

class ObjectTest : public TestSupport::EngineFixture {
protected:
    std::vector<std::string> calls;  // outlives the objects, which die in TearDown
};

TEST_F(ObjectTest, HooksRunInLifecycleOrder) {
    auto* g = GameObject::Create("A");
    g->AddComponent<Recorder>(&calls, "a");
    // Awake and OnEnable run inside AddComponent, before a frame has passed.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step();
    // Start waits for the first frame and comes just before the first Update.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
    calls.clear();
    g->SetActive(false);
    // This frame runs while the object is inactive and must leave no Update in the log.
    Step();
    g->SetActive(true);
    // Destroy only marks the object. The next frame still updates it once, and OnDisable and
    // OnDestroy follow after that Update.
    GameObject::Destroy(g);
    EXPECT_TRUE(g->IsDestroyed());
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(ObjectTest, InactiveObjectAwakesOnFirstActivation) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    // The child's own flag is not touched, but under an inactive parent it counts as inactive, so
    // even Awake is held back.
    auto* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>(&calls, "c");
    EXPECT_TRUE(calls.empty());
    // The hooks run within this call; no Step is needed.
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(ObjectTest, RefTurnsEmptyWhenObjectIsFreed) {
    auto* g = GameObject::Create("A");
    auto* child = GameObject::Create("B", g);
    Ref<GameObject> rg(g), rc(child);
    auto* comp = child->AddComponent<Recorder>(&calls, "x");
    Ref<Recorder> rcomp(comp);
    // Destroying the parent takes the child and the child's component with it, which is why three
    // references are watched.
    GameObject::Destroy(g);
    EXPECT_TRUE(rg && rc && rcomp);  // freed only at the end of the frame
    Step();
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rcomp);
    EXPECT_EQ(Runtime::Get().ObjectCount(), 0u);
}

TEST_F(ObjectTest, DestroyImmediateFreesAtOnce) {
    auto* g = GameObject::Create("A");
    Ref<GameObject> r(g);
    // No Step follows: the reference is empty and the name is gone as soon as the call returns.
    GameObject::DestroyImmediate(g);
    EXPECT_FALSE(r);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(ObjectTest, WorldTransformComposesParentsAndMirroring) {
    auto* root = GameObject::Create("Car");
    root->SetLocalPosition({10, 0});
    root->SetLocalScale({-1, 1});  // the mirrored enemy car
    auto* part = GameObject::Create("Part", root);
    part->SetLocalPosition({2, 1});
    part->SetLocalRotation(30);
    // The parent's mirroring turns the local x of 2 into -2, so the world x is 10 - 2 = 8. It also
    // reverses the sense of turning, so the local 30 degrees read as -30.
    EXPECT_NEAR(part->Position().x, 8, 1e-5);
    EXPECT_NEAR(part->Position().y, 1, 1e-5);
    EXPECT_NEAR(part->Rotation(), -30, 1e-5);
    // SetRotation takes a world angle, so under the mirrored parent -45 has to be stored as a
    // local 45.
    part->SetRotation(-45);
    EXPECT_NEAR(part->Local().rotation, 45, 1e-5);
    // Re-parenting with worldStays keeps the world pose.
    auto* other = GameObject::Create("Other");
    other->SetLocalPosition({-3, 4});
    // To stay at (8, 1) under a parent at (-3, 4), the local position has to become (11, -3).
    part->SetParent(other, true);
    EXPECT_NEAR(part->Position().x, 8, 1e-4);
    EXPECT_NEAR(part->Position().y, 1, 1e-4);
}

// Writes through the local pose setters reach the world pose at the next read, on the object itself and on
// everything below it, however often it was read before.
TEST_F(ObjectTest, WorldPoseFollowsEveryWriteThroughTheLocalPose) {
    auto* root = GameObject::Create("Car");
    root->SetLocalPosition({1, 0});
    root->SetLocalRotation(90);
    auto* part = GameObject::Create("Part", root);
    part->SetLocalPosition({1, 0});
    auto* other = GameObject::Create("Other");
    other->SetLocal({{10, 0}, 30, {1, 1}});
    struct Case {
        const char* what;
        std::function<void()> write;
        Vec2 position;
        float rotation;
    };
    // The cases build on one another, so moving, adding or removing one changes the expected poses
    // of those after it.
    const Case cases[] = {
        {"as made", [] {}, {1, 1}, 90},
        {"parent turned", [&] { root->SetLocalRotation(180); }, {0, 0}, 180},
        {"child moved",
         [&] {
             // The parent sits at (1, 0) turned by 180 degrees, so the child lands at x = 1 - 2 =
             // -1.
             part->SetLocalPosition({2, 0});
         },
         {-1, 0},
         180},
        {"parent scaled",
         [&] {
             root->SetLocalScale({2, 2});
         },
         {-3, 0},
         180},
        {"parent moved",
         [&] {
             root->SetLocalPosition({0, 5});
         },
         {-4, 5},
         180},
        {"child turned under a mirrored parent",
         [&] {
             part->SetLocalRotation(30);
             // Scaling takes the local (2, 0) to (-4, 0), the turn of 180 takes that to (4, 0),
             // and the parent's position adds (0, 5). The mirror negates the child's turn, which
             // gives 180 - 30 = 150.
             root->SetLocalScale({-2, 2});
         },
         {4, 5},
         150},
        {"written and written back",
         [&] {
             // The read between the two writes has the pose worked out at (7, 7). Writing the old
             // value back must drop that result, although the final value equals the one before
             // the case.
             root->SetLocalPosition({7, 7});
             (void)part->Position();
             root->SetLocalPosition({0, 5});
         },
         {4, 5},
         150},
        {"child turned and turned back",
         [&] {
             // The same trap for the child's own rotation: the pose read at 45 degrees must not
             // survive the return to 30.
             part->SetLocalRotation(45);
             (void)part->Position();
             part->SetLocalRotation(30);
         },
         {4, 5},
         150},
        {"child turned to minus zero", [&] { part->SetLocalRotation(-0.f); }, {4, 5}, 180},
        {"child turned from minus zero to zero", [&] { part->SetLocalRotation(0.f); }, {4, 5}, 180},
        {"child turned from zero to minus zero while moving",
         [&] {
             // Since -0 equals 0 under ==, a setter that compares that way could take the rotation
             // as unchanged. The bitwise comparison of matrices below can tell the two zeros
             // apart.
             part->SetLocalPositionAndRotation({2, 0}, -0.f);
         },
         {4, 5},
         180},
        {"parent turned while the child keeps its turn", [&] { root->SetLocalRotation(90); }, {0, 1}, 90},
        {"child moved without turning",
         [&] {
             // Scaled by -2 and turned by 90 degrees, the local (3, 0) becomes (0, -6); adding the
             // parent's (0, 5) gives (0, -1).
             part->SetLocalPosition({3, 0});
         },
         {0, -1},
         90},
        {"moved under another parent", [&] { part->SetParent(other, false); }, {12.5980762f, 1.5f}, 30},
        {"turned under the other parent", [&] { part->SetLocalRotation(90); }, {12.5980762f, 1.5f}, 120},
        {"moved back under the first parent", [&] { part->SetParent(root, false); }, {0, -1}, 0},
    };
    for (const Case& c : cases) {
        (void)part->Position();  // read before the write, so that a stale pose would show
        c.write();
        // Whatever is kept between reads, the matrices are the ones worked out afresh, to the bit.
        Affine2D fresh = Affine2D::From(part->Local());
        // memcmp is stricter than comparing floats: it tells 0 from -0 and allows no rounding
        // difference.
        EXPECT_EQ(std::memcmp(&part->LocalMatrix(), &fresh, sizeof fresh), 0) << c.what;
        // Parents are multiplied in from the left, nearest first. Float products depend on how
        // they are grouped, so combining from the root down could differ in the last bits and fail
        // the exact comparison.
        for (const GameObject* g = part->Parent(); g; g = g->Parent()) fresh = Affine2D::From(g->Local()) * fresh;
        const Affine2D world = part->LocalToWorld();
        EXPECT_EQ(std::memcmp(&world, &fresh, sizeof fresh), 0) << c.what;
        EXPECT_NEAR(part->Position().x, c.position.x, 1e-5f) << c.what;
        EXPECT_NEAR(part->Position().y, c.position.y, 1e-5f) << c.what;
        EXPECT_NEAR(part->Rotation(), c.rotation, 1e-4f) << c.what;
        // Going to world space and back needs a matrix that can be inverted, so no case may set a
        // scale of zero.
        Vec2 back = part->InverseTransformPoint(part->TransformPoint({0.5f, -0.25f}));
        EXPECT_NEAR(back.x, 0.5f, 1e-5f) << c.what;
        EXPECT_NEAR(back.y, -0.25f, 1e-5f) << c.what;
    }
}

TEST_F(ObjectTest, FindSkipsInactiveAndGetComponentInChildrenSearchesDepthFirst) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a);
    auto* c = GameObject::Create("C", b);
    auto* rc = c->AddComponent<Recorder>(&calls, "c");
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), rc);
    EXPECT_EQ(GameObject::Find("C"), c);
    // Turning off B hides C as well, though C's own flag stays as it was.
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
    // Passing true makes the search include inactive objects.
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(true), rc);
    // FindChild reaches C two levels down, even while it is inactive.
    EXPECT_EQ(a->FindChild("C"), c);
}

// The pose stamp moves with every write that can move an object's world pose, and with nothing
// else; what was read from the pose is read again after each such write.
TEST_F(ObjectTest, PoseStampChangesExactlyWhenTheWorldPoseMayHave) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root);
    auto* leaf = GameObject::Create("Leaf", mid);
    auto* sibling = GameObject::Create("Sibling", root);
    auto* elsewhere = GameObject::Create("Elsewhere");
    elsewhere->SetLocalPosition({10, 0});
    mid->SetLocalPosition({1, 0});
    struct Case {
        const char* what;
        std::function<void()> write;
        bool changes;
        Vec2 leafPosition;
    };
    // The stamp the one setter answers is the one the object gives right after.
    const auto writeLeafWithStamp = [&](Vec2 p, float deg) {
        // The setter returns the stamp itself, so a caller can remember it without asking again;
        // it has to match what PoseStamp gives next.
        const std::uint64_t stamp = leaf->SetLocalPositionAndRotationStamp(p, deg);
        EXPECT_EQ(stamp, leaf->PoseStamp());
    };
    // These cases also build on one another. The flag says whether the leaf's stamp must move, and
    // the position is where the leaf must then be.
    const Case cases[] = {
        {"nothing written", [] {}, false, {1, 0}},
        {"the same value written again",
         [&] {
             mid->SetLocalPosition({1, 0});
         },
         false,
         {1, 0}},
        {"a sibling moved",
         [&] {
             sibling->SetLocalPosition({5, 5});
         },
         false,
         {1, 0}},
        {"a child moved",
         [&] {
             // Changes below an object leave its own pose alone, so making and moving a child must
             // not touch the leaf's stamp.
             GameObject::Create("Below", leaf)->SetLocalPosition({2, 2});
         },
         false,
         {1, 0}},
        {"itself moved",
         [&] {
             leaf->SetLocalPosition({0, 1});
         },
         true,
         {1, 1}},
        {"the parent turned", [&] { mid->SetLocalRotation(90); }, true, {0, 0}},
        {"the root scaled",
         [&] {
             // The leaf sits at the world origin here and stays there, but its world scale
             // doubles, so the stamp has to move although the position does not.
             root->SetLocalScale({2, 2});
         },
         true,
         {0, 0}},
        {"the root moved",
         [&] {
             root->SetLocal({{3, 0}, 0, {2, 2}});
         },
         true,
         {3, 0}},
        {"moved under another parent, keeping its local pose",
         [&] { leaf->SetParent(elsewhere, false); },
         true,
         {10, 1}},
        {"the old parent moved",
         [&] {
             // The leaf has left this parent, so the parent's moves must no longer reach its
             // stamp.
             mid->SetLocalPosition({-7, 0});
         },
         false,
         {10, 1}},
        {"the new parent moved",
         [&] {
             elsewhere->SetLocalPosition({20, 0});
         },
         true,
         {20, 1}},
        {"the same pose written with its stamp",
         [&] {
             writeLeafWithStamp({0, 1}, 0);
         },
         false,
         {20, 1}},
        {"-0 written with its stamp over 0",
         [&] {
             // The sign of zero counts as a change for the stamp, although the position compares
             // equal.
             writeLeafWithStamp({-0.f, 1}, 0);
         },
         true,
         {20, 1}},
        {"itself written with its stamp",
         [&] {
             writeLeafWithStamp({1, 0}, 90);
         },
         true,
         {21, 0}},
        {"the parent written with its stamp, twice unread",
         [&] {
             // Two writes with no read between them: the second must still take effect, putting
             // the leaf at (0, 3) + (1, 0) = (1, 3).
             elsewhere->SetLocalPositionAndRotationStamp({0, 5}, 0);
             elsewhere->SetLocalPositionAndRotationStamp({0, 3}, 0);
         },
         true,
         {1, 3}},
    };
    for (const Case& c : cases) {
        (void)leaf->Position();
        // Taken after a read and just before the write, so a difference can only come from the
        // write.
        const std::uint64_t before = leaf->PoseStamp();
        c.write();
        // This works in both directions: a stamp that fails to move is caught, and so is one that
        // moves without need.
        EXPECT_EQ(leaf->PoseStamp() != before, c.changes) << c.what;
        EXPECT_NEAR(leaf->Position().x, c.leafPosition.x, 1e-5f) << c.what;
        EXPECT_NEAR(leaf->Position().y, c.leafPosition.y, 1e-5f) << c.what;
    }
}
