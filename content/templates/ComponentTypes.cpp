/*
 * Teaches the template builder which component names a template may use and how each JSON field
 * reaches the component. Each registration ties a name to a C++ type and lists its fields: plain
 * members, setter calls, enum names, or custom callbacks for nested JSON. Values pass through
 * FieldReader, with readers for sprites and curves defined here, and problems are reported through
 * the shared TemplateContext. Fields of a common base class are added by small lambdas, so the
 * types built on that base accept the same keys. RegisterComponentTypes runs the four groups.
 */
#include "content/templates/ComponentTypes.h"

#include <fmt/format.h>

#include "content/templates/TemplateBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/PoolObject.h"
#include "vehicle/Vehicle.h"

namespace Kordan::Content {
using Engine::Json;
using Engine::Vec2;

// Pictures: "file" (a file under the asset root, 128 pixels a unit, centred pivot) or
// {"File": file, "Pivot": [x, y], "PixelsPerUnit": n}. Each distinct import is one address,
// so the picture is read once and shared by every copy.
template <>
struct FieldReader<std::shared_ptr<Engine::Sprite>> {
    // A JSON null is a valid value meaning no picture and raises no failure; any other unexpected
    // shape is reported and also yields null.
    static std::shared_ptr<Engine::Sprite> Read(const Json& v, TemplateContext& ctx) {
        if (v.is_null()) return nullptr;
        Engine::SpriteImport import;
        import.pixelsPerUnit = 128;
        std::string file;
        if (v.is_string()) {
            file = v.get<std::string>();
        } else if (v.is_object() && v.contains("File") && v["File"].is_string()) {
            file = v["File"].get<std::string>();
            // Pivot and PixelsPerUnit are optional, and a missing one keeps the value already in
            // the import settings.
            if (auto it = v.find("Pivot"); it != v.end()) import.pivot = FieldReader<Vec2>::Read(*it, ctx);
            if (auto it = v.find("PixelsPerUnit"); it != v.end())
                import.pixelsPerUnit = FieldReader<float>::Read(*it, ctx);
        } else {
            ctx.Fail("expected a picture file or {\"File\": ...}");
            return nullptr;
        }
        // Leaves before an address is made, so a pivot or scale that failed to read never becomes
        // a mapped picture.
        if (ctx.Failed()) return nullptr;
        // The import settings are part of the address, so one file used at 64 and at 128 pixels a
        // unit gives two addresses and two sprites, while two identical uses meet at the same one.
        std::string address = fmt::format("{}|{}|{},{}", file, import.pixelsPerUnit, import.pivot.x, import.pivot.y);
        auto known = Engine::Sprites::Resolve(address);
        // Maps the address only when it does not lead to this file yet; later reads of the same
        // picture skip straight to Load.
        if (known.file != file) Engine::Sprites::Map(address, file, import);
        return Engine::Sprites::Load(address);
    }
};

template <>
struct FieldReader<Engine::AnimationCurve> {
    // [[time, value], ...]: straight lines through the points.
    static Engine::AnimationCurve Read(const Json& v, TemplateContext& ctx) {
        // A point is read as a Vec2, with x as the time and y as the value. For [[0, 1], [0.5, 2]]
        // the curve passes 1.5 at time 0.25. Anything but an array is reported, and the curve is
        // then built from no points.
        std::vector<std::pair<float, float>> points;
        if (v.is_array())
            for (auto& p : v) {
                Vec2 tv = FieldReader<Vec2>::Read(p, ctx);
                points.emplace_back(tv.x, tv.y);
            }
        else
            ctx.Fail("expected a curve [[time, value], ...]");
        return Engine::AnimationCurve::Polyline(points);
    }
};

namespace {
// An absent key gives the fallback without a failure, which is what makes these settings optional.
// A key that is present goes through FieldReader, which deals with a value of the wrong kind.
template <class T>
float ReadFloat(const Json& o, const char* key, float fallback, TemplateContext& ctx) {
    auto it = o.find(key);
    return it == o.end() ? fallback : FieldReader<float>::Read(*it, ctx);
}

// Bodies, colliders, joints and constant forces. Setters are used throughout instead of member
// pointers, so a template value takes the same route as a change made from code.
void RegisterPhysics() {
    using namespace Engine;
    // BodyType and CollisionDetection are written as words in the template. The table turns the
    // word into the enum value and the lambda applies it, so a new enum value needs a new table
    // entry before templates can name it.
    TemplateBuilder::Register<Rigidbody2D>("Rigidbody2D")
        .Enum<RigidbodyType2D>("BodyType",
                               {{"Dynamic", RigidbodyType2D::Dynamic},
                                {"Kinematic", RigidbodyType2D::Kinematic},
                                {"Static", RigidbodyType2D::Static}},
                               [](Rigidbody2D& b, RigidbodyType2D t) { b.SetBodyType(t); })
        .Setter("Simulated", &Rigidbody2D::SetSimulated)
        .Setter("Mass", &Rigidbody2D::SetMass)
        .Setter("UseAutoMass", &Rigidbody2D::SetUseAutoMass)
        .Setter("GravityScale", &Rigidbody2D::SetGravityScale)
        .Setter("Drag", &Rigidbody2D::SetDrag)
        .Setter("AngularDrag", &Rigidbody2D::SetAngularDrag)
        .Setter("FreezeRotation", &Rigidbody2D::SetFreezeRotation)
        .Setter("SleepingAllowed", &Rigidbody2D::SetSleepingAllowed)
        .Enum<CollisionDetectionMode2D>(
            "CollisionDetection",
            {{"Discrete", CollisionDetectionMode2D::Discrete}, {"Continuous", CollisionDetectionMode2D::Continuous}},
            [](Rigidbody2D& b, CollisionDetectionMode2D m) { b.SetCollisionDetection(m); });

    // Adds the fields shared by collider types and returns the registration, so the caller can
    // chain the fields of the shape. The argument is generic because the registration's type
    // differs per component, and it is passed by value, so the pattern relies on copies of a
    // registration adding to the same component entry.
    auto collider = [](auto reg) {
        reg.Setter("IsTrigger", &Collider2D::SetTrigger)
            .Setter("Offset", &Collider2D::SetOffset)
            .Setter("Density", &Collider2D::SetDensity)
            .Setter("Friction", &Collider2D::SetFriction)
            .Setter("Bounciness", &Collider2D::SetBounciness);
        return reg;
    };
    collider(TemplateBuilder::Register<BoxCollider2D>("BoxCollider2D")).Setter("Size", &BoxCollider2D::SetSize);
    collider(TemplateBuilder::Register<CircleCollider2D>("CircleCollider2D"))
        .Setter("Radius", &CircleCollider2D::SetRadius);
    // Like the box and the circle, the polygon adds only its outline to the shared collider
    // fields.
    collider(TemplateBuilder::Register<PolygonCollider2D>("PolygonCollider2D"))
        .Setter("Points", &PolygonCollider2D::SetPoints);

    // Fields of the common joint base. RelativeJoint2D uses this directly, and the joints with
    // anchor points get it through the next lambda.
    auto joint = [](auto reg) {
        reg.Setter("ConnectedBody", &Joint2D::SetConnectedBody)
            .Setter("EnableCollision", &Joint2D::SetEnableCollision)
            .Setter("BreakForce", &Joint2D::SetBreakForce)
            .Setter("BreakTorque", &Joint2D::SetBreakTorque);
        return reg;
    };
    // Builds on joint and adds the anchor fields. It captures joint by copy, and it returns its
    // own reg while the fields were chained onto the one joint returned, which again depends on
    // both standing for the same entry.
    auto anchored = [joint](auto reg) {
        joint(reg)
            .Setter("Anchor", &AnchoredJoint2D::SetAnchor)
            .Setter("ConnectedAnchor", &AnchoredJoint2D::SetConnectedAnchor)
            .Setter("AutoConfigureConnectedAnchor", &AnchoredJoint2D::SetAutoConfigureConnectedAnchor);
        return reg;
    };
    // {"Speed": degrees per second, "MaxTorque": N·m}
    auto motor = [](const Json& v, TemplateContext& ctx, JointMotor2D m) {
        // A value of the wrong shape is reported and the motor passed in comes back unchanged, so
        // the caller can hand the result to SetMotor either way.
        if (!v.is_object()) {
            ctx.Fail("expected {\"Speed\": ..., \"MaxTorque\": ...}");
            return m;
        }
        // Missing keys keep the current setting: {"Speed": 300} changes the speed and leaves the
        // torque limit as it was.
        m.motorSpeed = ReadFloat<float>(v, "Speed", m.motorSpeed, ctx);
        m.maxMotorTorque = ReadFloat<float>(v, "MaxTorque", m.maxMotorTorque, ctx);
        return m;
    };
    anchored(TemplateBuilder::Register<FixedJoint2D>("FixedJoint2D"))
        .Setter("Frequency", &FixedJoint2D::SetFrequency)
        .Setter("DampingRatio", &FixedJoint2D::SetDampingRatio);
    // The Motor callback reads the joint's present motor first and passes it in as the starting
    // point, so a partial object changes only what it names. UseMotor is a separate field and is
    // not touched by the Motor callback.
    anchored(TemplateBuilder::Register<WheelJoint2D>("WheelJoint2D"))
        .Setter("UseMotor", &WheelJoint2D::SetUseMotor)
        .Custom("Motor",
                [motor](WheelJoint2D& j, const Json& v, TemplateContext& ctx) { j.SetMotor(motor(v, ctx, j.Motor())); })
        .Custom("Suspension", [](WheelJoint2D& j, const Json& v, TemplateContext& ctx) {
            if (!v.is_object()) {
                ctx.Fail("expected {\"DampingRatio\", \"Frequency\", \"Angle\"}");
                return;
            }
            // Works on a copy of the suspension and writes the whole back once. With {"Frequency":
            // 6} the damping ratio and the angle return with their old values.
            auto s = j.Suspension();
            s.dampingRatio = ReadFloat<float>(v, "DampingRatio", s.dampingRatio, ctx);
            s.frequency = ReadFloat<float>(v, "Frequency", s.frequency, ctx);
            s.angle = ReadFloat<float>(v, "Angle", s.angle, ctx);
            j.SetSuspension(s);
        });
    // Shares the motor reader with the wheel joint, so the JSON form of Motor is the same for
    // both.
    anchored(TemplateBuilder::Register<HingeJoint2D>("HingeJoint2D"))
        .Setter("UseMotor", &HingeJoint2D::SetUseMotor)
        .Custom("Motor",
                [motor](HingeJoint2D& j, const Json& v, TemplateContext& ctx) { j.SetMotor(motor(v, ctx, j.Motor())); })
        .Setter("UseLimits", &HingeJoint2D::SetUseLimits)
        .Custom("Limits", [](HingeJoint2D& j, const Json& v, TemplateContext& ctx) {
            // Limits are a pair, not an object: [-30, 45] passes -30 as the first limit and 45 as
            // the second. Both are replaced together, so one of them cannot be given alone.
            Vec2 l = FieldReader<Vec2>::Read(v, ctx);
            j.SetLimits({l.x, l.y});
        });
    // Registered with joint and not with anchored, so the anchor keys are not among its fields;
    // its placement is described by the linear and angular offsets instead.
    joint(TemplateBuilder::Register<RelativeJoint2D>("RelativeJoint2D"))
        .Setter("MaxForce", &RelativeJoint2D::SetMaxForce)
        .Setter("MaxTorque", &RelativeJoint2D::SetMaxTorque)
        .Setter("CorrectionScale", &RelativeJoint2D::SetCorrectionScale)
        .Setter("AutoConfigureOffset", &RelativeJoint2D::SetAutoConfigureOffset)
        .Setter("LinearOffset", &RelativeJoint2D::SetLinearOffset)
        .Setter("AngularOffset", &RelativeJoint2D::SetAngularOffset);
    TemplateBuilder::Register<ConstantForce2D>("ConstantForce2D")
        .Setter("Force", &ConstantForce2D::SetForce)
        .Setter("RelativeForce", &ConstantForce2D::SetRelativeForce)
        .Setter("Torque", &ConstantForce2D::SetTorque);
}

// Sprites, lines, particles and the animator. Here most values are written straight into public
// members, and setters or callbacks appear where a value needs conversion or has to go through the
// class.
void RegisterRendering() {
    using namespace Engine;
    // Sorting fields come from the Renderer base, so the three drawing types registered with this
    // lambda are layered with the same two keys.
    auto renderer = [](auto reg) {
        reg.Member("SortingLayer", &Renderer::sortingLayer).Member("SortingOrder", &Renderer::sortingOrder);
        return reg;
    };
    renderer(TemplateBuilder::Register<SpriteRenderer>("SpriteRenderer"))
        .Member("Sprite", &SpriteRenderer::sprite)
        .Member("Color", &SpriteRenderer::color)
        .Member("FlipX", &SpriteRenderer::flipX)
        .Member("FlipY", &SpriteRenderer::flipY);
    // Positions goes through SetPositions, unlike the widths and colours, which are plain members.
    renderer(TemplateBuilder::Register<LineRenderer>("LineRenderer"))
        .Member("UseWorldSpace", &LineRenderer::useWorldSpace)
        .Member("Loop", &LineRenderer::loop)
        .Member("StartWidth", &LineRenderer::startWidth)
        .Member("EndWidth", &LineRenderer::endWidth)
        .Member("StartColor", &LineRenderer::startColor)
        .Member("EndColor", &LineRenderer::endColor)
        .Setter("Positions", &LineRenderer::SetPositions);
    // Makes a callback for one range field from a pointer to that member, which saves writing the
    // same lambda five times. The pointer is captured by value because the callback is used after
    // range has returned. StartSpeed given as [2, 5] stores {2, 5}; both numbers are needed even
    // when they are equal.
    auto range = [](ParticleSystem::Range ParticleSystem::*m) {
        return [m](ParticleSystem& p, const Json& v, TemplateContext& ctx) {
            Vec2 r = FieldReader<Vec2>::Read(v, ctx);
            p.*m = {r.x, r.y};
        };
    };
    // Start values that vary between particles use range and take a pair, while the others take a
    // single value. Giving StartSize one number instead of a pair would therefore go to the pair
    // reader.
    renderer(TemplateBuilder::Register<ParticleSystem>("ParticleSystem"))
        .Member("Duration", &ParticleSystem::duration)
        .Member("Loop", &ParticleSystem::loop)
        .Member("PlayOnAwake", &ParticleSystem::playOnAwake)
        .Member("StartDelay", &ParticleSystem::startDelay)
        .Member("SimulationSpeed", &ParticleSystem::simulationSpeed)
        .Member("WorldSpace", &ParticleSystem::worldSpace)
        .Member("MaxParticles", &ParticleSystem::maxParticles)
        .Custom("StartLifetime", range(&ParticleSystem::startLifetime))
        .Custom("StartSpeed", range(&ParticleSystem::startSpeed))
        .Custom("StartSize", range(&ParticleSystem::startSize))
        .Custom("StartRotation", range(&ParticleSystem::startRotation))
        .Custom("AngularVelocity", range(&ParticleSystem::angularVelocity))
        .Member("StartColor", &ParticleSystem::startColor)
        .Member("EndColor", &ParticleSystem::endColor)
        .Member("EndSizeMultiplier", &ParticleSystem::endSizeMultiplier)
        .Member("GravityModifier", &ParticleSystem::gravityModifier)
        .Member("Drag", &ParticleSystem::drag)
        .Member("RateOverTime", &ParticleSystem::rateOverTime)
        .Custom("Bursts",
                [](ParticleSystem& p, const Json& v, TemplateContext& ctx) {
                    // [[time, count], ...]
                    p.bursts.clear();
                    // The list was emptied just before, so bursts from a template replace earlier
                    // ones instead of adding to them. The count arrives as a float and is cut to a
                    // whole number: [0.5, 12.9] emits 12 at half a second.
                    for (Vec2 b : FieldReader<std::vector<Vec2>>::Read(v, ctx))
                        p.bursts.push_back({b.x, static_cast<int>(b.y)});
                })
        .Enum<ParticleSystem::Shape>("Shape",
                                     {{"Point", ParticleSystem::Shape::Point},
                                      {"Circle", ParticleSystem::Shape::Circle},
                                      {"Cone", ParticleSystem::Shape::Cone}},
                                     [](ParticleSystem& p, ParticleSystem::Shape s) { p.shape = s; })
        .Member("EmitDirection", &ParticleSystem::emitDirection)
        .Member("ConeAngle", &ParticleSystem::coneAngle)
        .Member("Radius", &ParticleSystem::radius)
        .Member("Sprite", &ParticleSystem::sprite);

    // "States": [{"Name", "Length", "Loop", "Next", "Tracks": [...]}], "Default": name,
    // "Transitions": [{"Trigger", "To", "From"}]. A track: {"Kind": "Pictures", "Path",
    // "Keys": [[time, picture], ...]} or {"Kind": "UniformScale" | "Rotation" | "Alpha" |
    // "Active", "Path", "Curve": [[time, value], ...]}.
    TemplateBuilder::Register<Animator>("Animator")
        .Member("Speed", &Animator::speed)
        .Custom(
            "States",
            [](Animator& a, const Json& v, TemplateContext& ctx) {
                // Checked before anything is touched, so a value that is not a list leaves the
                // animator as it was.
                if (!v.is_array()) {
                    ctx.Fail("expected a list of states");
                    return;
                }
                // States are added one by one in list order. A structural error returns at once:
                // the states before it have been added, the one at fault and those after it have
                // not.
                for (auto& s : v) {
                    // The name is the one required key, since it identifies the state. The object
                    // test comes first because the lookups after it need an object.
                    if (!s.is_object() || !s.contains("Name") || !s["Name"].is_string()) {
                        ctx.Fail("a state needs a \"Name\"");
                        return;
                    }
                    std::string name = s["Name"].get<std::string>();
                    // Defaults for the optional keys: a length of 1, no looping and an empty Next.
                    float length = ReadFloat<float>(s, "Length", 1, ctx);
                    bool loop = s.contains("Loop") && FieldReader<bool>::Read(s["Loop"], ctx);
                    std::string next = s.contains("Next") ? FieldReader<std::string>::Read(s["Next"], ctx) : "";
                    // The clip starts without tracks. The loop below fills it through the shared
                    // pointer, and AddState receives it only once its tracks are complete.
                    auto clip = std::make_shared<AnimationClip>(name, length, loop);
                    // Tracks may be left out, which gives a state with a clip that animates
                    // nothing but still has a length.
                    if (auto tracks = s.find("Tracks"); tracks != s.end()) {
                        if (!tracks->is_array()) {
                            ctx.Fail("\"Tracks\" must be a list");
                            return;
                        }
                        for (auto& t : *tracks) {
                            // A missing Kind becomes an empty string and is caught further down:
                            // without a Curve by the check for one, with a Curve as an unknown
                            // kind. A missing Path is passed on to the clip as an empty string.
                            std::string kind = t.contains("Kind") ? FieldReader<std::string>::Read(t["Kind"], ctx) : "";
                            std::string path = t.contains("Path") ? FieldReader<std::string>::Read(t["Path"], ctx) : "";
                            // Picture tracks are handled first because they carry Keys and not a
                            // Curve; the continue at the end of this branch keeps them away from
                            // the Curve check.
                            if (kind == "Pictures") {
                                std::vector<std::pair<float, std::shared_ptr<Sprite>>> keys;
                                if (!t.contains("Keys") || !t["Keys"].is_array()) {
                                    ctx.Fail("a Pictures track needs \"Keys\"");
                                    return;
                                }
                                for (auto& k : t["Keys"]) {
                                    // The exact length is tested because the two elements are then
                                    // read by index. For instance, [0.2] or [0.2, "a.svg", 1] is
                                    // refused.
                                    if (!k.is_array() || k.size() != 2) {
                                        ctx.Fail("a picture key is [time, picture]");
                                        return;
                                    }
                                    // Pictures use the sprite reader above, so a key accepts the
                                    // same forms as a Sprite field, including null for no picture,
                                    // and frames that repeat a picture share one sprite.
                                    keys.emplace_back(FieldReader<float>::Read(k[0], ctx),
                                                      FieldReader<std::shared_ptr<Sprite>>::Read(k[1], ctx));
                                }
                                clip->Pictures(path, std::move(keys));
                                continue;
                            }
                            // Tested before the kind is looked at, so a misspelt kind without a
                            // Curve is reported as a missing Curve, and with one as an unknown
                            // kind.
                            if (!t.contains("Curve")) {
                                ctx.Fail("a track needs \"Curve\" or \"Keys\"");
                                return;
                            }
                            // The curve is read the same way for the four remaining kinds; the
                            // kind only decides which property of the object at the path it
                            // drives. A new kind needs a branch in this chain and a matching call
                            // on the clip.
                            auto curve = FieldReader<AnimationCurve>::Read(t["Curve"], ctx);
                            if (kind == "UniformScale")
                                clip->UniformScale(path, curve);
                            else if (kind == "Rotation")
                                clip->Rotation(path, curve);
                            else if (kind == "Alpha")
                                clip->Alpha(path, curve);
                            else if (kind == "Active")
                                clip->Active(path, curve);
                            else {
                                ctx.Fail("unknown track kind " + kind);
                                return;
                            }
                        }
                    }
                    // Comes after the track loop, so a state whose tracks had a structural error
                    // is never added. An empty next stands for a state that names no follower.
                    a.AddState(name, clip, next);
                }
            })
        .Custom("Default", [](Animator& a, const Json& v,
                              TemplateContext& ctx) { a.SetDefaultState(FieldReader<std::string>::Read(v, ctx)); })
        .Custom("Transitions", [](Animator& a, const Json& v, TemplateContext& ctx) {
            // Like States, the value must be a list, and an error in one entry ends the reading
            // with the earlier transitions already added.
            if (!v.is_array()) {
                ctx.Fail("expected a list of transitions");
                return;
            }
            for (auto& t : v) {
                if (!t.is_object()) {
                    ctx.Fail("a transition is {\"Trigger\", \"To\", \"From\"}");
                    return;
                }
                // All three names are optional to the reader, and a missing one is handed on as an
                // empty string.
                std::string trigger = t.contains("Trigger") ? FieldReader<std::string>::Read(t["Trigger"], ctx) : "";
                std::string to = t.contains("To") ? FieldReader<std::string>::Read(t["To"], ctx) : "";
                std::string from = t.contains("From") ? FieldReader<std::string>::Read(t["From"], ctx) : "";
                // Mind the argument order: the target comes before the source. All are strings, so
                // a swap would compile without complaint.
                a.AddTransition(trigger, to, from);
            }
        });
}

// Canvas, layout and widgets. The sorting keys are spelled out again for Canvas because the helper
// in RegisterRendering is local to that function.
void RegisterUI() {
    using namespace Engine;
    TemplateBuilder::Register<Canvas>("Canvas")
        .Enum<Canvas::RenderMode>("RenderMode",
                                  {{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
                                   {"WorldSpace", Canvas::RenderMode::WorldSpace}},
                                  [](Canvas& c, Canvas::RenderMode m) { c.renderMode = m; })
        .Member("SortingOrder", &Renderer::sortingOrder)
        .Member("SortingLayer", &Renderer::sortingLayer)
        .Member("OverrideSorting", &Canvas::overrideSorting);
    // Layout values go through setters, so the transform is told about a change and not merely
    // overwritten.
    TemplateBuilder::Register<RectTransform>("RectTransform")
        .Setter("AnchorMin", &RectTransform::SetAnchorMin)
        .Setter("AnchorMax", &RectTransform::SetAnchorMax)
        .Setter("Pivot", &RectTransform::SetPivot)
        .Setter("AnchoredPosition", &RectTransform::SetAnchoredPosition)
        .Setter("SizeDelta", &RectTransform::SetSizeDelta);
    // Colour and raycast target live in the Graphic base, shared by Image and Text.
    auto graphic = [](auto reg) {
        reg.Member("Color", &Graphic::color).Member("RaycastTarget", &Graphic::raycastTarget);
        return reg;
    };
    // The key for the drawing mode is "ImageType", not "Type". FillAmount uses a setter, while the
    // sprite and the mode are written directly.
    graphic(TemplateBuilder::Register<Image>("Image"))
        .Member("Sprite", &Image::sprite)
        .Enum<Image::Type>(
            "ImageType",
            {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}},
            [](Image& i, Image::Type t) { i.type = t; })
        .Setter("FillAmount", &Image::SetFillAmount);
    // "Text" is both the component name and the key of its string. Alignment takes one of nine
    // words, vertical part first, so "MiddleLeft" is known and "LeftMiddle" is not in the table.
    graphic(TemplateBuilder::Register<Text>("Text"))
        .Member("Text", &Text::text)
        .Member("FontSize", &Text::fontSize)
        .Enum<FontStyle>("FontStyle", {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}},
                         [](Text& t, FontStyle s) { t.fontStyle = s; })
        .Enum<TextAnchor>("Alignment",
                          {{"UpperLeft", TextAnchor::UpperLeft},
                           {"UpperCenter", TextAnchor::UpperCenter},
                           {"UpperRight", TextAnchor::UpperRight},
                           {"MiddleLeft", TextAnchor::MiddleLeft},
                           {"MiddleCenter", TextAnchor::MiddleCenter},
                           {"MiddleRight", TextAnchor::MiddleRight},
                           {"LowerLeft", TextAnchor::LowerLeft},
                           {"LowerCenter", TextAnchor::LowerCenter},
                           {"LowerRight", TextAnchor::LowerRight}},
                          [](Text& t, TextAnchor a) { t.alignment = a; })
        .Member("Wrap", &Text::wrap);
    // Interactable is a member of the Selectable base. Value is set with the variant that does not
    // notify, so filling in a slider from a template does not set off its change listeners.
    TemplateBuilder::Register<Slider>("Slider")
        .Member("FillRect", &Slider::fillRect)
        .Member("HandleRect", &Slider::handleRect)
        .Member("Interactable", &Selectable::interactable)
        .Member("MinValue", &Slider::minValue)
        .Member("MaxValue", &Slider::maxValue)
        .Setter("Value", &Slider::SetValueWithoutNotify);
}

// The game's own components. Keys match the C++ member names, so renaming a member and its key
// together also breaks the templates that use the old key.
void RegisterGame() {
    TemplateBuilder::Register<Plumora::PoolObject>("PoolObject").Member("Lifetime", &Plumora::PoolObject::Lifetime);

    TemplateBuilder::Register<Car>("Car").Member("MyShadow", &Car::MyShadow);
    TemplateBuilder::Register<CarShadow>("CarShadow")
        .Member("ShadowSprite", &CarShadow::ShadowSprite)
        .Member("YPos", &CarShadow::YPos);

    // The two fields common to spare parts. The lambda is applied to the part classes below,
    // including those with no fields of their own.
    auto part = [](auto reg) {
        reg.Member("SpawnMeOnDestroy", &SparePartBase::SpawnMeOnDestroy)
            .Member("RecoloringMe", &SparePartBase::RecoloringMe);
        return reg;
    };
    part(TemplateBuilder::Register<SparePartBase>("SparePartBase"));
    part(TemplateBuilder::Register<SparePartWheel>("SparePartWheel")).Member("WJoint", &SparePartWheel::WJoint);
    part(TemplateBuilder::Register<SparePartForce>("SparePartForce")).Member("CForce2D", &SparePartForce::CForce2D);
    // Adds no fields, yet needs its own entry: the name decides which class is created, and a
    // plain SparePartBase would not be an engine.
    part(TemplateBuilder::Register<SparePartEngine>("SparePartEngine"));
    part(TemplateBuilder::Register<SparePartCharacter>("SparePartCharacter"))
        .Member("MyAnimCTR", &SparePartCharacter::MyAnimCTR)
        .Member("SwitchAnimTimestepInSec", &SparePartCharacter::SwitchAnimTimestepInSec);
    // The spring's extra fields refer to the bodies it works with and to the line renderer used
    // with it, next to the shared part fields.
    part(TemplateBuilder::Register<SparePartMetalSpring>("SparePartMetalSpring"))
        .Member("LeftTopRightBottomRBs", &SparePartMetalSpring::LeftTopRightBottomRBs)
        .Member("MyLineRenderer", &SparePartMetalSpring::MyLineRenderer);
    part(TemplateBuilder::Register<SparePartWeapon>("SparePartWeapon"))
        .Member("DComp", &SparePartWeapon::DComp)
        .Member("WeaponRB", &SparePartWeapon::WeaponRB);
    // Lists only the shared pair and ToggleDamageComp. DComp and WeaponRB are listed for
    // SparePartWeapon alone, and a key wanted on both has to be registered on both.
    part(TemplateBuilder::Register<SparePartWeapon_Flamethrower>("SparePartWeapon_Flamethrower"))
        .Member("ToggleDamageComp", &SparePartWeapon_Flamethrower::ToggleDamageComp);
    part(TemplateBuilder::Register<SparePartRangeWeapon>("SparePartRangeWeapon"));

    TemplateBuilder::Register<UISparePartBase>("UISparePartBase")
        .Member("HPSlider", &UISparePartBase::HPSlider)
        .Member("HPLabel", &UISparePartBase::HPLabel);
    // FlashHitComp connects Health with the FlashHit component registered next, whose duration and
    // colour are set on that component and not here.
    TemplateBuilder::Register<Health>("Health")
        .Member("FlashHitComp", &Health::FlashHitComp)
        .Member("MaxHealth", &Health::MaxHealth);
    TemplateBuilder::Register<FlashHit>("FlashHit")
        .Member("FlashDuration", &FlashHit::FlashDuration)
        .Member("FlashColor", &FlashHit::FlashColor);
    // One type covers direct hits and explosions: the force and radius keys sit beside the
    // bExplosion flag, and setting them does not switch the flag on.
    TemplateBuilder::Register<Damage>("Damage")
        .Member("Amount", &Damage::Amount)
        .Member("bDestroyAfterImpact", &Damage::bDestroyAfterImpact)
        .Member("bExplosion", &Damage::bExplosion)
        .Member("ExplosionForce", &Damage::ExplosionForce)
        .Member("ExplosionRadius", &Damage::ExplosionRadius)
        .Member("TriggerStayDamagePeriod", &Damage::TriggerStayDamagePeriod)
        .Member("SpawnOnDestroy", &Damage::SpawnOnDestroy);

    // The tick interval belongs to the WithTickingCoroutine base, so both repeating components
    // below take it under one key.
    auto ticking = [](auto reg) {
        reg.Member("TickDeltaTimeInSec", &Plumora::WithTickingCoroutine::TickDeltaTimeInSec);
        return reg;
    };
    ticking(TemplateBuilder::Register<SpawnProjectiles>("SpawnProjectiles"))
        .Member("Muzzle", &SpawnProjectiles::Muzzle)
        .Member("ProjectileUID", &SpawnProjectiles::ProjectileUID)
        .Member("VFXGO", &SpawnProjectiles::VFXGO)
        .Member("InitialDelay", &SpawnProjectiles::InitialDelay)
        .Member("SpreadingAngle", &SpawnProjectiles::SpreadingAngle)
        .Member("Force", &SpawnProjectiles::Force);
    // InitialDelay is this class's own member, separate from the one in SpawnProjectiles, although
    // the key reads the same; only the tick interval is shared.
    ticking(TemplateBuilder::Register<ToggleDamage_Flamethrower>("ToggleDamage_Flamethrower"))
        .Member("ToggleMe", &ToggleDamage_Flamethrower::ToggleMe)
        .Member("InitialDelay", &ToggleDamage_Flamethrower::InitialDelay);

    // Holds only the motion settings. General joint keys such as MaxForce or ConnectedBody are
    // registered for RelativeJoint2D and are not repeated here.
    TemplateBuilder::Register<KordanRelativeJoint2D>("KordanRelativeJoint2D")
        .Member("bMove", &KordanRelativeJoint2D::bMove)
        .Member("Direction", &KordanRelativeJoint2D::Direction)
        .Member("bRotate", &KordanRelativeJoint2D::bRotate)
        .Member("Range", &KordanRelativeJoint2D::Range)
        .Member("Speed", &KordanRelativeJoint2D::Speed);
    // Takes its own motor speed and angle borders, apart from the Motor and Limits keys of
    // HingeJoint2D.
    TemplateBuilder::Register<KordanPendulum>("KordanPendulum")
        .Member("MotorSpeed", &KordanPendulum::MotorSpeed)
        .Member("LeftRightAngleBorders", &KordanPendulum::LeftRightAngleBorders);
    TemplateBuilder::Register<SawHingeJoint>("SawHingeJoint").Member("MyJoint", &SawHingeJoint::MyJoint);
    TemplateBuilder::Register<SpringBetweenVisual>("SpringBetweenVisual")
        .Member("LRenderer", &SpringBetweenVisual::LRenderer)
        .Member("P1", &SpringBetweenVisual::P1)
        .Member("P2", &SpringBetweenVisual::P2);
    TemplateBuilder::Register<Plumora::IgnoreCollisions2D>("IgnoreCollisions2D")
        .Member("IgnoreUs", &Plumora::IgnoreCollisions2D::IgnoreUs);
    TemplateBuilder::Register<SelfDeactivate>("SelfDeactivate").Member("Delay", &SelfDeactivate::Delay);
    TemplateBuilder::Register<AlignToVelocity>("AlignToVelocity")
        .Member("Body", &AlignToVelocity::Body)
        .Member("MinSpeed", &AlignToVelocity::MinSpeed);
}
}  // namespace

// The single entry point for these registrations. A component name has to be registered before a
// template using it is built, so this runs ahead of that. A new group function must be called from
// here, or its types stay unknown to templates.
void RegisterComponentTypes() {
    RegisterPhysics();
    RegisterRendering();
    RegisterUI();
    RegisterGame();
}

}  // namespace Kordan::Content
