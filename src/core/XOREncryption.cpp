#include "core/XOREncryption.h"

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
    // The same walk as Encode, over the text's own bytes.
    std::size_t k = 0;
    for (char& c : value) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ static_cast<unsigned char>(key[k]));
        if (++k == key.size()) k = 0;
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
