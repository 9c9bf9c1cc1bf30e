/*
 * Lists each non-empty address before trying to open it, so refused and headless requests appear
 * there as well as opened ones.
 */
#include "engine/platform/Browser.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace Engine {
namespace {
std::vector<std::string> g_opened;
}

bool Browser::OpenURL(const std::string& url) {
    if (url.empty()) return false;
    // Keeps the newest 64 addresses: the 65th request drops the oldest.
    if (g_opened.size() >= 64) g_opened.erase(g_opened.begin());
    g_opened.push_back(url);
    auto* app = Application::Current();
    if (!app || app->Headless()) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("Unable to open ") + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

const std::vector<std::string>& Browser::Opened() { return g_opened; }
void Browser::ClearOpened() { g_opened.clear(); }

}  // namespace Engine
