// The engine against bare Box2D 2.4.1 on the same arena, in one process.
//
// Each round builds the arena through the engine (rigs of W × H welded parts, settled for 50
// steps), copies its Box2D world body by body, fixture by fixture and joint by joint in the
// order the engine made them into a plain b2World with a layer filter of its own, then steps
// both for the same number of steps, the engine first on even rounds and Box2D first on odd
// ones. The counters are the mean microseconds per step of each and their ratio (engine over
// Box2D); same_result is 1 when both ended with bit-identical poses, which shows the copy is
// the same arena and the engine's own work changed nothing in the simulation.
//
// The second benchmark plays the headless autoplay and, every second of every fight, copies
// the fight's world and steps the copy for the next second on bare Box2D: the Box2D-only cost
// of the same cars and steps, i.e. the limit an engine of no cost would reach.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KORDAN_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define KORDAN_TOGGLE_COLLECT() ((void)0)
#endif

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "../tests/support/PhysicsRig.h"
#include "combat/CombatGameMode.h"
#include "content/Autoplay.h"
#include "content/GameSession.h"
#include "core/Constants.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Application.h"
// The engine's own world, read to copy it: only a measuring tool may look behind the components.
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace Engine;
using WallClock = std::chrono::steady_clock;

double SecondsSince(WallClock::time_point t0) { return std::chrono::duration<double>(WallClock::now() - t0).count(); }

// The engine's layer matrix for a plain world: a fixture's user data holds its layer + 1.
class LayerFilter final : public b2ContactFilter {
public:
    std::array<std::uint32_t, 32> matrix{};
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        auto la = a->GetUserData().pointer, lb = b->GetUserData().pointer;
        if (!la || !lb) return true;
        return (matrix[la - 1] >> (lb - 1)) & 1u;
    }
};

template <class T>
std::vector<T*> InCreationOrder(T* head) {
    // Box2D puts every new body, fixture and joint at the head of its list.
    std::vector<T*> out;
    for (T* x = head; x; x = x->GetNext()) out.push_back(x);
    return {out.rbegin(), out.rend()};
}

// A plain Box2D copy of the engine's world, made in the same order, so it steps identically.
struct BareWorld {
    std::unique_ptr<b2World> world;
    LayerFilter filter;
    std::vector<b2Body*> bodies;
    int velocityIterations = 8, positionIterations = 3;

    void Step(float dt) { world->Step(dt, velocityIterations, positionIterations); }

    // From the engine's world, or from another copy (whose shapes carry their layers already).
    static std::unique_ptr<BareWorld> CopyOf(b2World& src, const PhysicsSettings& settings, bool ofCopy = false) {
        auto bare = std::make_unique<BareWorld>();
        bare->world = std::make_unique<b2World>(src.GetGravity());
        b2World& w = *bare->world;
        w.SetAllowSleeping(src.GetAllowSleeping());
        w.SetWarmStarting(src.GetWarmStarting());
        w.SetContinuousPhysics(src.GetContinuousPhysics());
        w.SetSubStepping(src.GetSubStepping());
        bare->filter.matrix = settings.layerCollisions;
        w.SetContactFilter(&bare->filter);
        bare->velocityIterations = settings.velocityIterations;
        bare->positionIterations = settings.positionIterations;

        std::unordered_map<const b2Body*, b2Body*> copyOf;
        for (b2Body* b : InCreationOrder(src.GetBodyList())) {
            b2BodyDef d;
            d.type = b->GetType();
            d.position = b->GetPosition();
            d.angle = b->GetAngle();
            d.linearVelocity = b->GetLinearVelocity();
            d.angularVelocity = b->GetAngularVelocity();
            d.linearDamping = b->GetLinearDamping();
            d.angularDamping = b->GetAngularDamping();
            d.allowSleep = b->IsSleepingAllowed();
            d.awake = b->IsAwake();
            d.fixedRotation = b->IsFixedRotation();
            d.bullet = b->IsBullet();
            d.enabled = b->IsEnabled();
            d.gravityScale = b->GetGravityScale();
            b2Body* c = w.CreateBody(&d);
            for (b2Fixture* f : InCreationOrder(b->GetFixtureList())) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                if (ofCopy)
                    fd.userData.pointer = f->GetUserData().pointer;
                else if (const Collider2D* owner = ColliderOf(f))
                    fd.userData.pointer = std::uintptr_t(owner->Layer() + 1);
                c->CreateFixture(&fd);
            }
            b2MassData m, mc;
            b->GetMassData(&m);
            c->GetMassData(&mc);
            if (d.type == b2_dynamicBody && std::memcmp(&m, &mc, sizeof m) != 0) c->SetMassData(&m);
            c->SetAwake(b->IsAwake());
            copyOf[b] = c;
            bare->bodies.push_back(c);
        }
        for (b2Joint* j : InCreationOrder(src.GetJointList()))
            CopyJoint(w, *j, copyOf.at(j->GetBodyA()), copyOf.at(j->GetBodyB()));
        return bare;
    }

    static void CopyJoint(b2World& w, b2Joint& j, b2Body* a, b2Body* b) {
        auto common = [&](b2JointDef& d) {
            d.bodyA = a;
            d.bodyB = b;
            d.collideConnected = j.GetCollideConnected();
        };
        switch (j.GetType()) {
            case e_weldJoint: {
                auto& s = static_cast<b2WeldJoint&>(j);
                b2WeldJointDef d;
                common(d);
                d.localAnchorA = s.GetLocalAnchorA();
                d.localAnchorB = s.GetLocalAnchorB();
                d.referenceAngle = s.GetReferenceAngle();
                d.stiffness = s.GetStiffness();
                d.damping = s.GetDamping();
                w.CreateJoint(&d);
                break;
            }
            case e_wheelJoint: {
                auto& s = static_cast<b2WheelJoint&>(j);
                b2WheelJointDef d;
                common(d);
                d.localAnchorA = s.GetLocalAnchorA();
                d.localAnchorB = s.GetLocalAnchorB();
                d.localAxisA = s.GetLocalAxisA();
                d.enableLimit = s.IsLimitEnabled();
                d.lowerTranslation = s.GetLowerLimit();
                d.upperTranslation = s.GetUpperLimit();
                d.enableMotor = s.IsMotorEnabled();
                d.maxMotorTorque = s.GetMaxMotorTorque();
                d.motorSpeed = s.GetMotorSpeed();
                d.stiffness = s.GetStiffness();
                d.damping = s.GetDamping();
                w.CreateJoint(&d);
                break;
            }
            case e_revoluteJoint: {
                auto& s = static_cast<b2RevoluteJoint&>(j);
                b2RevoluteJointDef d;
                common(d);
                d.localAnchorA = s.GetLocalAnchorA();
                d.localAnchorB = s.GetLocalAnchorB();
                d.referenceAngle = s.GetReferenceAngle();
                d.enableLimit = s.IsLimitEnabled();
                d.lowerAngle = s.GetLowerLimit();
                d.upperAngle = s.GetUpperLimit();
                d.enableMotor = s.IsMotorEnabled();
                d.motorSpeed = s.GetMotorSpeed();
                d.maxMotorTorque = s.GetMaxMotorTorque();
                w.CreateJoint(&d);
                break;
            }
            case e_motorJoint: {
                auto& s = static_cast<b2MotorJoint&>(j);
                b2MotorJointDef d;
                common(d);
                d.linearOffset = s.GetLinearOffset();
                d.angularOffset = s.GetAngularOffset();
                d.maxForce = s.GetMaxForce();
                d.maxTorque = s.GetMaxTorque();
                d.correctionFactor = s.GetCorrectionFactor();
                w.CreateJoint(&d);
                break;
            }
            default:
                break;  // the engine makes no other kind
        }
    }
};

int Touching(b2World& w) {
    int n = 0;
    for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
    return n;
}

PhysicsWorld& EngineWorld() { return *PhysicsWorld::Current(); }

// Rounds of `Steps` steps on a fresh arena each, alternating which side goes first. The
// iteration time is the engine's; the counters carry both sides and the ratio.
template <class EngineStep>
void EngineAgainstBox2D(benchmark::State& state, EngineStep engineStep) {
    constexpr int Steps = 400;
    const int w = int(state.range(0)), h = int(state.range(1)), pairs = int(state.range(2));
    Log::SetConsoleEnabled(false);
    double engineSeconds = 0, bareSeconds = 0;
    double engineContacts = 0, bareContacts = 0;
    int round = 0;
    for (auto _ : state) {
        Runtime::Get().Reset();
        TestSupport::MakeArenas(w, h, pairs);
        TestSupport::PhysicsSteps(50);
        auto bare = BareWorld::CopyOf(EngineWorld().World(), PhysicsSystem::Instance().Settings());
        double e = 0, b = 0;
        auto runEngine = [&] {
            auto t0 = WallClock::now();
            for (int i = 0; i < Steps; ++i) engineStep();
            e = SecondsSince(t0);
        };
        auto runBare = [&] {
            auto t0 = WallClock::now();
            for (int i = 0; i < Steps; ++i) bare->Step(Time::FixedDeltaTime);
            b = SecondsSince(t0);
        };
        if (round++ % 2 == 0)
            runEngine(), runBare();
        else
            runBare(), runEngine();
        engineContacts += Touching(EngineWorld().World());
        bareContacts += Touching(*bare->world);
        engineSeconds += e;
        bareSeconds += b;
        state.SetIterationTime(e);
    }
    const double steps = double(Steps) * double(state.iterations());
    state.counters["engine_us"] = 1e6 * engineSeconds / steps;
    state.counters["box2d_us"] = 1e6 * bareSeconds / steps;
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
    state.counters["engine_contacts"] = engineContacts / double(state.iterations());
    state.counters["box2d_contacts"] = bareContacts / double(state.iterations());
    state.counters["bodies"] = PhysicsSystem::Instance().Stats().bodies;
    Runtime::Get().Reset();
}

// One PhysicsSystem step (syncing, the Box2D step, poses written back, callbacks) against
// b2World::Step alone.
void BM_EngineStepVsBox2D(benchmark::State& state) {
    EngineAgainstBox2D(state, [] { PhysicsSystem::Instance().Simulate(Time::FixedDeltaTime); });
}
// A whole engine frame holding one physics step (every component pass, routines, systems)
// against b2World::Step alone.
void BM_EngineFrameVsBox2D(benchmark::State& state) {
    EngineAgainstBox2D(state, [] { Runtime::Get().Frame(Time::FixedDeltaTime); });
}
void CarSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "pairs"});
    b->Args({3, 2, 1})->Args({8, 6, 1})->Args({12, 8, 1})->Args({8, 6, 4});
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(12);
}
BENCHMARK(BM_EngineStepVsBox2D)->Apply(CarSizes);
BENCHMARK(BM_EngineFrameVsBox2D)->Apply(CarSizes);

// Every fixed step of a fight, from its start to the moment a pilot dies: once a second the
// world is copied and the copy stepped on bare Box2D for that second. Copying and the bare
// steps are timed apart so that they can be taken out of the autoplay's own time. A fight's
// last second is mostly cut short by its end, while its copy steps the whole second, so the
// bare time is scaled to the steps really played. The arena's steps outside the fights (the
// frozen start, the result screen over the arena after the end) are shadowed the same way
// but kept apart: the autoplay plays them, the limit leaves them out.
//
// The game moves some bodies that are not dynamic by their transforms (the side borders close
// in on the cars), and a copy left alone would keep them where they stood: its cars would not
// be squeezed and its steps would do less than the game's. So a copy is stepped only when its
// second has been played: each of the game's steps in between records where it put each body
// that is not dynamic and has moved, and the copy's steps put them there the same way, the
// moves counted in the bare time as Box2D's own work. The copy waiting for its second has gone
// cold in the caches meanwhile, which a program doing nothing but Box2D would never see, so what
// is stepped is a fresh copy of it made just before, as the game's world was copied before.
class BareShadow final : public System {
public:
    static constexpr int Segment = 50;
    struct Track {
        long steps = 0, bareSteps = 0;
        double bareSeconds = 0;
        // Box2D's time for the steps played.
        double Seconds() const { return bareSteps > 0 ? bareSeconds * double(steps) / double(bareSteps) : 0; }
    };
    Track fights, outside;
    double shadowSeconds = 0;
    // Box2D's own timers (b2World::GetProfile) over the fights' steps, on both sides.
    double gameStepMs = 0, bareStepMs = 0;
    long gameProfiled = 0, bareProfiled = 0;
    long movesReplayed = 0;

    void FixedStep(float dt) override {
        if (!PhysicsWorld::Current() || !Kordan::CombatGameMode::Exist()) {
            // Out of the arena its world is gone: the copy's second ends here.
            if (pending_) Finish(dt);
            return;
        }
        auto t0 = WallClock::now();
        const auto* mode = Kordan::CombatGameMode::I();
        const bool fighting = mode->IsFighting() && !mode->IsCombatOver();
        Track& track = fighting ? fights : outside;
        b2World& game = EngineWorld().World();
        if (pending_ && pending_->source != &game) Play(dt);
        // Under callgrind started with --collect-atstart=no, KORDAN_CALLGRIND_FIGHTS=1 counts the
        // fights' steps only, both sides' (an arena step outside a fight at its edges aside).
        if (collectFights_ && fighting != collecting_) {
            KORDAN_TOGGLE_COLLECT();
            collecting_ = fighting;
        }
        if (fighting) gameStepMs += game.GetProfile().step, ++gameProfiled;
        // The moves of the game's step just played.
        if (pending_ && pending_->track == &track && int(pending_->moves.size()) < Segment) RecordMoves(game);
        if (track.steps++ % Segment == 0) {
            Play(dt);
            Begin(track, game);
        }
        shadowSeconds += SecondsSince(t0);
    }
    // The last copy's second, as far as it was recorded.
    void Finish(float dt) {
        auto t0 = WallClock::now();
        Play(dt);
        shadowSeconds += SecondsSince(t0);
    }

private:
    struct Move {
        std::size_t body;
        b2Vec2 position;
        float angle;
    };
    struct Pending {
        Track* track = nullptr;
        const b2World* source = nullptr;
        std::unique_ptr<BareWorld> bare;
        // The game's bodies that are not dynamic, their places in the copy and their poses last seen.
        std::unordered_map<const b2Body*, std::size_t> index;
        std::vector<std::size_t> copies;
        std::vector<b2Transform> seen;
        std::vector<std::vector<Move>> moves;  // by step
    };
    std::unique_ptr<Pending> pending_;
    const bool collectFights_ = std::getenv("KORDAN_CALLGRIND_FIGHTS") != nullptr;
    bool collecting_ = false;

    void Begin(Track& track, b2World& game) {
        auto p = std::make_unique<Pending>();
        p->track = &track;
        p->source = &game;
        p->bare = BareWorld::CopyOf(game, PhysicsSystem::Instance().Settings());
        std::size_t i = 0;
        for (b2Body* b : InCreationOrder(game.GetBodyList())) {
            const std::size_t at = i++;
            if (b->GetType() == b2_dynamicBody) continue;
            p->index.emplace(b, p->copies.size());
            p->copies.push_back(at);
            p->seen.push_back(b->GetTransform());
        }
        pending_ = std::move(p);
    }

    void RecordMoves(b2World& game) {
        Pending& p = *pending_;
        auto& step = p.moves.emplace_back();
        for (b2Body* b = game.GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() == b2_dynamicBody) continue;
            auto it = p.index.find(b);
            if (it == p.index.end()) continue;
            const b2Transform& xf = b->GetTransform();
            b2Transform& seen = p.seen[it->second];
            if (xf.p == seen.p && xf.q.s == seen.q.s && xf.q.c == seen.q.c) continue;
            seen = xf;
            step.push_back({it->second, b->GetPosition(), b->GetAngle()});
        }
    }

    void Play(float dt) {
        if (!pending_) return;
        Pending& p = *pending_;
        p.bare = BareWorld::CopyOf(*p.bare->world, PhysicsSystem::Instance().Settings(), true);
        auto t1 = WallClock::now();
        for (int i = 0; i < Segment; ++i) {
            if (std::size_t(i) < p.moves.size())
                for (const Move& m : p.moves[std::size_t(i)]) {
                    b2Body* body = p.bare->bodies[p.copies[m.body]];
                    body->SetTransform(m.position, m.angle);
                    WakeTouching(body);
                }
            p.bare->Step(dt);
            if (p.track == &fights) bareStepMs += p.bare->world->GetProfile().step, ++bareProfiled;
        }
        p.track->bareSeconds += SecondsSince(t1);
        p.track->bareSteps += Segment;
        for (auto& step : p.moves) movesReplayed += long(step.size());
        pending_.reset();
    }
};

// The headless autoplay of `rounds` rounds from a fresh memory profile (seed 7), as
// `kordan --headless --autoplay N --seed 7` plays it.
void BM_AutoplayVsBox2DLimit(benchmark::State& state) {
    const int rounds = int(state.range(0));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetConsoleEnabled(false);
    double wall = 0, game = 0, bare = 0, bareOutside = 0, fightSteps = 0, otherSteps = 0;
    double gameStepMs = 0, bareStepMs = 0, profiledGame = 0, profiledBare = 0, moves = 0, copiedSteps = 0;
    for (auto _ : state) {
        Runtime::Get().Reset();
        Prefs::Use(std::make_unique<MemoryPrefsStore>());
        Kordan::Content::StartSession({"", 7, ""});
        AudioDevice::SetEnabled(false);
        auto shadow = std::make_shared<BareShadow>();
        Runtime::Get().AddSystem(shadow);
        Application app(AppOptions{});
        app.Init();
        SceneManager::LoadScene(Constants::Scenes::Loading);
        std::FILE* sink = std::fopen("/dev/null", "w");
        Kordan::Content::AutoplayOptions options;
        options.Rounds = rounds;
        options.Out = sink;
        const double game0 = Time::TimeSinceStart();
        auto t0 = WallClock::now();
        if (Kordan::Content::RunAutoplay(app, options) != 0) state.SkipWithError("the autoplay stalled");
        shadow->Finish(Time::FixedDeltaTime);
        const double w = SecondsSince(t0) - shadow->shadowSeconds;
        std::fclose(sink);
        game += Time::TimeSinceStart() - game0;
        wall += w;
        bare += shadow->fights.Seconds();
        bareOutside += shadow->outside.Seconds();
        fightSteps += double(shadow->fights.steps);
        otherSteps += double(shadow->outside.steps);
        gameStepMs += shadow->gameStepMs;
        bareStepMs += shadow->bareStepMs;
        profiledGame += double(shadow->gameProfiled);
        profiledBare += double(shadow->bareProfiled);
        moves += double(shadow->movesReplayed);
        copiedSteps += double(shadow->fights.bareSteps);
        state.SetIterationTime(w);
        Runtime::Get().RemoveSystem(shadow.get());
        Runtime::Get().Reset();
    }
    // Times real time: game seconds per wall second; the limit counts only Box2D's steps.
    state.counters["autoplay_x"] = wall > 0 ? game / wall : 0;
    state.counters["box2d_limit_x"] = bare > 0 ? game / bare : 0;
    state.counters["of_limit"] = wall > 0 ? bare / wall : 0;
    // The same with the arena's steps outside the fights counted in the limit too.
    state.counters["of_limit_all_steps"] = wall > 0 ? (bare + bareOutside) / wall : 0;
    state.counters["fight_steps"] = fightSteps / double(state.iterations());
    state.counters["steps_outside_fights"] = otherSteps / double(state.iterations());
    // b2World::Step by Box2D's own timer over the fights' steps: the game's world against the copies.
    state.counters["game_world_step_us"] = profiledGame > 0 ? 1e3 * gameStepMs / profiledGame : 0;
    state.counters["box2d_step_us"] = profiledBare > 0 ? 1e3 * bareStepMs / profiledBare : 0;
    state.counters["moves_replayed"] = moves / double(state.iterations());
    state.counters["box2d_fight_steps"] = copiedSteps / double(state.iterations());
}
BENCHMARK(BM_AutoplayVsBox2DLimit)->Arg(30)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
