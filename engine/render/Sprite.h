// Pictures by address. A Sprite is one picture (PNG or SVG, rasterised once) with a pivot,
// a pixels-per-unit scale for world drawing, an optional nine-slice border and an optional
// recolour mask: a second picture of the same size covering the recolourable areas, drawn
// over the picture and multiplied by the material's tint (see Material.h).
//
// Addresses (Sprites::Resolve):
//   - an exact mapping set by the content layer (Map), tried first;
//   - "Atlas[Name]": the picture Name inside the atlas Atlas, an atlas being a folder of
//     pictures (MapAtlas; an unmapped atlas is the folder of that name under the asset root);
//   - prefix mappings (MapPrefix) and resolvers (AddResolver);
//   - otherwise the address itself as a path under the asset root.
// A path ending in .png that does not exist is also tried as .svg and the other way round,
// so an address may name a picture by either form. A file "x.svg" may carry its mask as
// "x.mask.svg" (or .png) beside it.
// A missing or broken file logs one warning line and yields no sprite; whoever asked draws
// nothing in its place. Loaded sprites are cached by address until ClearCache. A picture file
// is rasterised when first drawn or read, so a run that draws nothing holds no pixels.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct SpritePixels;

// The longest side, in pixels, a picture is drawn at: an SVG declaring more is drawn smaller
// (with a warning), so a file can never ask for more memory than a large texture takes.
inline constexpr double MaxPictureSide = 4096;

// How a file becomes a sprite.
struct SpriteImport {
    float pixelsPerUnit = 100;  // picture pixels per world unit
    Vec2 pivot{0.5f, 0.5f};     // 0..1 from the lower-left corner
    float rasterScale = 1;      // SVG only: rasterise at this multiple of its own size
    // Nine-slice border in picture pixels: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

class Sprite {
public:
    // A picture made from RGBA bytes (4 per pixel, rows from the top); mask may be empty.
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height,
                                              const std::vector<unsigned char>& rgba,
                                              const std::vector<unsigned char>& maskRgba = {},
                                              SpriteImport import = {});
    // A 1 x 1 white picture, the stand-in for plain coloured rectangles.
    static std::shared_ptr<Sprite> White();

    const std::string& Name() const { return name_; }
    int Width() const;   // pixels
    int Height() const;  // pixels
    float PixelsPerUnit() const { return import_.pixelsPerUnit; }
    Vec2 Pivot() const { return import_.pivot; }
    // Size in world units.
    Vec2 Size() const { return {Width() / import_.pixelsPerUnit, Height() / import_.pixelsPerUnit}; }
    bool HasMask() const;
    bool HasBorder() const {
        return import_.borderLeft > 0 || import_.borderRight > 0 || import_.borderTop > 0 || import_.borderBottom > 0;
    }
    const SpriteImport& Import() const { return import_; }
    // Colour of one picture pixel (x from the left, y from the top); clear outside.
    Color PixelAt(int x, int y, bool mask = false) const;

    // Rendering internals.
    const std::shared_ptr<SpritePixels>& Pixels() const { return pixels_; }
    Sprite(std::string name, std::shared_ptr<SpritePixels> pixels, SpriteImport import);

private:
    std::string name_;
    std::shared_ptr<SpritePixels> pixels_;
    SpriteImport import_;
};

class Sprites {
public:
    // address -> file under the asset root.
    static void Map(const std::string& address, const std::string& file, SpriteImport import = {});
    // "atlas[Name]" -> folder/Name.(svg|png).
    static void MapAtlas(const std::string& atlas, const std::string& folder, SpriteImport import = {});
    // addresses starting with prefix -> folder + the rest of the address.
    static void MapPrefix(const std::string& prefix, const std::string& folder, SpriteImport import = {});
    struct Resolved {
        std::string file;
        SpriteImport import;
    };
    static void AddResolver(std::function<std::optional<Resolved>(const std::string& address)> resolver);
    // Which file an address means (it may not exist).
    static Resolved Resolve(const std::string& address);

    // Loads (or takes from the cache) the sprite at an address; nullptr, with a warning
    // logged, when the file is missing or cannot be read.
    static std::shared_ptr<Sprite> Load(const std::string& address);
    // Loads a file under the asset root, bypassing addresses and the cache.
    static std::shared_ptr<Sprite> LoadFile(const std::string& file, const SpriteImport& import = {},
                                            std::string* error = nullptr);
    // Registers the loader behind Assets::LoadAsync<Sprite>; done at start-up already (and by
    // every call above), so calling it is never needed but always harmless.
    static void Install();
    static void ClearCache();
    // Lets go of the pixels of cached pictures that nothing else holds (done at every scene
    // unload); they are rasterised again when next drawn.
    static void ReleaseUnused();
    // Forgets every mapping, resolver and cached sprite.
    static void ResetMappings();
};

}  // namespace Engine
