// ParticleSystem: small effects (sparks, smoke, flames). Particles are emitted at a rate and
// in bursts from a point, a circle or a cone around emitDirection (local to the object),
// fly at their start speed under gravity and drag, and fade and grow from their start colour
// and size to their end ones over their lifetime. One cycle lasts `duration`; a looping
// system starts the next cycle at once. Simulation runs on game time times simulationSpeed
// (or on real time), whether or not frames are drawn, so effects end at the same moment in
// a window and headless. Each system draws from its own random stream, so effects never
// shift the game's random draws.
#pragma once
#include <memory>
#include <random>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

class ParticleSystem : public Renderer {
public:
    struct Range {
        float min = 0, max = 0;
    };
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 10;
    };
    enum class Shape { Point, Circle, Cone };

    // Main.
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    float startDelay = 0;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool worldSpace = true;  // particles stay where emitted when the object moves
    int maxParticles = 256;
    Range startLifetime{0.4f, 0.8f};
    Range startSpeed{1, 3};
    Range startSize{0.1f, 0.25f};
    Range startRotation{0, 0};    // degrees
    Range angularVelocity{0, 0};  // degrees per second
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float endSizeMultiplier = 1;
    float gravityModifier = 0;  // times 9.81 units/s^2 downwards
    float drag = 0;             // fraction of speed lost per second
    // Emission.
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    // Shape.
    Shape shape = Shape::Cone;
    Vec2 emitDirection{0, 1};  // local
    float coneAngle = 25;      // half angle, degrees
    float radius = 0;          // circle / cone base radius
    // Looks: a soft round dot when no sprite is set.
    std::shared_ptr<Sprite> sprite;

    const std::shared_ptr<Material>& SharedMaterial() const { return material_.Shared(); }
    void SetSharedMaterial(std::shared_ptr<Material> m) { material_.SetShared(std::move(m)); }
    Material& GetMaterial() { return material_.Own(); }

    void Play();
    // Stops emitting; live particles finish unless clear.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds from Play until the last particle of a non-looping system is gone.
    float TotalDuration() const { return startDelay + duration + startLifetime.max; }
    // Steps the simulation by dt seconds (also called each frame by Update).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(Painter& painter, const Affine2D& worldToScreen) override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 0.1f, rotation = 0, spin = 0;
    };
    float Pick(Range r);
    void Spawn();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;  // into the current cycle, after the delay
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    std::size_t nextBurst_ = 0;
    std::mt19937 rng_;
    bool seeded_ = false;
    MaterialSlot material_;
};

}  // namespace Engine
