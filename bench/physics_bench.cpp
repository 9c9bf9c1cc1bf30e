// Physics step of the arena: two 48-part rigs welded as the game welds a car (two fixed joints
// per neighbour pair), each with four motorised wheels and two motorised hinged arms, driving
// into each other on flat ground between two walls.
#include <benchmark/benchmark.h>

#include "../tests/support/PhysicsRig.h"

namespace {

using namespace Engine;

// Builds a fresh arena and lets it run until the rigs are on their wheels and moving.
void FreshArena(int settleSteps) {
    Log::SetConsoleEnabled(false);
    Runtime::Get().Reset();
    TestSupport::MakeArena();
    for (int i = 0; i < settleSteps; ++i) PhysicsSystem::Instance().Simulate(Time::FixedDeltaTime);
}

void Report(benchmark::State& state, double solverMs, long steps) {
    PhysicsStats s = PhysicsSystem::Instance().Stats();
    state.counters["bodies"] = s.bodies;
    state.counters["joints"] = s.joints;
    state.counters["contacts"] = s.contacts;
    state.counters["box2d_ms"] = steps ? solverMs / double(steps) : 0;
}

// Runs step() once per iteration on the arena, rebuilding it (untimed) every 400 steps so that
// the measure covers driving, the crash and the pushing match after it.
template <class Step>
void RunArena(benchmark::State& state, Step step) {
    constexpr int Phase = 400;
    FreshArena(50);
    int sinceFresh = 0;
    for (auto _ : state) {
        if (sinceFresh == Phase) {
            state.PauseTiming();
            FreshArena(50);
            sinceFresh = 0;
            state.ResumeTiming();
        }
        step();
        ++sinceFresh;
    }
}

// One PhysicsSystem step: pre-step syncing, the Box2D step, writing poses back into the
// transforms, break checks and callback delivery.
void BM_PhysicsStepTwoRigs(benchmark::State& state) {
    double solverMs = 0;
    long steps = 0;
    RunArena(state, [&] {
        PhysicsSystem::Instance().Simulate(Time::FixedDeltaTime);
        solverMs += PhysicsSystem::Instance().Stats().stepMilliseconds;
        ++steps;
    });
    Report(state, solverMs, steps);
    Runtime::Get().Reset();
}
BENCHMARK(BM_PhysicsStepTwoRigs)->Unit(benchmark::kMicrosecond);

// A whole frame of the engine loop that holds exactly one physics step (0.02 s), with every
// component of both rigs in the loop's passes.
void BM_FrameWithOnePhysicsStep(benchmark::State& state) {
    RunArena(state, [] { Runtime::Get().Frame(Time::FixedDeltaTime); });
    Report(state, 0, 0);
    Runtime::Get().Reset();
}
BENCHMARK(BM_FrameWithOnePhysicsStep)->Unit(benchmark::kMicrosecond);

// Assembling and activating both rigs (430 components), as a combat start does.
void BM_BuildTwoRigs(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        Runtime::Get().Reset();
        state.ResumeTiming();
        TestSupport::MakeArena();
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_BuildTwoRigs)->Unit(benchmark::kMicrosecond);

}  // namespace
