/*
 * Emits, moves and draws short-lived sprites. Update scales the frame's time and passes it to
 * Simulate, which ages and moves the living particles, drops the expired ones and then, while
 * playing, spawns new ones from timed bursts and a steady rate. Emit spawns directly, whether or
 * not the system is playing. Both routes end in Spawn, which draws its values from the system's
 * own generator, so that must be seeded first. Draw only reads the particle list.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Painter.h"

namespace Engine {
namespace {
// Built on first use and shared by systems without a sprite. Alpha is full out to radius 0.375 (1
// - 1/1.6), then falls evenly to 0 at the rim.
std::shared_ptr<Sprite> SoftDot() {
    static std::shared_ptr<Sprite> dot = [] {
        const int n = 32;
        std::vector<unsigned char> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                unsigned char* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<unsigned char>(std::lround(std::min(1.f, a * 1.6f) * 255));
            }
        return Sprite::FromPixels("ParticleDot", n, n, px, {}, SpriteImport{static_cast<float>(n)});
    }();
    return dot;
}
std::uint32_t g_streams = 0;
}  // namespace

// An empty or reversed range yields min and uses up no random number; the distribution needs min
// <= max.
float ParticleSystem::Pick(Range r) {
    if (r.max <= r.min) return r.min;
    return std::uniform_real_distribution<float>(r.min, r.max)(rng_);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}
void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Play() {
    if (!seeded_) {
        seeded_ = true;
        // The stream counter gives systems started under the same global seed different sequences.
        // Seeding happens once, so a replay continues the sequence.
        rng_.seed(static_cast<std::uint32_t>(Random::CurrentSeed() * 2654435761u) ^ (++g_streams * 40503u));
    }
    playing_ = true;
    time_ = 0;
    delayLeft_ = startDelay;
    emitCarry_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}
void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Spawn() {
    // At the cap the request is dropped, not queued.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    Vec2 dir = emitDirection.Normalized();
    if (dir.SqrLength() == 0) dir = {0, 1};
    Vec2 offset;
    if (shape == Shape::Circle) {
        float a = std::uniform_real_distribution<float>(0, 360)(rng_);
        dir = RotateDeg({1, 0}, a);
        // The square root spreads particles evenly over the disc: a quarter of them land within
        // half the radius.
        offset = dir * (radius * std::sqrt(std::uniform_real_distribution<float>(0, 1)(rng_)));
    } else if (shape == Shape::Cone) {
        dir = RotateDeg(dir, std::uniform_real_distribution<float>(-coneAngle, coneAngle)(rng_));
        Vec2 side{-emitDirection.y, emitDirection.x};
        offset = side.Normalized() * std::uniform_real_distribution<float>(-radius, radius)(rng_);
    }
    float speed = Pick(startSpeed);
    if (worldSpace && gameObject()) {
        Affine2D m = gameObject()->LocalToWorld();
        p.position = m.Apply(offset);
        // Normalizing after the transform keeps the object's scale out of the speed, though it
        // still stretches the offset.
        p.velocity = m.ApplyVector(dir).Normalized() * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    // The floor keeps Draw's division by lifetime valid.
    p.lifetime = std::max(0.01f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.spin = Pick(angularVelocity);
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    if (!seeded_) {
        seeded_ = true;
        rng_.seed(static_cast<std::uint32_t>(Random::CurrentSeed() * 2654435761u) ^ (++g_streams * 40503u));
    }
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is alive.
    Vec2 gravity{0, -9.81f * gravityModifier};
    // Clamped so that a long step stops a particle instead of reversing it: drag 2 over 0.1 s
    // keeps 0.8.
    float keep = drag > 0 ? std::max(0.f, 1.f - drag * dt) : 1.f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Checked after the ageing, so particles left by Stop(false) still live out their time.
    if (!playing_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Only the time past the delay emits: 0.05 left and a step of 0.2 give 0.15.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    float end = time_ + dt;
    // One round per cycle touched. With duration 1, time 0.9 and a step of 0.3, the first round
    // covers 0.1 and the second 0.2 of the next cycle.
    while (true) {
        float cycleEnd = std::min(end, duration);
        // Bursts must be sorted by time, as the cursor stops at the first one not yet due.
        for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleEnd; ++nextBurst_)
            for (int i = 0; i < bursts[nextBurst_].count; ++i) Spawn();
        // The fraction carries over between steps, so low rates still emit at short frames.
        emitCarry_ += (cycleEnd - time_) * rateOverTime;
        while (emitCarry_ >= 1.f) {
            Spawn();
            emitCarry_ -= 1.f;
        }
        time_ = cycleEnd;
        if (end < duration) break;
        if (!loop) {
            playing_ = false;
            break;
        }
        end -= duration;
        time_ = 0;
        nextBurst_ = 0;
        if (end <= 0) break;
    }
}

void ParticleSystem::Update() {
    float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Simulate(dt * simulationSpeed);
}

void ParticleSystem::Draw(Painter& painter, const Affine2D& worldToScreen) {
    if (particles_.empty()) return;
    const Sprite& pic = sprite ? *sprite : *SoftDot();
    // Local particles follow the object as it moves; world-space ones were already placed at
    // birth.
    Affine2D base = worldSpace ? worldToScreen : worldToScreen * gameObject()->LocalToWorld();
    const Material* mat = material_.Current();
    Color tint = mat ? mat->Tint().value_or(Color::White()) : Color::White();
    for (auto& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        float size = p.size * (1 + (endSizeMultiplier - 1) * t);
        Color c = Color::Lerp(startColor, endColor, t);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        Affine2D m = base * Affine2D::From({p.position, p.rotation, {1, 1}});
        // Centred on the origin, so rotation turns the picture about its middle.
        painter.DrawSprite(pic, m, {-size / 2, -size / 2, size, size}, c);
    }
}

}  // namespace Engine
