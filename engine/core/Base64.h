// Standard Base64 (RFC 4648 alphabet, with padding). Decoding throws std::invalid_argument on
// text that is not valid Base64; callers that read saves catch it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Base64 {
std::string Encode(const std::vector<std::uint8_t>& bytes);
std::string Encode(std::string_view bytes);
std::vector<std::uint8_t> Decode(std::string_view text);
}  // namespace Engine::Base64
