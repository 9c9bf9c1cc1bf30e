// Writing a picture made in code (RGBA bytes) as a PNG file, for tools that chart results.
#pragma once
#include <string>
#include <vector>

namespace Engine {

// rgba: 4 bytes a pixel, rows from the top. False (with an error logged) when it cannot write.
bool SavePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace Engine
