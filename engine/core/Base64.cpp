/*
 * Converts bytes to padded Base64 text and back. Encoding packs three bytes into 24 bits and
 * writes them as four 6-bit digits; decoding strips whitespace and reverses this group by group,
 * through a table built at compile time from the same alphabet. A wrong length, misplaced padding
 * or a foreign character throws, so no partial result is returned.
 */
#include "engine/core/Base64.h"

#include <array>
#include <stdexcept>

namespace Engine::Base64 {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Has an entry for each possible byte value; -1 marks those outside the alphabet.
constexpr std::array<int, 256> MakeTable() {
    std::array<int, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
}
constexpr auto kTable = MakeTable();
}  // namespace

std::string Encode(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // Sized once and filled by index: a save's text is encoded in one pass, no appends.
    std::string out((n + 2) / 3 * 4, '=');
    char* o = out.data();
    std::size_t i = 0;
    // Written as i + 2 < n because n - 2 would wrap around for inputs shorter than two bytes.
    // Bytes 1, 2, 3 make v = 0x010203, digits 0, 16, 8, 3 and the text "AQID".
    for (; i + 2 < n; i += 3) {
        std::uint32_t v = (std::uint32_t(b[i]) << 16) | (std::uint32_t(b[i + 1]) << 8) | b[i + 2];
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    // One byte left gives two digits and two bytes give three; the '=' that the string was filled
    // with stays as padding. Four bytes thus give eight characters, the last two '='.
    if (i + 1 == n) {
        std::uint32_t v = std::uint32_t(b[i]) << 16;
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
    } else if (i + 2 == n) {
        std::uint32_t v = (std::uint32_t(b[i]) << 16) | (std::uint32_t(b[i + 1]) << 8);
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::string Encode(const std::vector<std::uint8_t>& b) {
    return Encode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

std::vector<std::uint8_t> Decode(std::string_view text) {
    // Whitespace between groups is tolerated, as common decoders do.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean += c;
    if (clean.size() % 4 != 0)
        throw std::invalid_argument("The input is not a valid Base64 text: its length is not a multiple of 4.");
    std::vector<std::uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = clean[i + k];
            if (c == '=') {
                bool last = i + 4 == clean.size();
                // Padding may stand only in the last group, as its fourth character or as its
                // third and fourth together.
                if (!last || k < 2 || (k == 2 && clean[i + 3] != '='))
                    throw std::invalid_argument("The input is not a valid Base64 text: misplaced padding.");
                v[k] = 0;
                ++pad;
            } else {
                if (pad) throw std::invalid_argument("The input is not a valid Base64 text: misplaced padding.");
                // The cast matters where char is signed: a byte above 127 would otherwise be a
                // negative index.
                v[k] = kTable[static_cast<unsigned char>(c)];
                if (v[k] < 0)
                    throw std::invalid_argument(
                        "The input is not a valid Base64 text: it contains a character outside the Base64 alphabet.");
            }
        }
        std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        // Each '=' takes one byte off the group: "AQ==" gives n = 0x010000 and the single byte 1.
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}
}  // namespace Engine::Base64
