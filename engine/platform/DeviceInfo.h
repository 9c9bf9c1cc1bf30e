// DeviceInfo: facts about the device the game runs on, from the platform.
#pragma once
#include <string>
#include <vector>

namespace Engine {

class DeviceInfo {
public:
    // The user's preferred languages, most preferred first, as tags such as "ru", "en_GB"
    // (the platform's list; on desktop Linux it follows LANGUAGE and LANG). Empty when the
    // platform reports none.
    static std::vector<std::string> PreferredLanguages();
    // The first preferred language, or "" when none is known.
    static std::string PreferredLanguage();
};

}  // namespace Engine
