#include "engine/render/Painter.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpritePixels.h"

namespace Engine {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer, int width, int height, int generation, TextTextureCache* texts)
    : renderer_(renderer), width_(width), height_(height), generation_(generation), texts_(texts) {
    if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    SDL_RenderClear(renderer_);
    ++stats.drawCalls;
}

void Painter::FillScreenRect(Rect r, Color c) {
    SDL_SetRenderDrawBlendMode(renderer_, c.a >= 1.f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_FRect fr{r.x, height_ - (r.y + r.h), r.w, r.h};
    SDL_RenderFillRectF(renderer_, &fr);
    ++stats.drawCalls;
}

Rect Painter::BoundsOf(const Affine2D& m, Rect l) {
    Vec2 p[4] = {m.Apply({l.x, l.y}), m.Apply({l.x + l.w, l.y}), m.Apply({l.x + l.w, l.y + l.h}), m.Apply({l.x, l.y + l.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Painter::CurrentClip() const {
    return clips_.empty() ? Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)} : clips_.back();
}

bool Painter::Visible(Rect b) const {
    Rect c = CurrentClip();
    return b.x < c.x + c.w && b.x + b.w > c.x && b.y < c.y + c.h && b.y + b.h > c.y && c.w > 0 && c.h > 0;
}

void Painter::PushClip(Rect screen) {
    clips_.push_back(Intersect(CurrentClip(), screen));
    ApplyClip();
}
void Painter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}
void Painter::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    Rect c = clips_.back();
    // SDL reads an empty clip rectangle as "no clipping": keep one pixel off-screen instead.
    int x0 = static_cast<int>(std::floor(c.x)), x1 = static_cast<int>(std::ceil(c.x + c.w));
    int yTop = static_cast<int>(std::floor(height_ - (c.y + c.h))), yBottom = static_cast<int>(std::ceil(height_ - c.y));
    SDL_Rect r{x0, yTop, std::max(0, x1 - x0), std::max(0, yBottom - yTop)};
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool Painter::CopyAxisAligned(void* texture, int texW, int texH, const Affine2D& m, Rect l, Rect uv, Color color) {
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f) return false;
    auto* tex = static_cast<SDL_Texture*>(texture);
    float xa = m.a * l.x + m.tx, xb = m.a * (l.x + l.w) + m.tx;
    float ya = m.d * l.y + m.ty, yb = m.d * (l.y + l.h) + m.ty;
    int flip = SDL_FLIP_NONE;
    if (xa > xb) { std::swap(xa, xb); flip |= SDL_FLIP_HORIZONTAL; }
    if (ya > yb) { std::swap(ya, yb); flip |= SDL_FLIP_VERTICAL; }
    // Whole pixels keep pictures and texts crisp in the software renderer.
    SDL_Rect dst{static_cast<int>(std::lround(xa)), static_cast<int>(std::lround(height_ - yb)), 0, 0};
    dst.w = static_cast<int>(std::lround(xb)) - dst.x;
    dst.h = static_cast<int>(std::lround(height_ - ya)) - dst.y;
    if (dst.w <= 0 || dst.h <= 0) return true;
    SDL_Rect src{static_cast<int>(std::lround(uv.x * texW)), static_cast<int>(std::lround((1.f - uv.y - uv.h) * texH)), 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround((uv.x + uv.w) * texW)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround((1.f - uv.y) * texH)) - src.y);
    SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopy(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++stats.drawCalls;
    return true;
}

void Painter::Quad(void* texture, int texW, int texH, const Affine2D& m, Rect l, Rect uv, Color color) {
    if (color.a <= 0.f) return;
    if (!Visible(BoundsOf(m, l))) { ++stats.culled; return; }
    if (texture && CopyAxisAligned(texture, texW, texH, m, l, uv, color)) return;
    SDL_Color c = ToSdl(color);
    Vec2 corners[4] = {{l.x, l.y}, {l.x + l.w, l.y}, {l.x + l.w, l.y + l.h}, {l.x, l.y + l.h}};
    Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.Apply(corners[i]);
        v[i].position = {p.x, height_ - p.y};
        v[i].color = c;
        v[i].tex_coord = {uvs[i].x, 1.f - uvs[i].y};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    auto* tex = static_cast<SDL_Texture*>(texture);
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
    ++stats.drawCalls;
}

void Painter::DrawRect(const Affine2D& m, Rect local, Color color) {
    if (color.a <= 0.f) return;
    if (std::fabs(m.b) <= 1e-6f && std::fabs(m.c) <= 1e-6f) {
        Rect b = BoundsOf(m, local);
        if (!Visible(b)) { ++stats.culled; return; }
        FillScreenRect(b, color);
        return;
    }
    Quad(nullptr, 1, 1, m, local, {0, 0, 1, 1}, color);
}

void Painter::DrawSprite(const Sprite& sprite, const Affine2D& m, Rect local, Color color, Rect uv, bool mask) {
    auto& px = sprite.Pixels();
    if (!px || color.a <= 0.f) return;
    if (!Visible(BoundsOf(m, local))) { ++stats.culled; return; }
    SDL_Texture* tex = px->Texture(renderer_, generation_, mask);
    if (!tex) return;
    SDL_Surface* s = mask ? px->mask : px->base;
    Quad(tex, s->w, s->h, m, local, uv, color);
}

void Painter::DrawRecolored(const Sprite& sprite, const Affine2D& m, Rect local, Color color, const Material* material,
                            Rect uv) {
    DrawSprite(sprite, m, local, color, uv, false);
    if (!sprite.HasMask()) return;
    Color tint = material ? material->Tint().value_or(Color::White()) : Color::White();
    DrawSprite(sprite, m, local, Multiply(color, tint), uv, true);
}

void Painter::DrawSliced(const Sprite& sprite, const Affine2D& m, Rect l, Color color, const Material* material,
                         float borderScale) {
    const SpriteImport& im = sprite.Import();
    float w = static_cast<float>(sprite.Width()), h = static_cast<float>(sprite.Height());
    if (w <= 0 || h <= 0) return;
    // Borders in local units, shrunk together when the rectangle is smaller than both.
    float bl = im.borderLeft * borderScale, br = im.borderRight * borderScale;
    float bb = im.borderBottom * borderScale, bt = im.borderTop * borderScale;
    if (bl + br > l.w && bl + br > 0) { float k = l.w / (bl + br); bl *= k; br *= k; }
    if (bb + bt > l.h && bb + bt > 0) { float k = l.h / (bb + bt); bb *= k; bt *= k; }
    float xs[4] = {l.x, l.x + bl, l.x + l.w - br, l.x + l.w};
    float ys[4] = {l.y, l.y + bb, l.y + l.h - bt, l.y + l.h};
    float us[4] = {0, im.borderLeft / w, 1 - im.borderRight / w, 1};
    float vs[4] = {0, im.borderBottom / h, 1 - im.borderTop / h, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (cell.w <= 0 || cell.h <= 0) continue;
            Rect cuv{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            DrawRecolored(sprite, m, cell, color, material, cuv);
        }
}

void Painter::DrawGeometry(const Sprite* sprite, bool mask, const std::vector<Vertex2D>& vertices,
                           const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) return;
    SDL_Texture* tex = nullptr;
    if (sprite && sprite->Pixels()) tex = sprite->Pixels()->Texture(renderer_, generation_, mask);
    std::vector<SDL_Vertex> v(vertices.size());
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& s = vertices[i];
        v[i].position = {s.position.x, height_ - s.position.y};
        v[i].color = ToSdl(s.color);
        v[i].tex_coord = {s.uv.x, 1.f - s.uv.y};
        x0 = std::min(x0, s.position.x); x1 = std::max(x1, s.position.x);
        y0 = std::min(y0, s.position.y); y1 = std::max(y1, s.position.y);
    }
    if (!Visible({x0, y0, x1 - x0, y1 - y0})) { ++stats.culled; return; }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++stats.drawCalls;
}

void Painter::DrawText(const std::string& utf8, const TextStyle& style, const Affine2D& m, Rect l, TextAnchor anchor,
                       Color color, bool clipToRect) {
    if (utf8.empty() || color.a <= 0.f || !texts_) return;
    if (!Visible(BoundsOf(m, l))) { ++stats.culled; return; }
    const auto& e = texts_->Get(renderer_, utf8, style);
    if (!e.texture) return;
    // The texture is drawn at one texel per screen pixel: its local size is its pixel size
    // divided by the local-to-screen scale.
    float scale = std::sqrt(std::fabs(m.Determinant()));
    if (scale <= 1e-6f) return;
    float tw = e.width / scale, th = e.height / scale;
    int h = HorizontalOf(anchor), v = VerticalOf(anchor);
    float x = h == 0 ? l.x : h == 1 ? l.x + (l.w - tw) / 2 : l.x + l.w - tw;
    float y = v == 0 ? l.y + l.h - th : v == 1 ? l.y + (l.h - th) / 2 : l.y;
    Rect quad{x, y, tw, th};
    Rect uv{0, 0, 1, 1};
    if (clipToRect && th > l.h) {
        // Keep the part of the block inside the box.
        float top = std::min(quad.y + quad.h, l.y + l.h), bottom = std::max(quad.y, l.y);
        if (top <= bottom) return;
        uv.y = (bottom - quad.y) / th;
        uv.h = (top - bottom) / th;
        quad.y = bottom;
        quad.h = top - bottom;
    }
    Quad(e.texture, e.width, e.height, m, quad, uv, color);
}

// ---------------------------------------------------------------- text textures
TextTextureCache::~TextTextureCache() { Clear(); }

void TextTextureCache::Clear() {
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(e.texture));
    entries_.clear();
}

const TextTextureCache::Entry& TextTextureCache::Get(SDL_Renderer* renderer, const std::string& utf8,
                                                     const TextStyle& style) {
    std::string key = fmt::format("{}|{}|{}|{}|{}|{}", style.pixelSize, static_cast<int>(style.style), style.wrapWidth,
                                  style.horizontalAlign, style.lineSpacing, utf8);
    ++clock_;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = clock_;
        return it->second;
    }
    if (entries_.size() >= capacity_) {
        // Drop the older half in one go rather than one entry per new text.
        std::vector<long> uses;
        uses.reserve(entries_.size());
        for (auto& [k, e] : entries_) uses.push_back(e.lastUse);
        std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
        long cut = uses[uses.size() / 2];
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.lastUse <= cut) {
                if (it->second.texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(it->second.texture));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    Entry e;
    e.lastUse = clock_;
    TextLayout layout;
    auto* font = static_cast<TTF_Font*>(Fonts::Font(style.pixelSize, style.style));
    if (font && Fonts::Layout(utf8, style, layout) && layout.width > 0 && layout.height > 0) {
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (block) {
            SDL_FillRect(block, nullptr, 0);
            for (std::size_t i = 0; i < layout.lines.size(); ++i) {
                if (layout.lines[i].empty()) continue;
                SDL_Surface* line = TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
                if (!line) continue;
                int w = layout.widths[i];
                int x = style.horizontalAlign == 0 ? 0 : style.horizontalAlign == 1 ? (layout.width - w) / 2 : layout.width - w;
                SDL_Rect dst{x, static_cast<int>(i) * layout.lineHeight, line->w, line->h};
                SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(line, nullptr, block, &dst);
                SDL_FreeSurface(line);
            }
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, block);
            if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            e.texture = t;
            e.width = block->w;
            e.height = block->h;
            SDL_FreeSurface(block);
        }
    }
    return entries_.emplace(std::move(key), e).first->second;
}

}  // namespace Engine
