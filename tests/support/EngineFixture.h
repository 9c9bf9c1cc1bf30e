// Base fixture for tests that use the engine: a clean Runtime, a memory preference store,
// a recording null platform, a fixed seed, a manual wall clock and a log capture. Frames are stepped at 60 a second.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/NullPlatform.h"

namespace TestSupport {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Runtime::Get().Reset();
        Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
        auto null = std::make_unique<Engine::NullPlatform>();
        platform = null.get();
        Engine::Platform::Use(std::move(null));
        Engine::Random::Seed(1234);
        clock = std::make_shared<Engine::ManualWallClock>(
            Engine::DateTime(2026, 12, 23, 10, 0, 0, 0, Engine::DateTime::Kind::Utc));
        Engine::WallClock::Use(clock);
        log = std::make_unique<Engine::LogCapture>();
    }
    void TearDown() override {
        Engine::Runtime::Get().Reset();
        Engine::Time::SetTimeScale(1);
        Engine::WallClock::Use(nullptr);
        Engine::Prefs::Use(nullptr);
        Engine::Platform::Use(nullptr);
        platform = nullptr;
        log.reset();
    }
    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) Engine::Runtime::Get().Frame(dt);
    }
    // Steps until pred holds or maxFrames pass; returns whether it held.
    template <class P>
    bool StepUntil(P pred, int maxFrames = 2000, double dt = 1.0 / 60.0) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Engine::Runtime::Get().Frame(dt);
        }
        return pred();
    }
    bool Logged(Engine::LogLevel level, const std::string& text) const { return log->Has(level, text); }

    Engine::NullPlatform* platform = nullptr;  // the installed platform: what the code asked of the device
    std::shared_ptr<Engine::ManualWallClock> clock;
    std::unique_ptr<Engine::LogCapture> log;
};

// A fresh temporary directory, removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    std::string File(const std::string& name) const { return (path / name).string(); }
};

// The analytics events the reporter wrote into dir so far, as "name {params}".
std::vector<std::string> AnalyticsEvents(const TempDir& dir);

}  // namespace TestSupport
