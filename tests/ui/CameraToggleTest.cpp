/*
 * Builds small scenes of tagged and untagged cameras and checks which objects CameraToggle leaves
 * active after one frame.
 */
#include "ui/CameraToggle.h"

#include "support/EngineFixture.h"

namespace Plumora {
namespace {
using namespace Engine;

class CameraToggleTest : public TestSupport::EngineFixture {
protected:
    CameraToggle* Rig(const char* name, bool main) {
        GameObject* g = GameObject::Create(name);
        // The tag is set before the components are added, so it is already there when CameraToggle
        // first looks.
        if (main) g->tag = "MainCamera";
        g->AddComponent<Camera>();
        return g->AddComponent<CameraToggle>();
    }
};

TEST_F(CameraToggleTest, OnlyTheMainCamerasObjectStaysActive) {
    CameraToggle* side = Rig("Side", false);
    CameraToggle* main = Rig("Main", true);  // made after the other: the choice waits for the scene
    Step();
    EXPECT_TRUE(main->gameObject()->ActiveSelf());
    EXPECT_FALSE(side->gameObject()->ActiveSelf());
    // Nothing here assigns CamComp; the component has to find the camera on its own object.
    EXPECT_EQ(main->CamComp.Get(), main->GetComponent<Camera>());
}

TEST_F(CameraToggleTest, WithoutACameraOfItsOwnItSwitchesOff) {
    Rig("Main", true);
    auto* bare = GameObject::Create("Bare")->AddComponent<CameraToggle>();
    Step();
    EXPECT_FALSE(bare->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace Plumora
