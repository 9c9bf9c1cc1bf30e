#include "core/XOREncryption.h"

#include <algorithm>
#include <stdexcept>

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
    // The same walk as Encode, over the text's own bytes, one key length at a time (a loop
    // the compiler can widen).
    char* p = value.data();
    const std::size_t n = value.size(), m = key.size();
    for (std::size_t at = 0; at < n; at += m) {
        const std::size_t len = std::min(m, n - at);
        for (std::size_t k = 0; k < len; ++k) p[at + k] = static_cast<char>(p[at + k] ^ key[k]);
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
