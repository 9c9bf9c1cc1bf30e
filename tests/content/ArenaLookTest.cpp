#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "combat/CombatEnvironment.h"
#include "content/scenes/CombatArena.h"
#include "engine/core/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/CombatFixture.h"

using namespace Engine;

namespace {

class ArenaLookTest : public TestSupport::CombatFixture {
protected:
    void TearDown() override {
        Screen::Shutdown();
        Screen::SetSize(1280, 720);
        CombatFixture::TearDown();
    }
    // The bottom rows of a drawn frame, sampled across its width: how many samples show
    // the camera's empty background or anything but the earth's light brown (red over green
    // over blue, not near black) below the floor.
    static int NotEarthAtTheBottom() {
        const Color empty = Camera::All().empty() ? Color{} : Camera::All().front()->backgroundColor;
        int n = 0;
        for (int row = 1; row <= 3; ++row)
            for (int i = 0; i < 16; ++i) {
                const Color c = Screen::ReadPixel((2 * i + 1) * Screen::Width() / 32, Screen::Height() - row);
                const float d = std::fabs(c.r - empty.r) + std::fabs(c.g - empty.g) + std::fabs(c.b - empty.b);
                n += d < 0.05f || !(c.r > c.g && c.g > c.b) || c.r < 0.25f ? 1 : 0;
            }
        return n;
    }
};

// The fight view frames the cars with the ground line low and the earth drawn down to the
// screen's bottom edge: no empty band under the floor, early in the fight or later.
TEST_F(ArenaLookTest, TheEarthReachesTheBottomEdgeOfTheFightView) {
    ASSERT_TRUE(Screen::InitHeadless(640, 360));
    Boot(Constants::Scenes::Combat);
    ASSERT_TRUE(StepUntil([] { return mode() && mode()->IsFighting(); }));
    for (int seconds : {2, 6}) {
        Step(seconds == 2 ? 120 : 240);
        ASSERT_TRUE(Screen::RenderNow());
        EXPECT_EQ(NotEarthAtTheBottom(), 0) << "after " << seconds << " s of fighting";
    }
}

// A wreck of the junkyard as the picture draws it: its outline's points in picture pixels
// (x from the left, y from the top) and a point inside its body.
struct Wreck {
    std::vector<Vec2> Points;
    Vec2 BodyInside;
};

std::vector<float> Numbers(const std::string& s) {
    std::vector<float> out;
    static const std::regex number(R"(-?\d+(\.\d+)?)");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(std::stof(it->str()));
    return out;
}

// The points a path of the picture passes through (M, L, H, V, Q and their relative forms;
// the curves' control points count too, which only makes the outline larger).
std::vector<Vec2> PathPoints(const std::string& d) {
    std::vector<Vec2> out;
    Vec2 at{}, start{};
    static const std::regex command(R"(([MLHVQZmlhvqz])([^MLHVQZmlhvqz]*))");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), command); it != std::sregex_iterator(); ++it) {
        const char c = (*it)[1].str()[0];
        const bool rel = std::islower(static_cast<unsigned char>(c)) != 0;
        const auto n = Numbers((*it)[2].str());
        const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (k == 'Z') {
            at = start;
            continue;
        }
        const std::size_t step = k == 'H' || k == 'V' ? 1 : 2;
        for (std::size_t i = 0; i + step <= n.size(); i += step) {
            Vec2 p = at;
            if (k == 'H')
                p.x = rel ? at.x + n[i] : n[i];
            else if (k == 'V')
                p.y = rel ? at.y + n[i] : n[i];
            else
                p = rel ? Vec2{at.x + n[i], at.y + n[i + 1]} : Vec2{n[i], n[i + 1]};
            out.push_back(p);
            // A quadratic's pairs are control point then end point; only the end moves on.
            if (k != 'Q' || (i / 2) % 2 == 1) at = p;
            if (k == 'M' && i == 0) start = p;
        }
    }
    return out;
}

// The wrecks are the groups of the junkyard picture drawn scaled down and tilted about their
// own place: translate(X Y) scale(S) rotate(A) translate(-X -Y).
std::vector<Wreck> JunkyardWrecks(const std::string& svg) {
    std::vector<Wreck> out;
    static const std::regex group(
        R"re(<g transform="translate\(([-\d.]+) ([-\d.]+)\) scale\(([-\d.]+)\) rotate\(([-\d.]+)\) translate\([^)]*\)">([\s\S]*?)</g>)re");
    static const std::regex path(R"re(<path d="([^"]*)")re"), poly(R"re(<polygon points="([^"]*)")re"),
        circle(R"re(<circle cx="([-\d.]+)" cy="([-\d.]+)" r="([-\d.]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), group); it != std::sregex_iterator(); ++it) {
        const Vec2 at{std::stof((*it)[1].str()), std::stof((*it)[2].str())};
        const float scale = std::stof((*it)[3].str()), angle = std::stof((*it)[4].str()) * 3.14159265f / 180;
        const std::string body = (*it)[5].str();
        auto place = [&](Vec2 p) {
            const Vec2 d{p.x - at.x, p.y - at.y};
            return Vec2{at.x + scale * (d.x * std::cos(angle) - d.y * std::sin(angle)),
                        at.y + scale * (d.x * std::sin(angle) + d.y * std::cos(angle))};
        };
        Wreck w;
        std::vector<Vec2> hull;
        bool first = true;
        for (auto p = std::sregex_iterator(body.begin(), body.end(), path); p != std::sregex_iterator(); ++p) {
            auto points = PathPoints((*p)[1].str());
            if (first && !points.empty()) {
                // The first path is the body: the middle of its corners lies on its paint.
                Vec2 m{};
                for (auto& q : points) m = {m.x + q.x / points.size(), m.y + q.y / points.size()};
                w.BodyInside = place(m);
                first = false;
            }
            hull.insert(hull.end(), points.begin(), points.end());
        }
        for (auto p = std::sregex_iterator(body.begin(), body.end(), poly); p != std::sregex_iterator(); ++p) {
            auto n = Numbers((*p)[1].str());
            for (std::size_t i = 0; i + 1 < n.size(); i += 2) hull.push_back({n[i], n[i + 1]});
        }
        for (auto p = std::sregex_iterator(body.begin(), body.end(), circle); p != std::sregex_iterator(); ++p) {
            const float cx = std::stof((*p)[1].str()), cy = std::stof((*p)[2].str()), r = std::stof((*p)[3].str());
            for (int k = 0; k < 8; ++k)
                hull.push_back({cx + r * std::cos(k * 0.785398f), cy + r * std::sin(k * 0.785398f)});
        }
        for (auto& p : hull) w.Points.push_back(place(p));
        if (!w.Points.empty()) out.push_back(std::move(w));
    }
    return out;
}

Rect Union(Rect a, Rect b) {
    if (a.w <= 0 && a.h <= 0) return b;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Brightness (the largest channel) and vividness (largest minus smallest) of a colour.
float Brightness(Color c) { return std::max({c.r, c.g, c.b}); }
float Vividness(Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

// The junkyard's wrecks read as scenery, not as more fighters: drawn behind the cars, each
// smaller than the smaller fighting car, and their paint dimmer and greyer than the cars'.
// Measured on a new player's first fight, whose cars are the smallest a player meets.
TEST_F(ArenaLookTest, TheJunkyardsWrecksAreSmallerAndDimmerThanTheFightingCars) {
    BootToLobby();
    PlayToFight();
    auto* bg = mode()->Env->BackgroundSR.Get();
    ASSERT_NE(bg, nullptr);
    bg->sprite = Sprites::Load(Kordan::CombatEnvironment::BackgroundAddress(2));
    ASSERT_TRUE(bg->sprite);
    Step(2);  // the backdrop fits the picture it shows
    const Rect picture = bg->WorldBounds();
    const float perPixel = picture.w / static_cast<float>(bg->sprite->Width());
    auto svg = Assets::ReadText(std::string(Kordan::Content::ArtFolder) + "T_BattleZone_2.svg");
    ASSERT_TRUE(svg);
    const auto wrecks = JunkyardWrecks(*svg);
    ASSERT_GE(wrecks.size(), 2u);

    Rect cars[2];
    float carBrightness = 1, carVividness = 1;
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(car(i), nullptr);
        for (auto* part : car(i)->LiveParts())
            for (auto* sr : part->gameObject()->GetComponentsInChildren<SpriteRenderer>()) {
                if (!sr->sprite) continue;
                cars[i] = Union(cars[i], sr->WorldBounds());
                EXPECT_LT(bg->sortingOrder, sr->sortingOrder) << "the scenery is drawn behind the cars";
            }
        for (auto* part : car(i)->LiveParts())
            for (auto& sr : part->RecoloringMe)
                if (sr && sr->GetMaterial().HasColor(Material::RecolorProperty)) {
                    const Color paint = sr->GetMaterial().GetColor(Material::RecolorProperty);
                    carBrightness = std::min(carBrightness, Brightness(paint));
                    carVividness = std::min(carVividness, Vividness(paint));
                }
    }
    const float carW = std::min(cars[0].w, cars[1].w), carH = std::min(cars[0].h, cars[1].h);
    ASSERT_GT(carW, 1.f);
    for (std::size_t i = 0; i < wrecks.size(); ++i) {
        SCOPED_TRACE("wreck " + std::to_string(i + 1));
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (auto& p : wrecks[i].Points) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        const float w = (x1 - x0) * perPixel, h = (y1 - y0) * perPixel;
        EXPECT_LT(w, 0.75f * carW) << w << " m wide beside a car of " << carW << " m";
        EXPECT_LT(h, 0.75f * carH) << h << " m tall beside a car of " << carH << " m";
        EXPECT_LT(w * h, 0.5f * carW * carH);
        // The body's paint as the picture was drawn, around the middle of the body.
        float bright = 0, vivid = 0;
        for (int dx = -4; dx <= 4; dx += 4)
            for (int dy = -4; dy <= 4; dy += 4) {
                const Color c = bg->sprite->PixelAt(static_cast<int>(wrecks[i].BodyInside.x) + dx,
                                                    static_cast<int>(wrecks[i].BodyInside.y) + dy);
                ASSERT_GT(c.a, 0.9f);
                bright = std::max(bright, Brightness(c));
                vivid = std::max(vivid, Vividness(c));
            }
        EXPECT_LT(bright, 0.8f * carBrightness) << "brightness";
        EXPECT_LT(vivid, 0.5f * carVividness) << "vividness";
    }
}

}  // namespace
