/*
 * Turns SDL's list of preferred locales into language tags, adding the country after an underscore
 * when there is one. PreferredLanguage builds the same list anew and returns its first entry.
 */
#include "engine/platform/DeviceInfo.h"

#include <SDL.h>

namespace Engine {

std::vector<std::string> DeviceInfo::PreferredLanguages() {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    for (SDL_Locale* l = list; l->language; ++l) {
        std::string tag = l->language;
        if (l->country) tag += std::string("_") + l->country;
        out.push_back(std::move(tag));
    }
    SDL_free(list);
    return out;
}

std::string DeviceInfo::PreferredLanguage() {
    auto all = PreferredLanguages();
    return all.empty() ? std::string() : all.front();
}

}  // namespace Engine
