// Tweens: values that move from where they are to where they are told over a duration.
//
// Rules of the model:
// - A tween starts counting when it is made, waits its delay, then takes its start value
//   (so a delayed tween starts from wherever the value is by then) and reaches its end value
//   after `duration` seconds, eased (OutQuad unless told otherwise). Zero duration jumps.
// - Time is game time (stands still at time scale 0) unless SetRealTime. Tweens advance once
//   per frame, after the components' LateUpdate; the frame that made a tween applies its
//   start, the frame `duration` later applies its end and calls OnComplete.
// - Every tween has a target (the object whose value it moves). A tween whose target is
//   destroyed stops quietly. Tween::Kill(target) stops every tween of that target, and the
//   sequences targeting it; with complete = true the tweens jump to their end and call
//   OnComplete. Transform tweens (moves, scales, turns, punches, paths, anchored moves)
//   target the game object; fades and colours target the graphic, renderer or group.
// - A Tween is a handle: it reads as inactive once the tween completed or was killed, and
//   calling it then does nothing. Keep it to kill or query one tween.
// - A Sequence runs tweens one after another (Append), together (Join, Insert) and calls
//   callbacks at points of its timeline; tweens put into a sequence are driven by it.
#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Object;
class GameObject;
class RectTransform;
class Graphic;
class Image;
class CanvasGroup;
class Slider;
class SpriteRenderer;
struct TweenCore;

enum class LoopType { Restart, Yoyo };
enum class PathType { Linear, CatmullRom };

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}

    // ------------------------------------------------------------ settings (chainable)
    Tween& SetEase(Ease ease);
    // An unknown name logs a warning and keeps the default.
    Tween& SetEase(std::string_view name);
    // Any curve of 0..1 time (an animation curve).
    Tween& SetEase(std::function<float(float)> curve);
    Tween& SetDelay(float seconds);
    Tween& SetRealTime(bool realTime = true);
    // loops < 0 repeats for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is added to the start value.
    Tween& SetRelative(bool relative = true);
    Tween& SetTarget(const Object* target);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // ------------------------------------------------------------ control
    bool IsActive() const;
    // Stops it; complete = jump to the end first and call OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    float Duration() const;
    // Seconds since it began (after its delay); 0 while waiting.
    float Elapsed() const;
    const std::shared_ptr<TweenCore> Core() const { return core_.lock(); }

    // ------------------------------------------------------------ generic
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                    const Object* target = nullptr);
    static Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration,
                    const Object* target = nullptr);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration,
                    const Object* target = nullptr);
    // A wait that calls back; target (optional) kills it with Kill(target).
    static Tween Delay(float seconds, std::function<void()> callback = nullptr, bool realTime = false,
                       const Object* target = nullptr);

    // ------------------------------------------------------------ transforms
    static Tween Move(GameObject* g, Vec2 worldEnd, float duration);
    static Tween MoveX(GameObject* g, float worldEnd, float duration);
    static Tween MoveY(GameObject* g, float worldEnd, float duration);
    static Tween LocalMove(GameObject* g, Vec2 end, float duration);
    static Tween LocalMoveX(GameObject* g, float end, float duration);
    static Tween LocalMoveY(GameObject* g, float end, float duration);
    static Tween AnchorPos(RectTransform* rt, Vec2 end, float duration);
    static Tween Scale(GameObject* g, Vec2 end, float duration);
    static Tween Scale(GameObject* g, float uniformEnd, float duration);
    static Tween Rotate(GameObject* g, float localDegrees, float duration);
    // Shakes about the current value and comes back to it: first out to value + punch, then
    // back and forth with shrinking swings (the backward swings times elasticity 0..1),
    // vibrato swings per second (at least two in all).
    static Tween PunchScale(GameObject* g, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchPosition(GameObject* g, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchRotation(GameObject* g, float degrees, float duration, int vibrato = 10, float elasticity = 1);
    // Along waypoints (world, or local to the parent) at even speed. The path starts where
    // the object is when the tween starts; a first waypoint at that spot is not doubled.
    // CatmullRom curves through every point, sampled `resolution` times per segment.
    static Tween Path(GameObject* g, std::vector<Vec2> waypoints, float duration, PathType type = PathType::CatmullRom,
                      int resolution = 10);
    static Tween LocalPath(GameObject* g, std::vector<Vec2> waypoints, float duration,
                           PathType type = PathType::CatmullRom, int resolution = 10);

    // ------------------------------------------------------------ looks
    static Tween Fade(Graphic* g, float alpha, float duration);
    static Tween Fade(CanvasGroup* g, float alpha, float duration);
    static Tween Fade(SpriteRenderer* r, float alpha, float duration);
    static Tween ColorTo(Graphic* g, Color end, float duration);
    static Tween ColorTo(SpriteRenderer* r, Color end, float duration);
    static Tween FillAmount(Image* image, float end, float duration);
    static Tween Value(Slider* slider, float end, float duration);

    // ------------------------------------------------------------ by target
    // Stops the tweens of a target; returns how many. A RectTransform means its object.
    static int Kill(const Object* target, bool complete = false);
    static void KillAll();
    static bool IsTweening(const Object* target);
    static int ActiveCount();
    // Frame loop: advances every tween (the tween system calls it after LateUpdate).
    static void UpdateAll();

protected:
    std::weak_ptr<TweenCore> core_;
};

class Sequence : public Tween {
public:
    static Sequence Create();
    Sequence() = default;

    Sequence& Append(Tween t);
    Sequence& Join(Tween t);
    Sequence& Insert(float atSeconds, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    explicit Sequence(std::weak_ptr<TweenCore> core) : Tween(std::move(core)) {}
};

}  // namespace Engine
