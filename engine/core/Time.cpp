/*
 * Keeps the game's clocks in one file-local state that BeginFrame advances and the getters read,
 * with a flag between BeginFixedStep and EndFixedStep that switches DeltaTime to the fixed step.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {
namespace {
struct State {
    double time = 0, realTime = 0, levelLoadTime = 0;
    float delta = 0, unscaledDelta = 0, scale = 1;
    long frames = 0;
    bool fixed = false;
};
State s;
}  // namespace

float Time::DeltaTime() { return s.fixed ? FixedDeltaTime : s.delta; }
float Time::UnscaledDeltaTime() { return s.unscaledDelta; }
double Time::TimeSinceStart() { return s.time; }
double Time::TimeSinceLevelLoad() { return s.time - s.levelLoadTime; }
double Time::RealTime() { return s.realTime; }
long Time::FrameCount() { return s.frames; }
float Time::TimeScale() { return s.scale; }
void Time::SetTimeScale(float scale) { s.scale = std::max(0.f, scale); }
bool Time::InFixedStep() { return s.fixed; }

void Time::BeginFrame(double realDelta) {
    // A stall of 2 s counts as 1/3 s on both clocks and a negative delta as 0; at scale 0.5 that
    // stall adds about 0.167 s of game time.
    realDelta = std::clamp(realDelta, 0.0, MaximumDeltaTime);
    s.unscaledDelta = static_cast<float>(realDelta);
    s.delta = static_cast<float>(realDelta * s.scale);
    s.time += s.delta;
    s.realTime += realDelta;
    ++s.frames;
}
void Time::BeginFixedStep() { s.fixed = true; }
void Time::EndFixedStep() { s.fixed = false; }
void Time::OnLevelLoaded() { s.levelLoadTime = s.time; }
void Time::Reset() { s = State{}; }

}  // namespace Engine
