// Canvas: the root of a UI tree, drawn as one renderer.
//
// A screen-space canvas (the default) covers the screen: it scales a layout made for the
// reference resolution (1920 x 1080) to the screen. With ScaleMode::Expand (the default) the
// whole reference rectangle always fits; the spare room of another aspect goes to the
// longer side. Its own transform is managed: centre of the screen, scaled to pixels, so the
// world position of any element below is its screen position in pixels.
// A world-space canvas lives in the world like any object and is drawn with the sprites,
// in (sortingLayer, sortingOrder) order, through the camera (worldCamera, else the main one).
// A canvas inside another canvas is drawn by it, in hierarchy order, unless overrideSorting
// makes it a layer of its own ordered by its sortingOrder.
//
// Drawing order inside a canvas is hierarchy order: parents before children, siblings in
// order; so the last sibling is on top. Masks clip what lies below them; canvas groups
// multiply the alpha of what lies below them.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Camera;
class Graphic;

// One graphic as the canvas draws it (also what raycasts test).
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Affine2D toScreen;  // the graphic's local space to screen pixels
    float alpha = 1;    // the canvas groups' alpha above it
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // screen rectangle of the masks above it
};

class Canvas : public Renderer {
public:
    Canvas();
    ~Canvas() override;
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    enum class ScaleMode { Expand, Shrink, MatchWidthOrHeight, ConstantPixelSize };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vec2 referenceResolution{1920, 1080};
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;  // MatchWidthOrHeight: 0 width, 1 height
    bool overrideSorting = false;
    Ref<Camera> worldCamera;

    // Pixels per canvas unit on the current screen.
    float ScaleFactor() const;
    bool IsRoot() const;
    Canvas* RootCanvas();
    // Canvas space (the world for screen canvases) to screen pixels.
    Affine2D ViewMatrix() const;
    // Graphics in drawing order, each with what it needs to be drawn and hit.
    void Collect(std::vector<UIDrawItem>& out) const;
    // What a raycast at a screen point tests: the same graphics in the reverse order (the
    // topmost first), leaving out what a mask keeps away from the point without walking the
    // masked objects, each handed to visit until it answers false. False when it did.
    bool VisitHitsAt(Vec2 screen, const std::function<bool(const UIDrawItem&)>& visit) const;

    // Places and sizes a root screen canvas for the current screen; true when it changed.
    bool UpdateRootTransform();

    void Awake() override;
    void Draw(Painter& painter, const Affine2D& worldToScreen) override;
    // True when one of its graphics is opaque over the whole screen; Draw then starts there.
    bool HidesScreen(int width, int height) override;
    bool DrawsOverlay() const override;
    bool DrawsItself() const override;

    static std::vector<Canvas*> All();

private:
    float ScaleFactorFor(int width, int height) const;
    // The graphics collected by HidesScreen for the Draw that follows it, from the first
    // one that can show.
    std::vector<UIDrawItem> collected_;
    std::size_t firstShown_ = 0;
    bool haveCollected_ = false;
    // ScaleFactor's last answer and what it was worked out from: the root canvases ask every
    // frame, on a screen that seldom changes.
    struct ScaleMemo {
        bool known = false;
        int width = 0, height = 0;
        Vec2 reference;
        ScaleMode mode = ScaleMode::Expand;
        float match = 0;
        float factor = 1;
    };
    mutable ScaleMemo scaleMemo_;
};

// The UI's frame work: places root canvases, runs layout groups, feeds pointer input to the
// event system. Installed by the first canvas; Install does it explicitly.
class UI {
public:
    static void Install();
    // Layout now (roots and layout groups); the frame does it before input and drawing.
    static void Layout();
    // A new UI object with a RectTransform under parent (a root when none).
    static GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
};

}  // namespace Engine
