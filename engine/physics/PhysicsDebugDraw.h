// The callback interface through which the physics debug view is drawn. Physics produces lines,
// polygons, circles and points in world metres; the renderer implements this interface and
// decides how metres become pixels. Physics never draws anything itself.
#pragma once
#include <span>

#include "engine/core/Math.h"

namespace Engine {

class PhysicsDebugDraw {
public:
    // What PhysicsSystem::DebugDraw draws; combine with |.
    enum Flags : unsigned {
        Shapes = 1u << 0,         // every collider shape, coloured by its body's state
        Joints = 1u << 1,         // joint anchors and axes
        Bounds = 1u << 2,         // bounding boxes of the shapes
        CentersOfMass = 1u << 3,  // each body's centre of mass and axes
        Contacts = 1u << 4,       // touching contact points and their normals
    };

    virtual ~PhysicsDebugDraw() = default;

    // A closed outline through the vertices, counter-clockwise.
    virtual void DrawPolygon(std::span<const Vec2> vertices, Color color) = 0;
    virtual void DrawCircle(Vec2 center, float radius, Color color) = 0;
    virtual void DrawSegment(Vec2 a, Vec2 b, Color color) = 0;

    // Filled shapes; by default drawn as outlines. axis is the body's unit X direction.
    virtual void DrawSolidPolygon(std::span<const Vec2> vertices, Color color) { DrawPolygon(vertices, color); }
    virtual void DrawSolidCircle(Vec2 center, float radius, Vec2 axis, Color color) {
        DrawCircle(center, radius, color);
        DrawSegment(center, center + axis * radius, color);
    }
    // sizePixels is a size on screen; by default a small circle of 0.05 m.
    virtual void DrawPoint(Vec2 p, float sizePixels, Color color) { DrawCircle(p, 0.05f, color); }
};

}  // namespace Engine
