/*
 * Holds one size for the whole process, 1280 by 720 until SetSize first replaces it.
 */
#include "engine/platform/Display.h"

namespace Engine {
namespace {
int g_width = 1280, g_height = 720;
}  // namespace

int Display::Width() { return g_width; }
int Display::Height() { return g_height; }
void Display::SetSize(int width, int height) {
    g_width = width;
    g_height = height;
}

}  // namespace Engine
