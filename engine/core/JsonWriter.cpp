/*
 * Appends numbers, keys and escaped strings to the caller's buffer. Each value first calls
 * Separate, which writes the comma owed by the value before it unless a key has just been written,
 * and then sets needComma_ for the next one. The order of calls is not checked, so a key must be
 * followed by exactly one value.
 */
#include "engine/core/JsonWriter.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <iterator>

namespace Engine {

void JsonWriter::Int(long long v) {
    Separate();
    const fmt::format_int digits(v);
    out_.append(digits.data(), digits.size());
    needComma_ = true;
}

void JsonWriter::Unsigned(unsigned long long v) {
    Separate();
    const fmt::format_int digits(v);
    out_.append(digits.data(), digits.size());
    needComma_ = true;
}

void JsonWriter::Double(double v) {
    Separate();
    // Set before the early return, so a null also gets its comma afterwards.
    needComma_ = true;
    if (!std::isfinite(v)) {
        out_ += "null";
        return;
    }
    // The library's own shortest form ("3.0", "0.1", "1e+20"), so both texts agree.
    std::array<char, 64> buf{};
    char* end = nlohmann::detail::to_chars(buf.data(), buf.data() + buf.size(), v);
    out_.append(buf.data(), static_cast<std::size_t>(end - buf.data()));
}

void JsonWriter::Key(std::string_view name) {
    String(name);
    out_ += ':';
    // Makes the next Separate skip the comma that String has just requested: Key("a"), Int(1)
    // gives "a":1.
    afterKey_ = true;
}

void JsonWriter::String(std::string_view v) {
    Separate();
    needComma_ = true;
    // Taken after any comma, so the non-ASCII fallback drops the partial string but keeps the
    // separator; dump adds its own quotes.
    const std::size_t start = out_.size();
    out_ += '"';
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto c = static_cast<unsigned char>(v[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) continue;
        if (c >= 0x80) {
            // Beyond ASCII the text may not be sound UTF-8: the library mends it as it always has.
            out_.resize(start);
            out_ += Json(std::string(v)).dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
        }
        // Flushes the plain bytes before the escape: in a"b the quote at i = 1 copies a, then run
        // becomes 2.
        out_.append(v.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\t':
                out_ += "\\t";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\r':
                out_ += "\\r";
                break;
            default:
                fmt::format_to(std::back_inserter(out_), "\\u{:04x}", static_cast<unsigned>(c));
                break;
        }
    }
    out_.append(v.data() + run, v.size() - run);
    out_ += '"';
}

}  // namespace Engine
