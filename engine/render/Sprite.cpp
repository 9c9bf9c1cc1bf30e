#include "engine/render/Sprite.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/render/SpritePixels.h"

namespace Engine {

// ---------------------------------------------------------------- pixels
namespace {
bool FullyOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 255) return false;
    }
    return true;
}

// src halved in both directions (odd sides round up), each pixel the mean of the two by two
// it covers weighted by coverage, so clear pixels lend no colour to the edges.
SDL_Surface* Halved(const SDL_Surface* src) {
    const int w = std::max(1, (src->w + 1) / 2), h = std::max(1, (src->h + 1) / 2);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    auto at = [src](int x, int y) {
        x = std::min(x, src->w - 1);
        y = std::min(y, src->h - 1);
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch)[x];
    };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 sa = 0, sr = 0, sg = 0, sb = 0;
            for (int k = 0; k < 4; ++k) {
                const Uint32 p = at(2 * x + (k & 1), 2 * y + (k >> 1));
                const Uint32 pa = p >> 24;
                sa += pa;
                sr += ((p >> 16) & 255) * pa;
                sg += ((p >> 8) & 255) * pa;
                sb += (p & 255) * pa;
            }
            if (sa == 0) {
                row[x] = 0;
                continue;
            }
            const Uint32 a = (sa + 2) / 4;
            row[x] = (a << 24) | (((sr + sa / 2) / sa) << 16) | (((sg + sa / 2) / sa) << 8) | ((sb + sa / 2) / sa);
        }
    }
    return out;
}
}  // namespace

namespace {
struct AtlasPage {
    SDL_Texture* texture = nullptr;
    int shelfY = 0, shelfHeight = 0, cursorX = 0;  // shelves filled top-down, left to right
    int live = 0;
};
struct AtlasState {
    int generation = -1;
    std::vector<AtlasPage> pages;
};
AtlasState& Atlas(int gen) {
    // Never destroyed: cached sprites hand their slots back while statics go at exit.
    static AtlasState* a = new AtlasState;
    if (a->generation != gen) {
        // Pages of an older renderer went with it.
        a->pages.clear();
        a->generation = gen;
    }
    return *a;
}
bool PlaceOnPage(AtlasPage& p, int w, int h, SDL_Rect& at) {
    if (p.cursorX + w > TextureAtlas::PageSide) {
        p.shelfY += p.shelfHeight;
        p.shelfHeight = 0;
        p.cursorX = 0;
    }
    if (p.shelfY + h > TextureAtlas::PageSide) return false;
    at = {p.cursorX, p.shelfY, w, h};
    p.cursorX += w;
    p.shelfHeight = std::max(p.shelfHeight, h);
    return true;
}
}  // namespace

bool TextureAtlas::Place(SDL_Renderer* renderer, int gen, SDL_Surface* s, Slot& out) {
    if (!renderer || !s || s->w > LargestSide || s->h > LargestSide) return false;
    AtlasState& a = Atlas(gen);
    // A clear texel all round keeps neighbours out of a picture's edge samples.
    const int w = s->w + 2, h = s->h + 2;
    SDL_Rect at{};
    int page = -1;
    for (std::size_t i = 0; i < a.pages.size() && page < 0; ++i) {
        AtlasPage& p = a.pages[i];
        if (p.live == 0) p.shelfY = p.shelfHeight = p.cursorX = 0;
        if (PlaceOnPage(p, w, h, at)) page = static_cast<int>(i);
    }
    if (page < 0) {
        if (static_cast<int>(a.pages.size()) >= MostPages) return false;
        AtlasPage p;
        p.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, PageSide, PageSide);
        if (!p.texture) return false;
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        if (!PlaceOnPage(p, w, h, at)) {
            SDL_DestroyTexture(p.texture);
            return false;
        }
        a.pages.push_back(p);
        page = static_cast<int>(a.pages.size()) - 1;
    }
    SDL_Surface* framed = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!framed) return false;
    SDL_FillRect(framed, nullptr, 0);
    SDL_Rect inner{1, 1, s->w, s->h};
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(s, nullptr, framed, &inner);
    const bool ok =
        SDL_UpdateTexture(a.pages[static_cast<std::size_t>(page)].texture, &at, framed->pixels, framed->pitch) == 0;
    SDL_FreeSurface(framed);
    if (!ok) return false;
    ++a.pages[static_cast<std::size_t>(page)].live;
    out.page = page;
    out.rect = {at.x + 1, at.y + 1, s->w, s->h};
    return true;
}

SDL_Texture* TextureAtlas::PageTexture(int gen, const Slot& slot) {
    AtlasState& a = Atlas(gen);
    if (slot.page < 0 || slot.page >= static_cast<int>(a.pages.size())) return nullptr;
    return a.pages[static_cast<std::size_t>(slot.page)].texture;
}

void TextureAtlas::Free(int gen, const Slot& slot) {
    AtlasState& a = Atlas(gen);
    if (slot.page < 0 || slot.page >= static_cast<int>(a.pages.size())) return;
    AtlasPage& p = a.pages[static_cast<std::size_t>(slot.page)];
    if (p.live > 0) --p.live;
}

SizedTextures::Pick SizedTextures::Get(const Source& source, SDL_Renderer* renderer, int gen, int level) {
    Pick pick;
    if (generation != gen) {
        for (auto& l : levels) {
            l.texture = nullptr;
            l.slot = {};
            l.made = false;
        }
        generation = gen;
    }
    // The picture itself is asked for at most once, and only when something must be made of it.
    SDL_Surface* picture = nullptr;
    bool asked = false;
    const Source once = [&]() -> SDL_Surface* {
        if (!asked) {
            asked = true;
            picture = source ? source() : nullptr;
        }
        return picture;
    };
    if (levels.empty() || opaque < 0) {
        SDL_Surface* s = once();
        if (!s) return pick;
        Opaque(s);
        if (levels.empty()) {
            levels.resize(1);
            levels[0].width = s->w;
            levels[0].height = s->h;
        }
    }
    pick.opaque = opaque == 1;
    HalveUpTo(level, once);
    const auto at = static_cast<std::size_t>(std::min(level, static_cast<int>(levels.size()) - 1));
    if (!levels[at].made && renderer) {
        SDL_Surface* s = SurfaceAt(at, once);
        if (!s) return pick;
        Level& l = levels[at];
        l.made = true;
        if (!TextureAtlas::Place(renderer, gen, s, l.slot)) {
            l.texture = SDL_CreateTextureFromSurface(renderer, s);
            if (l.texture) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
        }
    }
    const Level& l = levels[at];
    if (l.slot.page >= 0) {
        pick.texture = TextureAtlas::PageTexture(gen, l.slot);
        pick.width = pick.height = TextureAtlas::PageSide;
        pick.part = l.slot.rect;
        pick.packed = true;
    } else {
        pick.texture = l.texture;
        pick.width = l.width;
        pick.height = l.height;
        pick.part = {0, 0, l.width, l.height};
    }
    return pick;
}

void SizedTextures::HalveUpTo(int level, const Source& source) {
    while (static_cast<int>(levels.size()) <= level) {
        const Level& last = levels.back();
        if (last.width <= 1 && last.height <= 1) break;
        const SDL_Surface* from = SurfaceAt(levels.size() - 1, source);
        SDL_Surface* next = from ? Halved(from) : nullptr;
        if (!next) break;
        Level made;
        made.surface = next;
        made.width = next->w;
        made.height = next->h;
        levels.push_back(made);
    }
}

SDL_Surface* SizedTextures::Pixels(const Source& source, int level) {
    SDL_Surface* picture = source ? source() : nullptr;
    if (!picture) return nullptr;
    if (levels.empty()) {
        levels.resize(1);
        levels[0].width = picture->w;
        levels[0].height = picture->h;
    }
    const Source same = [picture] { return picture; };
    HalveUpTo(level, same);
    return SurfaceAt(static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(levels.size()) - 1)), same);
}

SDL_Surface* SizedTextures::SurfaceAt(std::size_t level, const Source& source) {
    if (level == 0) return source ? source() : nullptr;
    Level& l = levels[level];
    if (!l.surface) {
        // Its surface went once its texture was made; halved again from the level above.
        const SDL_Surface* from = SurfaceAt(level - 1, source);
        if (from) l.surface = Halved(from);
    }
    return l.surface;
}

bool SizedTextures::Opaque(const SDL_Surface* source) {
    if (opaque < 0) opaque = source && FullyOpaque(source) ? 1 : 0;
    return opaque == 1;
}

bool SizedTextures::HasTexture(int gen) const {
    if (generation != gen) return false;
    for (const auto& l : levels)
        if (l.texture || l.slot.page >= 0) return true;
    return false;
}

void SizedTextures::DropSurfaces() {
    for (auto& l : levels) {
        if (l.surface) SDL_FreeSurface(l.surface);
        l.surface = nullptr;
    }
}

void SizedTextures::Release() {
    // Textures of the live renderer go with the picture; stale ones went with their renderer.
    const bool live = generation == CurrentRendererGeneration();
    for (auto& l : levels) {
        if (live) {
            if (l.texture) SDL_DestroyTexture(l.texture);
            if (l.slot.page >= 0) TextureAtlas::Free(generation, l.slot);
        }
        if (l.surface) SDL_FreeSurface(l.surface);
    }
    levels.clear();
    opaque = -1;  // pixels made again at another size may cover differently
}

namespace {
SDL_Surface* ReadPicture(const std::string& path, float rasterScale, std::string& error, bool bWarn);
SDL_Surface* FitMask(SDL_Surface* m, int w, int h);
SDL_Surface* ReadSvgAt(const std::string& path, int w, int h, std::string& error);
}  // namespace

SpritePixels::~SpritePixels() { DropAll(); }

void SpritePixels::DropAll() {
    baseTextures.Release();
    maskTextures.Release();
    for (auto& t : tinted) {
        t.textures.Release();
        if (t.surface) SDL_FreeSurface(t.surface);
    }
    tinted.clear();
    if (base) SDL_FreeSurface(base);
    if (mask) SDL_FreeSurface(mask);
    base = mask = nullptr;
}

void SpritePixels::Release() {
    if (!source.empty()) DropAll();
}

void SpritePixels::KeepTexturesOnly() {
    if (source.empty()) return;
    const int gen = CurrentRendererGeneration();
    bool drawn = baseTextures.HasTexture(gen) || maskTextures.HasTexture(gen);
    for (auto& t : tinted)
        if (t.textures.HasTexture(gen)) {
            drawn = true;
            if (t.surface) SDL_FreeSurface(t.surface);
            t.surface = nullptr;
            t.textures.DropSurfaces();
        }
    if (!drawn) return;
    baseTextures.DropSurfaces();
    maskTextures.DropSurfaces();
    if (base) SDL_FreeSurface(base);
    if (mask) SDL_FreeSurface(mask);
    base = mask = nullptr;
}

void SpritePixels::FitToScreen(float screenW, float screenH) {
    if (source.empty() || width <= 0 || height <= 0) return;
    // Below a quarter of a megabyte a picture is made whole: too small to be worth a second go.
    if (static_cast<long long>(width) * height * 4 < 256 * 1024) return;
    const float need = std::max(screenW / static_cast<float>(width), screenH / static_cast<float>(height));
    const float share = std::clamp(std::ceil(need * 4.f - 1e-3f) / 4.f, 0.25f, 1.f);
    const bool made = base || !baseTextures.levels.empty() || !maskTextures.levels.empty() || !tinted.empty();
    if (made && share <= rasterFactor) return;
    if (made) DropAll();
    rasterFactor = share;
}

bool SpritePixels::Require() {
    if (base) return true;
    if (source.empty() || bRasterFailed) return false;
    std::string why;
    if (rasterFactor < 1)
        base = ReadSvgAt(source, std::max(1, static_cast<int>(std::lround(width * rasterFactor))),
                         std::max(1, static_cast<int>(std::lround(height * rasterFactor))), why);
    else
        base = ReadPicture(source, rasterScale, why, false);
    if (!base) {
        bRasterFailed = true;
        Log::Warning(fmt::format("Picture {} couldn't be drawn: {}", source, why));
        return false;
    }
    rasterW = base->w;
    rasterH = base->h;
    if (!maskSource.empty()) {
        std::string maskWhy;
        mask = FitMask(rasterFactor < 1 ? ReadSvgAt(maskSource, base->w, base->h, maskWhy)
                                        : ReadPicture(maskSource, rasterScale, maskWhy, false),
                       base->w, base->h);
        if (!mask) {
            Log::Warning(fmt::format("Recolour mask {} couldn't be loaded: {}", maskSource, maskWhy));
            maskSource.clear();
        }
    }
    return true;
}

void SpritePixels::Compose(Tinted& t) {
    const std::uint32_t tint = t.tint;
    if (t.surface && mask) {
        Uint32 tr = tint >> 24, tg = (tint >> 16) & 255, tb = (tint >> 8) & 255, ta = tint & 255;
        for (int y = 0; y < t.surface->h; ++y) {
            auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(t.surface->pixels) + y * t.surface->pitch);
            auto* m = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(mask->pixels) + y * mask->pitch);
            for (int x = 0; x < t.surface->w; ++x) {
                Uint32 mp = m[x];
                Uint32 ma = ((mp >> 24) * ta + 127) / 255;
                if (ma == 0) continue;
                Uint32 mr = (((mp >> 16) & 255) * tr + 127) / 255, mg = (((mp >> 8) & 255) * tg + 127) / 255,
                       mb = ((mp & 255) * tb + 127) / 255;
                Uint32 dp = d[x], da = dp >> 24;
                // Mask over picture ("over" with straight alpha).
                Uint32 oa = ma + (da * (255 - ma) + 127) / 255;
                auto mix = [&](Uint32 mc, Uint32 dc) {
                    return oa ? (mc * ma + (dc * da * (255 - ma) + 127) / 255 + oa / 2) / oa : 0;
                };
                d[x] = (oa << 24) | (mix(mr, (dp >> 16) & 255) << 16) | (mix(mg, (dp >> 8) & 255) << 8) |
                       mix(mb, dp & 255);
            }
        }
    }
}

SpritePixels::Tinted& SpritePixels::Composed(std::uint32_t tint) {
    for (auto& t : tinted)
        if (t.tint == tint) return t;
    constexpr std::size_t kKept = 8;  // a tint that keeps changing must not pile up pictures
    if (tinted.size() >= kKept) {
        Tinted& old = tinted.front();
        old.textures.Release();
        if (old.surface) SDL_FreeSurface(old.surface);
        tinted.erase(tinted.begin());
    }
    Tinted t;
    t.tint = tint;
    Require();
    if (base) t.surface = SDL_ConvertSurfaceFormat(base, SDL_PIXELFORMAT_ARGB8888, 0);
    if (t.surface) {
        t.w = t.surface->w;
        t.h = t.surface->h;
    }
    if (t.surface) Compose(t);
    tinted.push_back(t);
    return tinted.back();
}

SDL_Surface* SpritePixels::Surface(bool wantMask) {
    if (!Require()) return nullptr;
    return wantMask ? mask : base;
}

SDL_Surface* SpritePixels::ComposedSurface(Tinted& t) {
    if (!t.surface && Require()) {
        // Its surface went once drawn; a later renderer or a smaller copy needs it made again.
        t.surface = SDL_ConvertSurfaceFormat(base, SDL_PIXELFORMAT_ARGB8888, 0);
        if (t.surface) Compose(t);
    }
    return t.surface;
}

SizedTextures::Pick SpritePixels::Texture(SDL_Renderer* renderer, int gen, bool wantMask) {
    return (wantMask ? maskTextures : baseTextures)
        .Get([this, wantMask] { return Surface(wantMask); }, renderer, gen, 0);
}

namespace {
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

SDL_Surface* SurfaceFromRgba(int w, int h, const std::vector<unsigned char>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            row[x] = (Uint32(p[3]) << 24) | (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | Uint32(p[2]);
        }
    }
    return s;
}

bool IsSvg(const std::string& path) {
    return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether an SVG text holds a complete <svg> element. A cut-off or garbled file is told
// apart here with a plain reason (SDL_image's parser would also lose memory on some).
bool LooksLikeSvg(const std::string& text) {
    auto open = text.find("<svg");
    if (open == std::string::npos) return false;
    auto end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos || text[end] != '>') return false;
    return text.find("</svg>", open) != std::string::npos || text.compare(end - 1, 2, "/>") == 0;
}

// The value of attribute name inside the tag text, or empty.
std::string Attribute(const std::string& tag, const char* name) {
    const std::string key = std::string(name) + "=";
    for (std::size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
        // A whole attribute name: preceded by white space.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t q = at + key.size();
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return {};
        std::size_t close = tag.find(tag[q], q + 1);
        return close == std::string::npos ? std::string() : tag.substr(q + 1, close - q - 1);
    }
    return {};
}

// A length in pixels as SVG readers take it (96 per inch); nullopt for a relative or
// unreadable one.
std::optional<double> Length(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return std::nullopt;
    std::string unit(end);
    unit.erase(unit.find_last_not_of(" \t") + 1);
    static const std::map<std::string, double> perUnit = {
        {"", 1}, {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54}, {"in", 96}};
    auto it = perUnit.find(unit);
    if (it == perUnit.end()) return std::nullopt;
    return v * it->second;
}

// The size an SVG declares (width and height, else its view box), in pixels; nullopt when it
// declares none that can be read.
std::optional<std::pair<double, double>> DeclaredSvgSize(const std::string& text) {
    auto open = text.find("<svg");
    auto close = open == std::string::npos ? std::string::npos : text.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string tag = text.substr(open, close - open);
    auto w = Length(Attribute(tag, "width")), h = Length(Attribute(tag, "height"));
    if (w && h) return std::make_pair(*w, *h);
    std::string box = Attribute(tag, "viewBox");
    for (char& c : box)
        if (c == ',') c = ' ';
    double x = 0, y = 0, bw = 0, bh = 0;
    if (std::sscanf(box.c_str(), "%lf %lf %lf %lf", &x, &y, &bw, &bh) == 4 && std::isfinite(bw) && std::isfinite(bh))
        return std::make_pair(w.value_or(bw), h.value_or(bh));
    return std::nullopt;
}

SDL_Surface* RasteriseSvg(const std::string& text, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

// The size an SVG file is drawn at: its declared size times rasterScale, never larger than
// MaxPictureSide. bNatural when that is the size SDL_image gives it by itself (asked for as
// such, so pictures come out exactly as the file draws itself). False with a reason when the
// file is no picture; this reads the text only, no pixel is made.
bool ProbeSvg(const std::string& path, float rasterScale, int& w, int& h, bool& bNatural, std::string& error,
              bool bWarn = true) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "file not found";
        return false;
    }
    const std::string text = ReadText(path);
    if (!LooksLikeSvg(text)) {
        error = "broken SVG file (no complete <svg> element)";
        return false;
    }
    // The picture is drawn at the size it declares: a size that is missing, empty or too
    // large for a texture is refused or cut down before a single pixel is allocated.
    auto declared = DeclaredSvgSize(text);
    if (!declared || !(declared->first > 0) || !(declared->second > 0)) {
        error = "broken SVG file (no size declared)";
        return false;
    }
    // Plain pixel sizes in whole pixels, as SDL_image gives the picture at its own size.
    int nw = 0, nh = 0;
    const bool bPlain = SvgNaturalSize(text, nw, nh);
    if (bPlain) declared = std::make_pair(double(nw), double(nh));
    double fw = declared->first * rasterScale, fh = declared->second * rasterScale;
    const bool bTooLarge = std::max(fw, fh) > MaxPictureSide;
    if (bTooLarge) {
        // Cut from the declared size, which is finite: a side near the largest double times
        // the scale is infinite, and the cut of an infinite side would be no number at all.
        const double k = MaxPictureSide / std::max(declared->first, declared->second);
        const double cw = declared->first * k, ch = declared->second * k;
        if (bWarn)
            Log::Warning(fmt::format("Picture {} declares {:.0f} x {:.0f} pixels; drawn at {:.0f} x {:.0f}", path, fw,
                                     fh, std::max(1.0, cw), std::max(1.0, ch)));
        fw = cw;
        fh = ch;
    }
    bNatural = rasterScale == 1.f && !bTooLarge;
    if (bNatural && bPlain) {
        w = nw;
        h = nh;
    } else {
        w = std::max(1, static_cast<int>(fw + 0.5));
        h = std::max(1, static_cast<int>(fh + 0.5));
    }
    return true;
}

// Checks a freshly made surface and brings it to ARGB8888; nullptr with a reason.
SDL_Surface* Finish(SDL_Surface* s, std::string& error) {
    if (!s) {
        error = IMG_GetError();
        if (error.empty()) error = "unreadable picture";
        return nullptr;
    }
    if (s->w <= 0 || s->h <= 0) {
        SDL_FreeSurface(s);
        error = "empty picture";
        return nullptr;
    }
    s = ToArgb(s);
    if (!s) error = "unsupported pixel format";
    return s;
}

// Reads one picture file into pixels; nullptr with a reason when it cannot. An SVG is
// rasterised at the size ProbeSvg gives (bWarn: say when that is cut down).
SDL_Surface* ReadPicture(const std::string& path, float rasterScale, std::string& error, bool bWarn) {
    if (IsSvg(path)) {
        int w = 0, h = 0;
        bool bNatural = true;
        if (!ProbeSvg(path, rasterScale, w, h, bNatural, error, bWarn)) return nullptr;
        const std::string text = ReadText(path);
        return Finish(bNatural ? RasteriseSvg(text, 0, 0) : RasteriseSvg(text, w, h), error);
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "file not found";
        return nullptr;
    }
    return Finish(IMG_Load(path.c_str()), error);
}

// An SVG file rasterised to fit w x h pixels.
SDL_Surface* ReadSvgAt(const std::string& path, int w, int h, std::string& error) {
    return Finish(RasteriseSvg(ReadText(path), w, h), error);
}

// A mask drawn at another size than its picture is scaled to cover it pixel for pixel.
SDL_Surface* FitMask(SDL_Surface* m, int w, int h) {
    if (!m || (m->w == w && m->h == h)) return m;
    SDL_Surface* fit = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (fit) {
        SDL_SetSurfaceBlendMode(m, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(m, nullptr, fit, nullptr);
    }
    SDL_FreeSurface(m);
    return fit;
}

std::string SwapPictureExtension(const std::string& path) {
    auto dot = path.rfind('.');
    if (dot == std::string::npos) return {};
    std::string ext = path.substr(dot);
    if (SDL_strcasecmp(ext.c_str(), ".png") == 0) return path.substr(0, dot) + ".svg";
    if (SDL_strcasecmp(ext.c_str(), ".svg") == 0) return path.substr(0, dot) + ".png";
    return {};
}

std::string MaskPathFor(const std::string& path) {
    auto dot = path.rfind('.');
    if (dot == std::string::npos) return {};
    std::error_code ec;
    for (const char* ext : {".svg", ".png"}) {
        std::string m = path.substr(0, dot) + ".mask" + ext;
        if (std::filesystem::is_regular_file(m, ec)) return m;
    }
    return {};
}

struct PrefixMap {
    std::string prefix, folder;
    SpriteImport import;
};
struct Registry {
    std::map<std::string, Sprites::Resolved> exact;
    std::map<std::string, std::pair<std::string, SpriteImport>> atlases;
    std::vector<PrefixMap> prefixes;
    std::vector<std::function<std::optional<Sprites::Resolved>(const std::string&)>> resolvers;
    std::map<std::string, std::shared_ptr<Sprite>> cache;
    bool installed = false;
};
Registry& R() {
    static Registry r;
    return r;
}
std::string JoinPath(const std::string& folder, const std::string& rest) {
    if (folder.empty()) return rest;
    return folder.back() == '/' ? folder + rest : folder + "/" + rest;
}
}  // namespace

bool SvgNaturalSize(const std::string& text, int& width, int& height) {
    auto open = text.find("<svg");
    if (open == std::string::npos) return false;
    auto close = text.find('>', open);
    if (close == std::string::npos) return false;
    const std::string tag = text.substr(open, close - open);
    auto attribute = [&tag](const char* name, int& out) {
        const std::string key = std::string(" ") + name + "=\"";
        auto at = tag.find(key);
        if (at == std::string::npos) return false;
        at += key.size();
        auto end = tag.find('"', at);
        if (end == std::string::npos) return false;
        std::string value = tag.substr(at, end - at);
        if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
        char* stop = nullptr;
        const float v = std::strtof(value.c_str(), &stop);
        if (stop == value.c_str() || *stop != '\0' || !(v > 0)) return false;
        // A size no int holds is no plain pixel size; the caller cuts such a picture down.
        if (!(v < 1e9f)) return false;
        // As SDL_image sizes the picture: whole pixels, rounded up.
        out = static_cast<int>(std::ceil(v));
        return true;
    };
    return attribute("width", width) && attribute("height", height);
}

// ---------------------------------------------------------------- sprite
Sprite::Sprite(std::string name, std::shared_ptr<SpritePixels> pixels, SpriteImport import)
    : name_(std::move(name)), pixels_(std::move(pixels)), import_(import) {
    if (import_.pixelsPerUnit <= 0) import_.pixelsPerUnit = 100;
}

int Sprite::Width() const { return pixels_ ? pixels_->width : 0; }
int Sprite::Height() const { return pixels_ ? pixels_->height : 0; }
bool Sprite::HasMask() const { return pixels_ && pixels_->HasMask(); }

Color Sprite::PixelAt(int x, int y, bool mask) const {
    if (!pixels_ || x < 0 || y < 0 || x >= pixels_->width || y >= pixels_->height || !pixels_->Require())
        return Color::Clear();
    SDL_Surface* s = mask ? pixels_->mask : pixels_->base;
    if (!s) return Color::Clear();
    // Pixels made at another size than the picture's own are read at the same place.
    if (s->w != pixels_->width) x = x * s->w / pixels_->width;
    if (s->h != pixels_->height) y = y * s->h / pixels_->height;
    Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    return {((p >> 16) & 255) / 255.f, ((p >> 8) & 255) / 255.f, (p & 255) / 255.f, ((p >> 24) & 255) / 255.f};
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                           const std::vector<unsigned char>& rgba,
                                           const std::vector<unsigned char>& maskRgba, SpriteImport import) {
    auto px = std::make_shared<SpritePixels>();
    px->base = SurfaceFromRgba(width, height, rgba);
    if (!px->base) return nullptr;
    px->width = px->rasterW = width;
    px->height = px->rasterH = height;
    if (!maskRgba.empty()) px->mask = SurfaceFromRgba(width, height, maskRgba);
    return std::make_shared<Sprite>(std::move(name), std::move(px), import);
}

std::shared_ptr<Sprite> Sprite::White() {
    static std::shared_ptr<Sprite> white = FromPixels("White", 1, 1, {255, 255, 255, 255}, {}, SpriteImport{1});
    return white;
}

// ---------------------------------------------------------------- addresses
void Sprites::Map(const std::string& address, const std::string& file, SpriteImport import) {
    Install();
    R().exact[address] = {file, import};
    R().cache.erase(address);
}
void Sprites::MapAtlas(const std::string& atlas, const std::string& folder, SpriteImport import) {
    Install();
    R().atlases[atlas] = {folder, import};
}
void Sprites::MapPrefix(const std::string& prefix, const std::string& folder, SpriteImport import) {
    Install();
    R().prefixes.push_back({prefix, folder, import});
}
void Sprites::AddResolver(std::function<std::optional<Resolved>(const std::string&)> resolver) {
    Install();
    R().resolvers.push_back(std::move(resolver));
}

Sprites::Resolved Sprites::Resolve(const std::string& address) {
    auto& r = R();
    if (auto it = r.exact.find(address); it != r.exact.end()) return it->second;
    if (auto open = address.find('[');
        open != std::string::npos && address.size() > open + 2 && address.back() == ']') {
        std::string atlas = address.substr(0, open);
        std::string name = address.substr(open + 1, address.size() - open - 2);
        std::string folder = atlas;
        SpriteImport import;
        if (auto it = r.atlases.find(atlas); it != r.atlases.end()) {
            folder = it->second.first;
            import = it->second.second;
        }
        std::string base = JoinPath(folder, name);
        std::error_code ec;
        if (std::filesystem::is_regular_file(Assets::PathOf(base + ".png"), ec)) return {base + ".png", import};
        return {base + ".svg", import};
    }
    for (auto& p : r.prefixes)
        if (address.rfind(p.prefix, 0) == 0) return {JoinPath(p.folder, address.substr(p.prefix.size())), p.import};
    for (auto& res : r.resolvers)
        if (auto f = res(address)) return *f;
    return {address, {}};
}

std::shared_ptr<Sprite> Sprites::LoadFile(const std::string& file, const SpriteImport& import, std::string* error) {
    std::string path = Assets::PathOf(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::string other = SwapPictureExtension(path);
        if (!other.empty() && std::filesystem::is_regular_file(other, ec)) path = other;
    }
    auto px = std::make_shared<SpritePixels>();
    std::string why;
    if (IsSvg(path)) {
        // Only the size now; the pixels when the picture is first drawn.
        bool bNatural = true;
        if (!ProbeSvg(path, import.rasterScale, px->width, px->height, bNatural, why)) {
            if (error) *error = fmt::format("{} ({})", why, file);
            return nullptr;
        }
        px->source = path;
        px->rasterScale = import.rasterScale;
    } else {
        px->base = ReadPicture(path, import.rasterScale, why, true);
        if (!px->base) {
            if (error) *error = fmt::format("{} ({})", why, file);
            return nullptr;
        }
        px->width = px->rasterW = px->base->w;
        px->height = px->rasterH = px->base->h;
    }
    if (std::string maskPath = MaskPathFor(path); !maskPath.empty()) {
        std::string maskWhy;
        int mw = 0, mh = 0;
        bool bNatural = true;
        if (!px->source.empty() && IsSvg(maskPath)) {
            if (ProbeSvg(maskPath, import.rasterScale, mw, mh, bNatural, maskWhy))
                px->maskSource = maskPath;
            else
                Log::Warning(fmt::format("Recolour mask {} couldn't be loaded: {}", maskPath, maskWhy));
        } else {
            SDL_Surface* m = FitMask(ReadPicture(maskPath, import.rasterScale, maskWhy, true), px->width, px->height);
            if (!m) Log::Warning(fmt::format("Recolour mask {} couldn't be loaded: {}", maskPath, maskWhy));
            px->mask = m;
            // A picture that holds its mask's pixels from the start holds its own as well.
            if (m && !px->source.empty() && !px->Require()) return nullptr;
            if (m) px->source.clear();
        }
    }
    std::string name = std::filesystem::path(file).stem().string();
    return std::make_shared<Sprite>(name, std::move(px), import);
}

namespace {
// On the off-screen target a picture is drawn from its pixels: they are made when it is
// loaded, as the scene is built under the scene-change cover, rather than on the first frame
// that shows it. A window sizes its pictures by how large they are first drawn (and draws
// its first frames under the cover); a run with no target makes none until drawn.
const std::shared_ptr<Sprite>& Prepared(const std::shared_ptr<Sprite>& s) {
    if (!s || !s->Pixels() || !Screen::IsHeadless()) return s;
    SpritePixels& p = *s->Pixels();
    // Whether it covers what it is drawn on is found with the pixels, not on a frame.
    if (p.Require()) p.baseTextures.Opaque(p.base);
    return s;
}
}  // namespace

std::shared_ptr<Sprite> Sprites::Load(const std::string& address) {
    Install();
    auto& r = R();
    if (auto it = r.cache.find(address); it != r.cache.end()) return Prepared(it->second);
    if (address.empty()) {
        Log::Warning("Picture couldn't be loaded: empty address");
        return nullptr;
    }
    Resolved res = Resolve(address);
    std::string error;
    auto s = LoadFile(res.file, res.import, &error);
    if (!s) {
        Log::Warning(fmt::format("Picture {} couldn't be loaded: {}", address, error));
        r.cache[address] = nullptr;  // said once; asking again answers nothing quietly
        return nullptr;
    }
    r.cache[address] = s;
    return Prepared(s);
}

namespace {
// Pictures no scene holds any more let go of their pixels when a scene unloads; drawn again,
// they are made again.
class PictureSystem final : public System {
public:
    void OnSceneUnload() override { Sprites::ReleaseUnused(); }
};
}  // namespace

void Sprites::ReleaseUnused() {
    for (auto& [address, sprite] : R().cache)
        if (sprite && sprite.use_count() == 1 && sprite->Pixels()) sprite->Pixels()->Release();
}

void Sprites::Install() {
    auto& r = R();
    if (r.installed) return;
    r.installed = true;
    if (!Runtime::Get().FindSystem<PictureSystem>()) Runtime::Get().AddSystem(std::make_shared<PictureSystem>());
    Assets::RegisterLoader<Sprite>([](const std::string& address, std::string& error) -> std::shared_ptr<Sprite> {
        auto s = Load(address);
        if (!s) error = fmt::format("No picture at address {}", address);
        return s;
    });
}

namespace {
// Pictures by address work from the start, screen or not (both registries are made on first use).
const bool g_loaderInstalled = (Sprites::Install(), true);
}  // namespace

void Sprites::ClearCache() { R().cache.clear(); }
void Sprites::ResetMappings() {
    auto& r = R();
    r.exact.clear();
    r.atlases.clear();
    r.prefixes.clear();
    r.resolvers.clear();
    r.cache.clear();
}

}  // namespace Engine
