// Fixture for tests that draw: the engine fixture plus a headless screen of the given size
// (and a clean UI input state). Pixels are read back with Engine::Screen::ReadPixel.
#pragma once
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "support/EngineFixture.h"

namespace TestSupport {

class ScreenFixture : public EngineFixture {
protected:
    explicit ScreenFixture(int width = 480, int height = 270) : width_(width), height_(height) {}
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Input::Reset();
        ASSERT_TRUE(Engine::Screen::InitHeadless(width_, height_));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Screen::Shutdown();
        Engine::Screen::SetSize(1280, 720);
        Engine::Sprites::ClearCache();
    }
    // Channels of a pixel as 0..255 integers, for readable expectations.
    struct Rgb {
        int r, g, b;
    };
    static Rgb Pixel(int x, int yFromTop) {
        Engine::Color c = Engine::Screen::ReadPixel(x, yFromTop);
        return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f)};
    }
    int width_, height_;
};

}  // namespace TestSupport
