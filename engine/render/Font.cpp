/*
 * Opens fonts on demand, caches them by size and style, and breaks and measures text with them.
 * All state sits in one function-local object: the file bytes, the open fonts and whether the text
 * library has started. Layout gets a font through Open, splits the text at newlines, wraps each
 * paragraph and then measures the finished lines. Open fonts keep reading from the file bytes, so
 * fonts must be closed before the bytes are released.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <cmath>
#include <map>

#include "engine/core/Log.h"

namespace Engine {
namespace {
// A font file read once: every size opens from these bytes instead of the disk.
struct FontFile {
    void* data = nullptr;
    std::size_t size = 0;
    // Set even when the read fails, so a missing file isn't read again until Release.
    bool tried = false;
    void Release() {
        SDL_free(data);
        data = nullptr;
        size = 0;
        tried = false;
    }
};

struct FontState {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::map<std::pair<int, int>, TTF_Font*> open;
    FontFile files[2];  // regular, bold
    bool ttfStarted = false;
    bool failedLogged = false;
    ~FontState() {
        // The order matters: fonts go first because they use both the bytes and the library, which
        // is shut down last.
        for (auto& [k, font] : open) TTF_CloseFont(font);
        for (auto& f : files) f.Release();
        if (ttfStarted) TTF_Quit();
    }
};
FontState& F() {
    static FontState f;
    return f;
}
bool StartTtf() {
    auto& f = F();
    if (f.ttfStarted) return true;
    if (TTF_Init() != 0) {
        if (!f.failedLogged) Log::Error(fmt::format("Text engine couldn't start: {}", TTF_GetError()));
        f.failedLogged = true;
        return false;
    }
    f.ttfStarted = true;
    return true;
}
// Opens the file (0 regular, 1 bold) at a size from its bytes in memory; nullptr when the
// file cannot be read or is no font.
TTF_Font* OpenFromFile(int which, int px) {
    auto& f = F();
    FontFile& file = f.files[which];
    if (!file.tried) {
        file.tried = true;
        file.data = SDL_LoadFile((which == 1 ? f.bold : f.regular).c_str(), &file.size);
    }
    if (!file.data) return nullptr;
    // The stream refers to the bytes without copying them. The 1 passed below makes SDL_ttf close
    // the stream, even on failure, but the bytes stay ours.
    SDL_RWops* rw = SDL_RWFromConstMem(file.data, static_cast<int>(file.size));
    return rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
}

TTF_Font* Open(int px, FontStyle style) {
    auto& f = F();
    // Clamping before the key is built lets sizes 512 and 600 share one cache entry.
    px = std::clamp(px, 1, 512);
    auto key = std::make_pair(px, static_cast<int>(style));
    if (auto it = f.open.find(key); it != f.open.end()) return it->second;
    if (!StartTtf()) return nullptr;
    const std::string& file = style == FontStyle::Bold ? f.bold : f.regular;
    TTF_Font* font = OpenFromFile(style == FontStyle::Bold ? 1 : 0, px);
    if (!font && style == FontStyle::Bold) {
        // No bold face: embolden the regular one.
        font = OpenFromFile(0, px);
        // The emboldened font is cached under the bold key, separate from the plain one of the
        // same size.
        if (font) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    if (!font) {
        // One flag covers start-up and opening failures, so repeated calls don't flood the log.
        // SetFontFiles clears it.
        if (!f.failedLogged) Log::Error(fmt::format("Font {} couldn't be opened: {}", file, SDL_GetError()));
        f.failedLogged = true;
        return nullptr;
    }
    f.open[key] = font;
    return font;
}

int Width(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
}
// Byte length of the first n UTF-8 characters of s.
std::size_t BytesOfChars(const std::string& s, int n) {
    std::size_t i = 0;
    while (i < s.size() && n > 0) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length of a UTF-8 character: one byte for Latin letters, two for
        // Cyrillic. A two-byte letter followed by "a" gives 2 for n = 1 and 3 for n = 2.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        --n;
    }
    // A character cut short at the end of the string could step past it.
    return std::min(i, s.size());
}

void WrapParagraph(TTF_Font* font, const std::string& para, int maxWidth, std::vector<std::string>& out) {
    // A paragraph that fits is kept as it is, spaces included.
    if (maxWidth <= 0 || Width(font, para) <= maxWidth) {
        out.push_back(para);
        return;
    }
    std::string line;
    std::size_t pos = 0;
    // Equality is allowed so that a trailing space yields one last empty word; the break on a
    // missing space ends the loop.
    while (pos <= para.size()) {
        std::size_t sp = para.find(' ', pos);
        std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (Width(font, candidate) <= maxWidth) {
            line = std::move(candidate);
        } else {
            if (!line.empty()) out.push_back(line);
            line.clear();
            // A word wider than the line is cut between letters.
            while (Width(font, word) > maxWidth) {
                int extent = 0, count = 0;
                TTF_MeasureUTF8(font, word.c_str(), maxWidth, &extent, &count);
                // Taking at least one character guarantees progress when even a single letter is
                // wider than the line.
                std::size_t cut = BytesOfChars(word, std::max(1, count));
                out.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            // The remainder of a cut word starts the next line, so following words can still join
            // it.
            line = word;
        }
        if (sp == std::string::npos) break;
        pos = sp + 1;
    }
    out.push_back(line);
}
}  // namespace

void Fonts::SetFontFiles(std::string regular, std::string bold) {
    // Fonts must close before their bytes are freed just below.
    CloseAll();
    for (auto& file : F().files) file.Release();
    F().regular = std::move(regular);
    F().bold = std::move(bold);
    F().failedLogged = false;
}

bool Fonts::Available() { return Open(16, FontStyle::Normal) != nullptr; }

void* Fonts::Font(int pixelSize, FontStyle style) { return Open(pixelSize, style); }

bool Fonts::Layout(const std::string& utf8, const TextStyle& style, TextLayout& out) {
    // Cleared first, so a failed call leaves an empty layout, not an old one.
    out = {};
    TTF_Font* font = Open(style.pixelSize, style.style);
    if (!font) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = utf8.find('\n', start);
        std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Drops the carriage return of a CRLF line end, which would otherwise be measured as text.
        if (!para.empty() && para.back() == '\r') para.pop_back();
        WrapParagraph(font, para, style.wrapWidth, out.lines);
        // Tested after wrapping, so empty text gives one empty line and a final newline adds
        // another.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    int skip = TTF_FontLineSkip(font);
    out.lineHeight = std::max(1, static_cast<int>(std::lround(skip * style.lineSpacing)));
    for (auto& l : out.lines) {
        int w = Width(font, l);
        out.widths.push_back(w);
        out.width = std::max(out.width, w);
    }
    int n = static_cast<int>(out.lines.size());
    // Line spacing applies only between lines: three lines with lineHeight 30 and font height 28
    // give 2 * 30 + 28 = 88.
    out.height = n == 0 ? 0 : (n - 1) * out.lineHeight + TTF_FontHeight(font);
    return true;
}

Vec2 Fonts::Measure(const std::string& utf8, const TextStyle& style) {
    TextLayout l;
    if (!Layout(utf8, style, l)) return {};
    return {static_cast<float>(l.width), static_cast<float>(l.height)};
}

// Pointers obtained earlier from Font become invalid here. The file bytes stay loaded, so
// reopening needs no disk read.
void Fonts::CloseAll() {
    auto& f = F();
    for (auto& [k, font] : f.open) TTF_CloseFont(font);
    f.open.clear();
}

}  // namespace Engine
