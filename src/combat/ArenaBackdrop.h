// The arena's backdrop: the background picture and the ground tiles under the cars.
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace Engine {
class Sprite;
class SpriteRenderer;
}  // namespace Engine

namespace Kordan {

// Keeps the arena's backdrop in step with the background picture it shows: the picture is
// scaled to Width and placed so that its land line (LandFromTop of its height, from the top)
// lies on the ground's surface (y = 0), and the floor is tiled with the ground tiles of the
// same number across GroundWidth.
class ArenaBackdrop : public Engine::Component {
public:
    Engine::Ref<Engine::SpriteRenderer> Background;
    Engine::Ref<Engine::GameObject> GroundTiles;
    float Width = 60;
    float LandFromTop = 860.f / 1080.f;
    float GroundWidth = 80;
    // Ground tile pictures are GroundTilePrefix + number + ".svg"; number 1 stands in for a missing one.
    std::string GroundTilePrefix;

    void LateUpdate() override;
    // The number at the end of a picture's name ("T_BattleZone_3" gives 3); 1 without one.
    static int PictureNumber(const std::string& Name);

private:
    void Fit(const Engine::Sprite& Picture);
    void TileGround(int n);
    std::string TileFile(int n) const;
    const Engine::Sprite* fitted_ = nullptr;
};

}  // namespace Kordan
