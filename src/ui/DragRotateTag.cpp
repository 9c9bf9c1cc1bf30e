/*
 * Turns a visual by dragging, and reports taps and fast spins. OnPointerDown decides whether the
 * press counts and records where it began. Update turns the pointer's travel into DeltaPos, holds
 * it at zero until the press has moved far enough, and passes its x part to TurnVisual, which
 * gathers a 3D turn and writes its flat look to the object.
 */
#include "ui/DragRotateTag.h"

#include <cmath>
#include <numbers>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"

namespace Plumora {
using Engine::Vec2;

Engine::Camera* DragRotateTag::Camera() const { return Cam ? Cam.Get() : Engine::Camera::Main(); }

Vec2 DragRotateTag::WorldPoint(Vec2 Screen) const {
    Engine::Camera* cam = Camera();
    return cam ? cam->ScreenToWorldPoint(Screen) : Screen;
}

Vec2 DragRotateTag::PointerScreen() const {
    if (auto* p = Engine::EventSystem::Pointer(PointerId)) return p->position;
    return Engine::Input::PointerPosition();
}

bool DragRotateTag::HitsVisual(Vec2 World) const {
    Engine::GameObject* v = HeroVisual.Get();
    if (!v || !v->ActiveInHierarchy()) return false;
    for (auto* c : v->GetComponentsInChildren<Engine::Collider2D>())
        if (c->OverlapPoint(World)) return true;
    for (auto* r : v->GetComponentsInChildren<Engine::SpriteRenderer>())
        if (r->sprite && r->WorldBounds().Contains(World)) return true;
    return false;
}

void DragRotateTag::OnPointerDown(Engine::PointerEventData& data) {
    PointerId = data.pointerId;
    Vec2 world = WorldPoint(data.position);
    // The ray goes from the main camera, whichever camera measures the drag.
    Engine::Camera* main = Engine::Camera::Main();
    Vec2 seen = main ? main->ScreenToWorldPoint(data.position) : world;
    if (bUseCanvasRaycater || HitsVisual(seen)) {
        bRaycastHit = true;
        bPointerDown = true;
    } else {
        bRaycastHit = false;
    }
    // Zero marks a press with no sample yet: Update's first frame only stores the point, so the
    // visual does not jump. Clearing DeltaPos stops any coasting.
    PrevMousePos = {};
    DeltaPos = {};
    ClickPos = world;
}

void DragRotateTag::OnPointerUp(Engine::PointerEventData&) {
    // bMoved still tells of this press here; Update clears it on a later frame.
    if (bPointerDown && !bMoved && OnPointerUpEvent) OnPointerUpEvent();
    bPointerDown = false;
}

void DragRotateTag::Update() {
    if (!bPointerDown) {
        bMoved = false;
        // Per frame: a last step of 10 degrees coasts on by 9, 8.1 and so on, nearly 90 in all.
        DeltaPos.x *= 0.9f;
    } else {
        Vec2 current = WorldPoint(PointerScreen());
        if (PrevMousePos.x == 0 && PrevMousePos.y == 0) {
            PrevMousePos = current;
        } else {
            // Dragging right turns negatively: from x = 1.7 to 2 at speed 10 gives -1 degree.
            DeltaPos = (PrevMousePos - current) * RotationSpeed / 3.f;
            PrevMousePos = current;
            if (!bMoved) {
                float d = (ClickPos - current).SqrLength();
                double now = Engine::Time::TimeSinceLevelLoad();
                // A drag that comes after the window only resets the sum. If quick drags cross the
                // threshold in their first measured frame at 50, 50 and 40 units, the sums are 0,
                // 2500 and 4100, and the third raises the event.
                if (now - LastRotationTime > FastRotationWindow) {
                    CummulativeDeltaPosX = 0;
                } else {
                    CummulativeDeltaPosX += d;
                    if (CummulativeDeltaPosX >= FastRotationThreshold) {
                        CummulativeDeltaPosX = 0;
                        EventOnFastRotation.Invoke();
                    }
                }
                // Once set, it holds until release, even if the pointer returns to its start.
                bMoved = d > ROTATE_THRESHOLD;
                if (bMoved)
                    LastRotationTime = now;
                else
                    DeltaPos = {};
            }
        }
    }
    // bRaycastHit outlives the release, which lets the coasting go on.
    if (bRaycastHit && std::abs(DeltaPos.x) > 1e-5f)
        TurnVisual(DeltaPos.x);
    else
        DeltaPos = {};
}

void DragRotateTag::SetHeroVisual(Engine::GameObject* Visual) {
    HeroVisual = Visual;
    // Makes the next turn take its base pose afresh, even for the same object.
    Posed.Reset();
}

void DragRotateTag::TurnVisual(float Degrees) {
    Engine::GameObject* v = HeroVisual.Get();
    if (!v) return;
    if (Posed.Get() != v) {
        Posed = v;
        BaseRotation = v->Local().rotation;
        BaseScale = v->Local().scale;
        float id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        std::copy(&id[0][0], &id[0][0] + 9, &Turn[0][0]);
        Turned = 0;
    }
    float len =
        std::sqrt(RotationAxis.x * RotationAxis.x + RotationAxis.y * RotationAxis.y + RotationAxis.z * RotationAxis.z);
    if (len < 1e-6f) return;
    float x = RotationAxis.x / len, y = RotationAxis.y / len, z = RotationAxis.z / len;
    float a = Degrees * Engine::Deg2Rad, c = std::cos(a), s = std::sin(a), t = 1 - c;
    // Rodrigues' rotation about (x, y, z), applied after the turn so far.
    const float r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                           {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                           {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    float m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = r[i][0] * Turn[0][j] + r[i][1] * Turn[1][j] + r[i][2] * Turn[2][j];
    std::copy(&m[0][0], &m[0][0] + 9, &Turn[0][0]);
    Turned += Degrees;

    // What the camera sees of the flat visual: the x-y block, as a rotation times a scale
    // (the shear of a slanted axis is dropped).
    float m00 = Turn[0][0], m01 = Turn[0][1], m10 = Turn[1][0], m11 = Turn[1][1];
    float sx = std::sqrt(m00 * m00 + m10 * m10);
    float angle, sy;
    if (sx > 1e-6f) {
        angle = std::atan2(m10, m00);
        sy = (m00 * m11 - m01 * m10) / sx;
    } else {  // edge-on across x: the second column carries the turn
        sx = 0;
        angle = std::atan2(-m01, m11);
        sy = std::sqrt(m01 * m01 + m11 * m11);
    }
    // At 120 degrees about the up axis, m00 = -0.5 and m11 = 1 give sx = 0.5, angle 180 and sy =
    // -1; this step makes the scale (-0.5, 1) and the angle 360, which the remainder brings to 0.
    if (sy < 0) {  // the same pose, told as a mirror across x: a card turned about its up axis
        sx = -sx;
        sy = -sy;
        angle += std::numbers::pi_v<float>;
    }
    angle = std::remainder(angle, 2 * std::numbers::pi_v<float>);
    // Built from the base pose each time, so the dropped shear does not pile up.
    v->SetLocalRotation(BaseRotation + angle * Engine::Rad2Deg);
    v->SetLocalScale({BaseScale.x * sx, BaseScale.y * sy});
}

}  // namespace Plumora
