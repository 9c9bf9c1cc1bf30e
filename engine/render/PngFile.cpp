/*
 * Wraps the caller's RGBA bytes in an SDL surface and has SDL_image write it out, logging the
 * reason when either step fails.
 */
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {

bool SavePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::Error(fmt::format("Picture {} couldn't be written: no pixels", path));
        return false;
    }
    // The surface borrows rgba's memory without copying it, so the vector must outlive s. Rows are
    // packed: 10 pixels make a pitch of 40 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error(fmt::format("Picture {} couldn't be written: {}", path, IMG_GetError()));
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace Engine
