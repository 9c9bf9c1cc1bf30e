// LayoutGroup: arranges the active children of its object (those with a RectTransform and
// not ignoreLayout) in a column, a row or a grid, from the top-left corner inside padding.
// Children keep their own sizes unless controlChildWidth / controlChildHeight stretch them
// across the group; fitToContents resizes the group itself along its main axis (a grid:
// its height) to hold them, which is what a scroll view's content wants. Children are
// anchored to the top-left corner and placed by their anchored position. Layout runs each
// frame before input and drawing, deepest groups first.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Font.h"

namespace Engine {

class LayoutGroup : public Component {
public:
    enum class Kind { Vertical, Horizontal, Grid };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    LayoutGroup();
    ~LayoutGroup() override;

    Kind kind = Kind::Vertical;
    Padding padding;
    float spacing = 0;
    Vec2 gridSpacing{0, 0};
    Vec2 cellSize{100, 100};  // grid cells
    int columns = 0;          // grid: 0 = as many as fit
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool fitToContents = false;

    void LayoutNow();
    static void LayoutAll();
};

}  // namespace Engine
