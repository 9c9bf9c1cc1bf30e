/*
 * Checks that DeviceInfo takes the preferred languages from the LANG and LANGUAGE environment
 * variables, and gives an empty language when they name none.
 */
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {
// Changes a variable while in scope, then restores its former value or absence.
struct Env {
    std::string name;
    std::optional<std::string> old;
    Env(std::string n, const char* v) : name(std::move(n)) {
        if (const char* o = std::getenv(name.c_str())) old = o;
        if (v) setenv(name.c_str(), v, 1); else unsetenv(name.c_str());
    }
    ~Env() {
        if (old) setenv(name.c_str(), old->c_str(), 1); else unsetenv(name.c_str());
    }
};
}  // namespace

TEST(DeviceInfoTest, PreferredLanguagesComeFromThePlatform) {
    // Removed throughout, so that the machine's own list cannot override LANG.
    Env language("LANGUAGE", nullptr);
    {
        Env lang("LANG", "ru_RU.UTF-8");
        EXPECT_EQ(Engine::DeviceInfo::PreferredLanguage(), "ru_RU");
    }
    {
        Env lang("LANG", "C");
        Env langs("LANGUAGE", "de:en");
        auto all = Engine::DeviceInfo::PreferredLanguages();
        ASSERT_GE(all.size(), 2u);
        EXPECT_EQ(all[0], "de");
        EXPECT_EQ(all[1], "en");
    }
    {
        Env lang("LANG", "C");
        EXPECT_EQ(Engine::DeviceInfo::PreferredLanguage(), "");
    }
}
