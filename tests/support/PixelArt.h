// Small pictures made in code for drawing tests.
#pragma once
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace TestSupport {

// A w x h picture of one colour (bytes 0..255); with a mask covering the left half when asked.
inline std::shared_ptr<Engine::Sprite> SolidSprite(int w, int h, unsigned char r, unsigned char g, unsigned char b,
                                                   float ppu, bool leftHalfMask = false) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4), mask;
    for (int i = 0; i < w * h; ++i) {
        px[i * 4] = r;
        px[i * 4 + 1] = g;
        px[i * 4 + 2] = b;
        px[i * 4 + 3] = 255;
    }
    if (leftHalfMask) {
        mask.assign(px.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x) {
                unsigned char* p = &mask[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    }
    Engine::SpriteImport im;
    im.pixelsPerUnit = ppu;
    return Engine::Sprite::FromPixels("Solid", w, h, px, mask, im);
}

}  // namespace TestSupport
