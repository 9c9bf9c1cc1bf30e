// XOREncryption: the light scrambling of saved texts (XOR with a repeating key, then Base64).
// It keeps casual eyes off the save, nothing more.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Plumora {

class XOREncryption {
public:
    // Scrambles UTF-8 text with the key; Base64 result. An empty key gives the empty text.
    static std::string Encrypt(const std::string& value, const std::string& key);
    // Encrypt on text the caller gives up: its bytes are scrambled where they lie (no copy),
    // and the Base64 of them is returned.
    static std::string EncryptInPlace(std::string& value, const std::string& key);
    // Inverse of Encrypt. Throws std::invalid_argument on text that is not Base64 or an empty key.
    static std::string Decrypt(const std::string& value, const std::string& key);
    // XORs bytes in place with the key repeated from its first byte; returns the same array.
    // An empty key leaves the bytes as they are.
    static std::vector<std::uint8_t>& Encode(std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& key);
};

}  // namespace Plumora
