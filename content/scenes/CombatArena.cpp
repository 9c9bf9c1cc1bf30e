#include "content/scenes/CombatArena.h"

#include <cctype>
#include <fmt/format.h>

#include "engine/render/Sprite.h"

namespace Kordan::Content {

bool ReadArena(const std::string& Text, ArenaLayout& Out, std::string& Why) {
    try {
        ArenaLayout read;
        Engine::Json::parse(Text).get_to(read);
        Out = std::move(read);
        return true;
    } catch (const std::exception& e) {
        Why = e.what();
        return false;
    }
}

namespace {
std::string& TestCarOverride(bool bUser) {
    static std::string user, enemy;
    return bUser ? user : enemy;
}
}  // namespace

void SetTestCars(const std::string& userUID, const std::string& enemyUID) {
    TestCarOverride(true) = userUID;
    TestCarOverride(false) = enemyUID;
}

std::string TestCarUID(bool bUser) {
    const std::string& set = TestCarOverride(bUser);
    if (!set.empty()) return set;
    return bUser ? Arena().UserTestCarUID : Arena().EnemyTestCarUID;
}

const ArenaLayout& Arena() {
    static const ArenaLayout layout = [] {
        ArenaLayout a;
        auto text = Engine::Assets::ReadText(ArenaConfigFile);
        std::string why;
        if (!text)
            Engine::Log::Warning(fmt::format("Arena file {} is missing; the built-in arena is used", ArenaConfigFile));
        else if (!ReadArena(*text, a, why))
            Engine::Log::Error(fmt::format("Arena file {} is broken ({}); the built-in arena is used", ArenaConfigFile, why));
        return a;
    }();
    return layout;
}

std::string GroundTileFile(int n) { return fmt::format("{}Ground_{}.svg", ArtFolder, n); }

void MapArenaArt() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::SpriteImport import;
    import.pixelsPerUnit = ArtPixelsPerUnit;
    Engine::Sprites::MapPrefix("Assets/_Kordan/Art/Environment/", ArtFolder, import);
    Engine::Sprites::MapPrefix(ArtFolder, ArtFolder, import);
}

int ArenaBackdrop::PictureNumber(const std::string& Name) {
    std::size_t i = Name.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(Name[i - 1]))) --i;
    if (i == Name.size()) return 1;
    return std::stoi(Name.substr(i));
}

void ArenaBackdrop::LateUpdate() {
    auto* sr = Background.Get();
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
    g->SetPosition({0, height * (LandFromTop - 0.5f)});
}

void ArenaBackdrop::TileGround(int n) {
    auto* holder = GroundTiles.Get();
    if (!holder) return;
    for (auto* child : std::vector<Engine::GameObject*>(holder->Children())) Engine::GameObject::Destroy(child);
    auto tile = Engine::Sprites::Load(GroundTileFile(n));
    if (!tile) tile = Engine::Sprites::Load(GroundTileFile(1));
    if (!tile) return;
    const Engine::Vec2 size = tile->Size();
    if (size.x <= 0) return;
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

}  // namespace Kordan::Content
