// Renderer: base of every component that draws in the world (sprites, lines, particles,
// world-space canvases) or over it (screen-space canvases). Every renderer is known to the
// frame from its construction to its destruction; a frame draws those that are enabled and
// active, world ones per camera in (sortingLayer, sortingOrder, creation) order, overlay
// ones after every camera in (sortingOrder, creation) order.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Painter;

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    int sortingLayer = 0;
    int sortingOrder = 0;

    // Draws with worldToScreen mapping world units to screen pixels (identity for overlays).
    virtual void Draw(Painter& painter, const Affine2D& worldToScreen) = 0;
    // Overlay renderers draw in screen space after the cameras.
    virtual bool DrawsOverlay() const { return false; }
    // Whether this frame's drawing covers the whole screen of width x height pixels with
    // opaque colour, so nothing drawn before it can show. Asked just before it draws.
    virtual bool HidesScreen(int width, int height) {
        (void)width;
        (void)height;
        return false;
    }
    // False for renderers drawn by someone else (a canvas inside another canvas).
    virtual bool DrawsItself() const { return true; }

    std::uint64_t Sequence() const { return sequence_; }
    static const std::vector<Renderer*>& All();

private:
    std::uint64_t sequence_;
};

}  // namespace Engine
