// Browser: opens an address in the system's web browser (SDL_OpenURL) in a windowed run.
// Headless runs and tests open nothing; every request is recorded either way.
#pragma once
#include <string>
#include <vector>

namespace Engine {

class Browser {
public:
    // False when the address is empty or the system refused it; a headless run answers true.
    static bool OpenURL(const std::string& url);
    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

}  // namespace Engine
