// Draws that may follow a held full-screen background, shared by the painter's tests on each
// target: bands and blocks across the screen, along its edges, short of them, translucent, and
// under a narrower clip.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"

namespace Engine::TestDraws {

struct NextDraw {
    const char* name;
    std::function<void(Painter&)> draw;
};

inline const Color Solid{0.3f, 0.6f, 0.1f, 1}, Faded{0.3f, 0.6f, 0.1f, 0.5f};

// block: a one-pixel opaque picture.
inline std::vector<NextDraw> AcrossTheScreen(float W, float H, std::shared_ptr<Sprite> block) {
    return {
        {"nothing", [](Painter&) {}},
        {"an opaque band across",
         [=](Painter& p) {
             p.FillScreenRect({-3, 10.4f, W + 6, 9}, Solid);
         }},
        {"an opaque band along the bottom edge",
         [=](Painter& p) {
             p.FillScreenRect({0, -5, W, 12}, Solid);
         }},
        {"an opaque band along the top edge",
         [=](Painter& p) {
             p.FillScreenRect({0, H - 7, W, 12}, Solid);
         }},
        {"an opaque rectangle short of the edges",
         [=](Painter& p) {
             p.FillScreenRect({2, 10, W - 4, 8}, Solid);
         }},
        {"a translucent band across",
         [=](Painter& p) {
             p.FillScreenRect({0, 10, W, 8}, Faded);
         }},
        {"a plain block stretched across",
         [=](Painter& p) {
             p.DrawSprite(*block, {W + 10.f, 0, 0, 11.3f, -5, 20.2f}, {0, 0, 1, 1}, Color::White());
         }},
        {"an opaque band across a narrower clip",
         [=](Painter& p) {
             p.PushClip({5, 0, 40, H});
             p.FillScreenRect({0, 10, W, 8}, Solid);
             p.PopClip();
         }},
    };
}

}  // namespace Engine::TestDraws
