// Display: the size in pixels of the drawing area (the window's renderer output, or the
// headless target), which input maps pointer positions into. The render module keeps it
// current; it lives here so that input needs nothing above the platform.
#pragma once

namespace Engine {

struct Display {
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace Engine
