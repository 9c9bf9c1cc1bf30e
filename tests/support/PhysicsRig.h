// Scenes for physics tests and benchmarks: a ground, loose boxes, and a car-like rig of 48
// welded one-metre parts with motorised wheels and hinged arms, put together the way the game
// assembles a car (built inactive, every neighbour pair welded from both sides, then activated).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace TestSupport {

// n physics steps now, without the frame loop's other work.
inline void PhysicsSteps(int n) {
    for (int i = 0; i < n; ++i) Engine::PhysicsSystem::Instance().Simulate(Engine::Time::FixedDeltaTime);
}

// A static ground whose top is at y = top.
inline Engine::BoxCollider2D* MakeGround(float width = 400, float top = 0) {
    auto* g = Engine::GameObject::Create("Ground");
    g->SetLocalPosition({0, top - 0.5f});
    auto* box = g->AddComponent<Engine::BoxCollider2D>();
    box->SetSize({width, 1});
    return box;
}

inline Engine::Rigidbody2D* MakeBox(const std::string& name, Engine::Vec2 position, Engine::Vec2 size = {1, 1},
                                    Engine::RigidbodyType2D type = Engine::RigidbodyType2D::Dynamic,
                                    Engine::GameObject* parent = nullptr) {
    auto* g = Engine::GameObject::Create(name, parent);
    g->SetLocalPosition(position);
    auto* rb = g->AddComponent<Engine::Rigidbody2D>();
    rb->SetBodyType(type);
    g->AddComponent<Engine::BoxCollider2D>()->SetSize(size);
    return rb;
}

struct CarRig {
    Engine::GameObject* root = nullptr;
    std::vector<Engine::Rigidbody2D*> parts;   // the 48 grid cells, row by row from the bottom
    std::vector<Engine::Rigidbody2D*> bodies;  // every body: parts, wheels, arms
    std::vector<Engine::FixedJoint2D*> welds;
    std::vector<Engine::WheelJoint2D*> wheels;
    std::vector<Engine::HingeJoint2D*> hinges;
};

// A W × H grid of parts (8 × 6 unless told) with its lower-left cell at `position` (the root's
// origin). Wheels hang under bottom cells 0, W/4, W-1-W/4 and W-1 (0, 2, 5 and 7 on an 8-wide
// car), arms on top cells 1 and W-2. mirrored sets the root's scale to (-1, 1), as the enemy
// car. All objects sit on `layer`.
inline CarRig MakeCarRig(Engine::Vec2 position, bool mirrored, int layer, float wheelSpeed, float wheelTorque = 400,
                         int W = 8, int H = 6) {
    using namespace Engine;
    auto distinct = [](std::vector<int> xs) {
        std::vector<int> out;
        for (int x : xs)
            if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
        return out;
    };
    const std::vector<int> wheelCells = distinct({0, W / 4, W - 1 - W / 4, W - 1});
    const std::vector<int> armCells = distinct({std::min(1, W - 1), std::max(0, W - 2)});
    CarRig rig;
    rig.root = GameObject::Create(mirrored ? "EnemyRig" : "PlayerRig");
    rig.root->SetActive(false);
    rig.root->SetLocalPosition(position);
    if (mirrored) rig.root->SetLocalScale({-1, 1});
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            auto* rb = MakeBox("Part_" + std::to_string(x) + "_" + std::to_string(y), {float(x), float(y)}, {1, 1},
                               RigidbodyType2D::Dynamic, rig.root);
            rb->gameObject()->layer = layer;
            rb->SetMass(2);
            rig.parts.push_back(rb);
            rig.bodies.push_back(rb);
        }
    auto cell = [&](int x, int y) { return rig.parts[static_cast<std::size_t>(y * W + x)]; };
    auto weld = [&](Rigidbody2D* a, Rigidbody2D* b) {
        auto* j = a->gameObject()->AddComponent<FixedJoint2D>();
        j->SetDampingRatio(1);
        j->SetConnectedBody(b);
        rig.welds.push_back(j);
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (x + 1 < W) weld(cell(x, y), cell(x + 1, y)), weld(cell(x + 1, y), cell(x, y));
            if (y + 1 < H) weld(cell(x, y), cell(x, y + 1)), weld(cell(x, y + 1), cell(x, y));
        }
    for (int x : wheelCells) {
        Rigidbody2D* hub = cell(x, 0);
        auto* wheelObj = GameObject::Create("Wheel", hub->gameObject());
        wheelObj->layer = layer;
        wheelObj->SetLocalPosition({0, -0.6f});
        auto* wheel = wheelObj->AddComponent<Rigidbody2D>();
        wheelObj->AddComponent<CircleCollider2D>()->SetRadius(0.45f);
        wheelObj->GetComponent<CircleCollider2D>()->SetFriction(1.2f);
        auto* j = hub->gameObject()->AddComponent<WheelJoint2D>();
        j->SetAnchor({0, -0.6f});
        j->SetMotor({wheelSpeed, wheelTorque});
        // The spring works between the wheel and its hub alone, so carrying a whole car on four
        // wheels takes a stiff one.
        j->SetSuspension({0.7f, 15, 90});
        j->SetConnectedBody(wheel);
        rig.wheels.push_back(j);
        rig.bodies.push_back(wheel);
    }
    for (int x : armCells) {
        Rigidbody2D* base = cell(x, H - 1);
        auto* armObj = GameObject::Create("Arm", base->gameObject());
        armObj->layer = layer;
        armObj->SetLocalPosition({0, 0.6f});
        auto* arm = armObj->AddComponent<Rigidbody2D>();
        arm->SetMass(0.5f);
        auto* box = armObj->AddComponent<BoxCollider2D>();
        box->SetSize({0.2f, 1.2f});
        box->SetOffset({0, 0.5f});
        auto* j = base->gameObject()->AddComponent<HingeJoint2D>();
        j->SetAnchor({0, 0.5f});
        j->SetUseMotor(true);
        j->SetMotor({90, 200});
        j->SetUseLimits(true);
        j->SetLimits({-40, 40});
        j->SetConnectedBody(arm);
        rig.hinges.push_back(j);
        rig.bodies.push_back(arm);
    }
    rig.root->SetActive(true);
    return rig;
}

// Two rigs facing each other on flat ground between two walls, each on its own layer that does
// not touch itself (as a car's own parts should not rub on each other).
struct Arena {
    CarRig player, enemy;
};
inline Arena MakeArena(float wheelSpeed = 360) {
    using namespace Engine;
    MakeGround();
    for (float x : {-22.f, 30.f}) MakeBox("Wall", {x, 10}, {1, 20}, RigidbodyType2D::Static);
    Physics2D::IgnoreLayerCollision(8, 8);
    Physics2D::IgnoreLayerCollision(9, 9);
    Arena a;
    // A negative speed turns the wheels clockwise, which rolls to the right.
    a.player = MakeCarRig({-12, 1.1f}, false, 8, -wheelSpeed);
    a.enemy = MakeCarRig({20, 1.1f}, true, 9, wheelSpeed);
    return a;
}

// `pairs` arenas of W × H rigs side by side, 100 m apart on one long ground, each pair with its
// own two layers (8 and 9 for the first, then 10 and 11...).
inline std::vector<Arena> MakeArenas(int W, int H, int pairs, float wheelSpeed = 360) {
    using namespace Engine;
    MakeGround(100.f * float(pairs) + 300.f);
    std::vector<Arena> out;
    for (int p = 0; p < pairs; ++p) {
        const float dx = 100.f * (float(p) - float(pairs - 1) / 2.f);
        for (float x : {-22.f, 30.f}) MakeBox("Wall", {x + dx, 10}, {1, 20}, RigidbodyType2D::Static);
        const int layer = 8 + 2 * p;
        Physics2D::IgnoreLayerCollision(layer, layer);
        Physics2D::IgnoreLayerCollision(layer + 1, layer + 1);
        Arena a;
        a.player = MakeCarRig({-12 + dx, 1.1f}, false, layer, -wheelSpeed, 400, W, H);
        a.enemy = MakeCarRig({20 + dx, 1.1f}, true, layer + 1, wheelSpeed, 400, W, H);
        out.push_back(std::move(a));
    }
    return out;
}

// FNV-1a over the bits of every body's position and rotation, in the given order.
inline std::uint64_t PoseHash(const std::vector<Engine::Rigidbody2D*>& bodies) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        // memcpy, not std::bit_cast: the browser build's C++ library has none.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (auto* b : bodies) {
        Engine::Vec2 p = b->Position();
        mix(p.x);
        mix(p.y);
        mix(b->Rotation());
    }
    return h;
}

// Records every physics callback its object receives.
struct CallbackRecorder : Engine::Component {
    struct Entry {
        std::string what;
        Engine::Collider2D* other;
        Engine::Collision2D collision;
    };
    std::vector<Entry> entries;
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : entries) n += e.what == what;
        return n;
    }
    void OnCollisionEnter2D(const Engine::Collision2D& c) override {
        entries.push_back({"CollisionEnter", c.collider, c});
    }
    void OnCollisionStay2D(const Engine::Collision2D& c) override {
        entries.push_back({"CollisionStay", c.collider, c});
    }
    void OnCollisionExit2D(const Engine::Collision2D& c) override {
        entries.push_back({"CollisionExit", c.collider, c});
    }
    void OnTriggerEnter2D(Engine::Collider2D* o) override { entries.push_back({"TriggerEnter", o, {}}); }
    void OnTriggerStay2D(Engine::Collider2D* o) override { entries.push_back({"TriggerStay", o, {}}); }
    void OnTriggerExit2D(Engine::Collider2D* o) override { entries.push_back({"TriggerExit", o, {}}); }
};

}  // namespace TestSupport
