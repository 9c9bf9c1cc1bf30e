/*
 * Fits the arena to its background whenever the renderer shows a different sprite. LateUpdate
 * compares the sprite pointer with the one last fitted, and on a change scales and places the
 * picture, then rebuilds the floor from the number ending its name.
 */
#include "combat/ArenaBackdrop.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Kordan {

int ArenaBackdrop::PictureNumber(const std::string& Name) {
    std::size_t i = Name.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(Name[i - 1]))) --i;
    if (i == Name.size()) return 1;
    return std::stoi(Name.substr(i));
}

void ArenaBackdrop::LateUpdate() {
    auto* sr = Background.Get();
    // Changing Width or GroundWidth alone triggers nothing; the new value counts from the next
    // sprite change.
    if (!sr || !sr->sprite || sr->sprite.get() == fitted_) return;
    fitted_ = sr->sprite.get();
    Fit(*sr->sprite);
    TileGround(PictureNumber(sr->sprite->Name()));
}

void ArenaBackdrop::Fit(const Engine::Sprite& Picture) {
    Engine::Vec2 own = Picture.Size();
    if (own.x <= 0 || own.y <= 0) return;
    const float s = Width / own.x;
    auto* g = Background->gameObject();
    g->SetLocalScale({s, s});
    // The land line sits LandFromTop below the top edge; the pivot is the picture's centre.
    const float height = own.y * s;
    // A 16:9 picture 60 wide is 33.75 high, so its centre goes to 33.75 * (0.796 - 0.5), about 10.
    g->SetPosition({0, height * (LandFromTop - 0.5f)});
}

std::string ArenaBackdrop::TileFile(int n) const { return GroundTilePrefix + std::to_string(n) + ".svg"; }

void ArenaBackdrop::TileGround(int n) {
    auto* holder = GroundTiles.Get();
    if (!holder) return;
    // Iterates over a copy, so destroying children cannot disturb the loop.
    for (auto* child : std::vector<Engine::GameObject*>(holder->Children())) Engine::GameObject::Destroy(child);
    auto tile = Engine::Sprites::Load(TileFile(n));
    if (!tile) tile = Engine::Sprites::Load(TileFile(1));
    if (!tile) return;
    const Engine::Vec2 size = tile->Size();
    if (size.x <= 0) return;
    // Rounding up avoids gaps at the ends: tiles 12 wide over 80 need 7, spanning -42 to 42.
    const int count = static_cast<int>(std::ceil(GroundWidth / size.x));
    const float left = -count * size.x / 2;
    for (int i = 0; i < count; ++i) {
        auto* t = Engine::GameObject::Create("Tile", holder);
        // The surface line is the tile's top edge: hang it from y = 0.
        t->SetLocalPosition({left + (i + 0.5f) * size.x, -size.y / 2});
        auto* sr = t->AddComponent<Engine::SpriteRenderer>();
        sr->sprite = tile;
        sr->sortingOrder = -10;
    }
}

}  // namespace Kordan
