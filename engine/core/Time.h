// Time as the game sees it. The frame loop advances it; tests drive it with fixed steps.
// Game time (Time, DeltaTime) runs at TimeScale; real time ignores the scale. Physics steps
// at the fixed 0.02 s.
#pragma once

namespace Engine {

class Time {
public:
    static constexpr float FixedDeltaTime = 0.02f;

    static float DeltaTime();          // this frame's game time
    static float UnscaledDeltaTime();  // this frame's real time
    static double TimeSinceStart();    // game time since start
    static double TimeSinceLevelLoad();
    static double RealTime();  // real time since start
    static long FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    // During FixedUpdate, DeltaTime reads the fixed step.
    static bool InFixedStep();

    // Frame loop only.
    static void BeginFrame(double realDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void OnLevelLoaded();
    static void Reset();
    static constexpr double MaximumDeltaTime = 1.0 / 3.0;  // a long stall is not replayed
};

}  // namespace Engine
