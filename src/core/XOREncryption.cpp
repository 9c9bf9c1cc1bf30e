#include "core/XOREncryption.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Base64.h"

namespace Plumora {
namespace {
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
}  // namespace

std::vector<std::uint8_t>& XOREncryption::Encode(std::vector<std::uint8_t>& bytes,
                                                 const std::vector<std::uint8_t>& key) {
    if (key.empty()) return bytes;
    std::size_t k = 0;
    for (auto& b : bytes) {
        b ^= key[k];
        if (++k == key.size()) k = 0;
    }
    return bytes;
}

std::string XOREncryption::Encrypt(const std::string& value, const std::string& key) {
    std::string data = value;
    return EncryptInPlace(data, key);
}

std::string XOREncryption::EncryptInPlace(std::string& value, const std::string& key) {
    if (key.empty()) return {};
    // The same walk as Encode, over the text's own bytes, against the key repeated to a few
    // kilobytes: a whole number of keys, so each byte meets the key byte it always did, in
    // runs long enough for the compiler's wide loop.
    thread_local std::string repeated;
    thread_local std::string repeatedOf;
    if (repeatedOf != key) {
        repeatedOf = key;
        repeated.clear();
        while (repeated.size() < 4096) repeated += key;
    }
    char* p = value.data();
    const char* r = repeated.data();
    const std::size_t n = value.size(), m = repeated.size();
    for (std::size_t at = 0; at < n; at += m) {
        const std::size_t len = std::min(m, n - at);
        for (std::size_t k = 0; k < len; ++k) p[at + k] = static_cast<char>(p[at + k] ^ r[k]);
    }
    return Engine::Base64::Encode(std::string_view(value));
}

std::string XOREncryption::Decrypt(const std::string& value, const std::string& key) {
    if (key.empty()) throw std::invalid_argument("The save key is not set.");
    auto data = Engine::Base64::Decode(value);
    Encode(data, Bytes(key));
    return {data.begin(), data.end()};
}

}  // namespace Plumora
