/*
 * Animates values over time. A factory puts a core into one shared list and returns a handle that
 * only watches it; once nothing owns the core, the handle's calls do nothing. On each LateUpdate,
 * UpdateAll gives the running cores outside sequences their elapsed time, and GoTo turns that into
 * loop, progress and eased value for Apply. Startup runs on the first step past the delay, so
 * start values are read then, and SetDelay and SetRelative must come before it. A Sequence takes
 * its children out of the list and drives them from its own playhead.
 */
#include "engine/tween/Tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Engine {

// ---------------------------------------------------------------- core
struct TweenCore {
    virtual ~TweenCore() = default;
    // Both clocks are stamped at creation, so SetRealTime can pick either one later without losing
    // the start time.
    double createdGame = 0, createdReal = 0;
    float delay = 0;
    float duration = 0;
    bool realTime = false;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = DefaultEase;
    std::function<float(float)> curve;
    bool relative = false;
    const Object* target = nullptr;
    std::weak_ptr<void> life;
    // An unset life also reads as expired, so this flag keeps a tween without a target from
    // counting as dead.
    bool hasTarget = false;
    bool started = false, done = false, inSequence = false;
    std::function<void()> onComplete, onUpdate, onKill;

    virtual void Startup() {}
    virtual void Apply(float eased, float raw) {}

    void SetTargetObject(const Object* t) {
        target = t;
        hasTarget = t != nullptr;
        life = LifeTokenOf(t);
    }
    bool TargetDead() const { return hasTarget && life.expired(); }
    float Eased(float t) const { return curve ? curve(t) : Evaluate(ease, t); }
    // The delay counts once and not per loop: delay 1, duration 2 and 3 loops give 7 seconds.
    // Negative loops give infinity, which Finish tests for before jumping to the end.
    double TotalDuration() const {
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return delay + static_cast<double>(duration) * std::max(1, loops);
    }
    double Now() const { return realTime ? Time::RealTime() : Time::TimeSinceStart(); }
    double Created() const { return realTime ? createdReal : createdGame; }

    // Places the tween `elapsed` seconds after it was made (delay included); true once it
    // has reached its end.
    bool GoTo(double elapsed) {
        // A dead target reports the end without touching the value, so callers check TargetDead
        // again before running onComplete.
        if (TargetDead()) return true;
        double t = elapsed - delay;
        if (t < 0) return false;
        if (!started) {
            // Set before Startup and Apply run, which closes a sequence to additions while Apply
            // walks its lists.
            started = true;
            Startup();
        }
        if (duration <= 0) {
            Apply(Eased(1), 1);
            return true;
        }
        double d = duration;
        int n = std::max(1, loops);
        // Without this test the last moment would count as the start of a further loop, and a
        // Restart tween would snap back to 0. The small margin lets a sum that rounds just short
        // of the end still finish. An even number of Yoyo legs ends where it began.
        if (loops >= 0 && t >= d * n - 1e-6) {
            bool backwards = loopType == LoopType::Yoyo && n % 2 == 0;
            Apply(Eased(backwards ? 0.f : 1.f), backwards ? 0.f : 1.f);
            return true;
        }
        double k = std::floor(t / d);
        float p = static_cast<float>((t - k * d) / d);
        // Odd legs run in reverse. With duration 2 and t = 3.5, k is 1 and p is 0.75, turned into
        // 0.25.
        if (loopType == LoopType::Yoyo && static_cast<long long>(k) % 2 == 1) p = 1 - p;
        Apply(Eased(p), p);
        return false;
    }
};

namespace {
Vec2 LerpOf(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
float LerpOf(float a, float b, float t) { return a + (b - a) * t; }
Color LerpOf(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
Vec2 AddOf(Vec2 a, Vec2 b) { return a + b; }
float AddOf(float a, float b) { return a + b; }
Color AddOf(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Vec2 ScaleOf(Vec2 a, float k) { return a * k; }
float ScaleOf(float a, float k) { return a * k; }

template <class T>
struct ValueCore final : TweenCore {
    std::function<T()> get;
    std::function<void(T)> set;
    T start{}, end{}, given{};
    // Relative adds to the value found here, so a queued tween builds on what ran before it.
    void Startup() override {
        start = get();
        end = relative ? AddOf(start, given) : given;
    }
    void Apply(float eased, float) override { set(LerpOf(start, end, eased)); }
};

template <class T>
struct PunchCore final : TweenCore {
    std::function<T()> get;
    std::function<void(T)> set;
    T start{}, punch{};
    int vibrato = 10;
    float elasticity = 1;
    std::vector<T> keys;  // offsets at the end of each swing; the last is zero
    // Builds swings that shrink evenly and alternate in sign, the backward ones scaled by
    // elasticity. Vibrato 10 over 0.5 seconds gives 5 keys; with elasticity 0.5 they are 1,
    // -0.375, 0.5, -0.125 and 0 times the punch. At least 2 keys are made, so the division by n -
    // 1 holds.
    void Startup() override {
        start = get();
        int n = std::max(2, static_cast<int>(vibrato * duration));
        float e = Clamp01(elasticity);
        keys.clear();
        for (int i = 0; i < n - 1; ++i) {
            float amp = 1.f - static_cast<float>(i) / (n - 1);
            keys.push_back(ScaleOf(punch, i % 2 == 0 ? amp : -amp * e));
        }
        keys.push_back(T{});
    }
    // Reads raw progress, so a curve set on the handle has no effect on a punch. With 5 keys, raw
    // 0.5 gives pos 2.5, halfway through the third swing's time.
    void Apply(float, float raw) override {
        // Equal swings, each eased out, from one key to the next.
        float pos = Clamp01(raw) * keys.size();
        // At raw 1 pos equals the key count, so the index is held at the last key and local
        // becomes 1, which brings the offset back to zero.
        std::size_t i = std::min(keys.size() - 1, static_cast<std::size_t>(pos));
        float local = pos - i;
        T from = i == 0 ? T{} : keys[i - 1];
        set(AddOf(start, LerpOf(from, keys[i], Evaluate(Ease::OutQuad, local))));
    }
};

struct PathCore final : TweenCore {
    std::function<Vec2()> get;
    std::function<void(Vec2)> set;
    std::vector<Vec2> waypoints;
    PathType type = PathType::CatmullRom;
    int resolution = 10;
    std::vector<Vec2> samples;
    std::vector<float> lengths;  // cumulative
    // Flattens the route into points with running distances, once, from wherever the object stands
    // when the tween starts. Curved segments give resolution points each, straight ones a single
    // point.
    void Startup() override {
        std::vector<Vec2> pts{get()};
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            // A first waypoint on the current position is dropped, or a near-zero segment would
            // skew the curve's opening.
            if (i == 0 && Vec2::Distance(waypoints[0], pts[0]) < 1e-4f) continue;
            pts.push_back(waypoints[i]);
        }
        samples.clear();
        samples.push_back(pts[0]);
        int res = std::max(1, resolution);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            if (type == PathType::Linear) {
                samples.push_back(pts[i + 1]);
                continue;
            }
            // Uniform Catmull-Rom through pts[i] and pts[i + 1]; the ends mirror their neighbours.
            Vec2 p0 = i == 0 ? pts[0] * 2 - pts[1] : pts[i - 1];
            Vec2 p1 = pts[i], p2 = pts[i + 1];
            Vec2 p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1] * 2 - pts[i];
            for (int s = 1; s <= res; ++s) {
                float t = static_cast<float>(s) / res, t2 = t * t, t3 = t2 * t;
                samples.push_back(
                    (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                    0.5f);
            }
        }
        lengths.assign(samples.size(), 0);
        for (std::size_t i = 1; i < samples.size(); ++i)
            lengths[i] = lengths[i - 1] + Vec2::Distance(samples[i - 1], samples[i]);
    }
    void Apply(float eased, float) override {
        if (samples.size() < 2 || lengths.back() <= 0) {
            if (!samples.empty()) set(samples.back());
            return;
        }
        // Progress is measured along the length, so speed does not depend on how the waypoints are
        // spaced. With lengths 0, 3 and 5, eased 0.8 wants 4, which is halfway between the last
        // two points. The clamp stops overshooting curves at the ends of the path.
        float want = std::clamp(eased, 0.f, 1.f) * lengths.back();
        auto it = std::lower_bound(lengths.begin(), lengths.end(), want);
        // Starting at 1 keeps i - 1 valid when want is 0 and the search returns the first point.
        std::size_t i = std::clamp<std::size_t>(static_cast<std::size_t>(it - lengths.begin()), 1, samples.size() - 1);
        float seg = lengths[i] - lengths[i - 1];
        float f = seg > 0 ? (want - lengths[i - 1]) / seg : 1.f;
        set(Vec2::Lerp(samples[i - 1], samples[i], f));
    }
};

struct SequenceCore final : TweenCore {
    struct Item {
        double at;
        std::shared_ptr<TweenCore> tween;
        bool completed = false;
    };
    struct Callback {
        double at;
        std::function<void()> fn;
        bool fired = false;
    };
    std::vector<Item> items;
    std::vector<Callback> callbacks;
    double length = 0, lastStart = 0;
    // Each child gets the playhead's time since its own start; the child's creation time and clock
    // choice play no part. For a child at 1 lasting 0.5, a playhead of 1.8 gives 0.8, cut to 0.5,
    // and it completes. Children are visited in the order they were added, then the callbacks.
    void Apply(float eased, float) override {
        double now = static_cast<double>(eased) * duration;
        for (auto& it : items) {
            if (it.completed) continue;
            double local = now - it.at;
            if (local < 0) continue;
            if (it.tween->GoTo(std::min(local, it.tween->TotalDuration()))) {
                it.completed = true;
                // A child whose target died still gets onKill, but not onComplete.
                bool dead = it.tween->TargetDead();
                if (!dead && it.tween->onComplete) it.tween->onComplete();
                if (it.tween->onKill) it.tween->onKill();
            }
        }
        for (auto& c : callbacks)
            if (!c.fired && now >= c.at - 1e-9) {
                c.fired = true;
                if (c.fn) c.fn();
            }
    }
};

struct TweenWorld {
    // The strong reference that keeps a tween running after its handle is dropped. New cores go to
    // the back, so of two tweens writing the same value the later one wins.
    std::vector<std::shared_ptr<TweenCore>> active;
};
TweenWorld& W() {
    static TweenWorld w;
    return w;
}

class TweenSystem final : public System {
public:
    void LateUpdate() override { Tween::UpdateAll(); }
    // Drops the tweens without running their onKill or onComplete.
    void OnReset() override { W().active.clear(); }
};

template <class C>
std::shared_ptr<C> Make(const Object* target, float duration) {
    if (!Runtime::Get().FindSystem<TweenSystem>()) Runtime::Get().AddSystem(std::make_shared<TweenSystem>());
    auto c = std::make_shared<C>();
    c->createdGame = Time::TimeSinceStart();
    c->createdReal = Time::RealTime();
    c->duration = std::max(0.f, duration);
    c->SetTargetObject(target);
    // Nothing is applied yet: the first step comes with a later UpdateAll, which leaves the caller
    // time to chain settings, even on a tween of zero duration.
    W().active.push_back(c);
    return c;
}

template <class T>
Tween MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration, const Object* target) {
    auto c = Make<ValueCore<T>>(target, duration);
    c->get = std::move(get);
    c->set = std::move(set);
    c->given = end;
    return Tween(c);
}

template <class T>
Tween MakePunch(std::function<T()> get, std::function<void(T)> set, T punch, float duration, int vibrato,
                float elasticity, const Object* target) {
    auto c = Make<PunchCore<T>>(target, duration);
    c->get = std::move(get);
    c->set = std::move(set);
    c->punch = punch;
    c->vibrato = vibrato;
    c->elasticity = elasticity;
    c->ease = Ease::Linear;  // the swings carry their own easing
    return Tween(c);
}

const Object* Normalize(const Object* target) {
    // A RectTransform stands for its GameObject, so Kill and IsTweening find the same tweens
    // through either pointer.
    if (auto* rt = dynamic_cast<const RectTransform*>(target)) return rt->gameObject();
    return target;
}

void Finish(TweenCore& c, bool complete) {
    if (c.done) return;
    // Marked first, so a callback that kills this tween again returns early. The core is left in
    // the list for UpdateAll to sweep out.
    c.done = true;
    if (complete && !c.TargetDead()) {
        // The total includes the delay, so a tween still waiting is started and taken to its end.
        // An endless one has no end to jump to and keeps its current value, but onComplete still
        // runs.
        if (std::isfinite(c.TotalDuration())) c.GoTo(c.TotalDuration());
        if (c.onComplete) c.onComplete();
    }
    if (c.onKill) c.onKill();
}
}  // namespace

// ---------------------------------------------------------------- handle settings
Tween& Tween::SetEase(Ease e) {
    if (auto c = core_.lock()) {
        c->ease = e;
        // A curve left in place would override the new kind.
        c->curve = nullptr;
    }
    return *this;
}
Tween& Tween::SetEase(std::string_view name) {
    if (auto e = EaseFromName(name)) return SetEase(*e);
    Log::Warning(fmt::format("Unknown easing {}; OutQuad is used", name));
    return SetEase(DefaultEase);
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
    if (auto c = core_.lock()) c->curve = std::move(curve);
    return *this;
}
Tween& Tween::SetDelay(float s) {
    // Changing the delay after the start would shift the elapsed time and make the value jump.
    if (auto c = core_.lock(); c && !c->started) c->delay = std::max(0.f, s);
    return *this;
}
Tween& Tween::SetRealTime(bool r) {
    if (auto c = core_.lock()) c->realTime = r;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Sequences are refused, since their children and callbacks are marked as done and could not
    // play a second time.
    if (auto c = core_.lock(); c && !dynamic_cast<SequenceCore*>(c.get())) {
        c->loops = loops == 0 ? 1 : loops;
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetRelative(bool r) {
    if (auto c = core_.lock(); c && !c->started) c->relative = r;
    return *this;
}
Tween& Tween::SetTarget(const Object* t) {
    // Changes whose death stops the tween and what Kill matches, not the object being animated,
    // which the getter and setter captured.
    if (auto c = core_.lock()) c->SetTargetObject(Normalize(t));
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
    if (auto c = core_.lock()) c->onComplete = std::move(f);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
    if (auto c = core_.lock()) c->onUpdate = std::move(f);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
    if (auto c = core_.lock()) c->onKill = std::move(f);
    return *this;
}

bool Tween::IsActive() const {
    auto c = core_.lock();
    return c && !c->done;
}
void Tween::Kill(bool complete) {
    auto c = core_.lock();
    if (!c || c->done) return;
    if (c->inSequence) return;  // the sequence drives it
    Finish(*c, complete);
}
float Tween::Duration() const {
    auto c = core_.lock();
    // The length of one loop without the delay.
    return c ? c->duration : 0.f;
}
float Tween::Elapsed() const {
    auto c = core_.lock();
    if (!c) return 0;
    return static_cast<float>(std::max(0.0, c->Now() - c->Created() - c->delay));
}

// ---------------------------------------------------------------- generic
Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float d, const Object* t) {
    return MakeValue<float>(std::move(g), std::move(s), end, d, Normalize(t));
}
Tween Tween::To(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float d, const Object* t) {
    return MakeValue<Vec2>(std::move(g), std::move(s), end, d, Normalize(t));
}
Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d, const Object* t) {
    return MakeValue<Color>(std::move(g), std::move(s), end, d, Normalize(t));
}
// A bare core whose Apply does nothing: the callback is stored as onComplete, so calling
// OnComplete on the handle replaces it. It is not run if the target dies first.
Tween Tween::Delay(float seconds, std::function<void()> callback, bool realTime, const Object* target) {
    auto c = Make<TweenCore>(Normalize(target), seconds);
    c->realTime = realTime;
    c->onComplete = std::move(callback);
    return Tween(c);
}

// ---------------------------------------------------------------- transforms
Tween Tween::Move(GameObject* g, Vec2 end, float d) {
    // The closures keep a plain pointer; the target check in GoTo stops them from being called
    // once the object is gone, which is why g is also given as the target.
    return MakeValue<Vec2>([g] { return g->Position(); }, [g](Vec2 v) { g->SetPosition(v); }, end, d, g);
}
Tween Tween::MoveX(GameObject* g, float end, float d) {
    return MakeValue<float>([g] { return g->Position().x; },
                            [g](float v) {
                                // The other axis is read afresh on each step, so MoveX and MoveY
                                // can run on one object together.
                                g->SetPosition({v, g->Position().y});
                            },
                            end, d, g);
}
Tween Tween::MoveY(GameObject* g, float end, float d) {
    return MakeValue<float>([g] { return g->Position().y; },
                            [g](float v) {
                                g->SetPosition({g->Position().x, v});
                            },
                            end, d, g);
}
Tween Tween::LocalMove(GameObject* g, Vec2 end, float d) {
    return MakeValue<Vec2>([g] { return g->Local().position; }, [g](Vec2 v) { g->SetLocalPosition(v); }, end, d, g);
}
Tween Tween::LocalMoveX(GameObject* g, float end, float d) {
    return MakeValue<float>([g] { return g->Local().position.x; },
                            [g](float v) {
                                g->SetLocalPosition({v, g->Local().position.y});
                            },
                            end, d, g);
}
Tween Tween::LocalMoveY(GameObject* g, float end, float d) {
    return MakeValue<float>([g] { return g->Local().position.y; },
                            [g](float v) {
                                g->SetLocalPosition({g->Local().position.x, v});
                            },
                            end, d, g);
}
Tween Tween::AnchorPos(RectTransform* rt, Vec2 end, float d) {
    return MakeValue<Vec2>([rt] { return rt->AnchoredPosition(); }, [rt](Vec2 v) { rt->SetAnchoredPosition(v); }, end,
                           d, rt ? rt->gameObject() : nullptr);
}
Tween Tween::Scale(GameObject* g, Vec2 end, float d) {
    return MakeValue<Vec2>([g] { return g->Local().scale; }, [g](Vec2 v) { g->SetLocalScale(v); }, end, d, g);
}
Tween Tween::Scale(GameObject* g, float end, float d) { return Scale(g, Vec2{end, end}, d); }
Tween Tween::Rotate(GameObject* g, float deg, float d) {
    // The angle is interpolated as a plain number: from 350 to 10 it turns back through 180, not
    // the short way across 360.
    return MakeValue<float>([g] { return g->Local().rotation; }, [g](float v) { g->SetLocalRotation(v); }, deg, d, g);
}
Tween Tween::PunchScale(GameObject* g, Vec2 punch, float d, int vibrato, float elasticity) {
    return MakePunch<Vec2>([g] { return g->Local().scale; }, [g](Vec2 v) { g->SetLocalScale(v); }, punch, d, vibrato,
                           elasticity, g);
}
Tween Tween::PunchPosition(GameObject* g, Vec2 punch, float d, int vibrato, float elasticity) {
    return MakePunch<Vec2>([g] { return g->Local().position; }, [g](Vec2 v) { g->SetLocalPosition(v); }, punch, d,
                           vibrato, elasticity, g);
}
Tween Tween::PunchRotation(GameObject* g, float deg, float d, int vibrato, float elasticity) {
    return MakePunch<float>([g] { return g->Local().rotation; }, [g](float v) { g->SetLocalRotation(v); }, deg, d,
                            vibrato, elasticity, g);
}
Tween Tween::Path(GameObject* g, std::vector<Vec2> pts, float d, PathType type, int resolution) {
    auto c = Make<PathCore>(g, d);
    c->get = [g] { return g->Position(); };
    c->set = [g](Vec2 v) { g->SetPosition(v); };
    c->waypoints = std::move(pts);
    c->type = type;
    c->resolution = resolution;
    return Tween(c);
}
Tween Tween::LocalPath(GameObject* g, std::vector<Vec2> pts, float d, PathType type, int resolution) {
    auto c = Make<PathCore>(g, d);
    c->get = [g] { return g->Local().position; };
    c->set = [g](Vec2 v) { g->SetLocalPosition(v); };
    c->waypoints = std::move(pts);
    c->type = type;
    c->resolution = resolution;
    return Tween(c);
}

// ---------------------------------------------------------------- looks
Tween Tween::Fade(Graphic* gr, float a, float d) {
    // Writes the alpha alone, leaving the other channels to other tweens; ColorTo writes all four
    // and so competes with a Fade on the same object.
    return MakeValue<float>([gr] { return gr->color.a; }, [gr](float v) { gr->color.a = v; }, a, d, gr);
}
Tween Tween::Fade(CanvasGroup* cg, float a, float d) {
    return MakeValue<float>([cg] { return cg->alpha; }, [cg](float v) { cg->alpha = v; }, a, d, cg);
}
Tween Tween::Fade(SpriteRenderer* r, float a, float d) {
    return MakeValue<float>([r] { return r->color.a; }, [r](float v) { r->color.a = v; }, a, d, r);
}
Tween Tween::ColorTo(Graphic* gr, Color end, float d) {
    return MakeValue<Color>([gr] { return gr->color; }, [gr](Color v) { gr->color = v; }, end, d, gr);
}
Tween Tween::ColorTo(SpriteRenderer* r, Color end, float d) {
    return MakeValue<Color>([r] { return r->color; }, [r](Color v) { r->color = v; }, end, d, r);
}
Tween Tween::FillAmount(Image* im, float end, float d) {
    return MakeValue<float>([im] { return im->FillAmount(); }, [im](float v) { im->SetFillAmount(v); }, end, d, im);
}
Tween Tween::Value(Slider* s, float end, float d) {
    return MakeValue<float>([s] { return s->Value(); }, [s](float v) { s->SetValue(v); }, end, d, s);
}

// ---------------------------------------------------------------- by target
int Tween::Kill(const Object* target, bool complete) {
    target = Normalize(target);
    // Null is refused because it would match the tweens made without a target.
    if (!target) return 0;
    // Works on a copy, as callbacks may start tweens and grow the list. The done flag is tested at
    // each turn, since an earlier callback may have ended a later tween.
    auto snapshot = W().active;
    int n = 0;
    for (auto& c : snapshot)
        if (!c->done && !c->inSequence && c->target == target) {
            Finish(*c, complete);
            ++n;
        }
    return n;
}
void Tween::KillAll() {
    auto snapshot = W().active;
    for (auto& c : snapshot)
        if (!c->inSequence) Finish(*c, false);
    W().active.clear();
}
bool Tween::IsTweening(const Object* target) {
    target = Normalize(target);
    for (auto& c : W().active)
        if (!c->done && !c->inSequence && c->target == target && !c->TargetDead()) return true;
    return false;
}
// A sequence counts as one, however many children it holds.
int Tween::ActiveCount() {
    int n = 0;
    for (auto& c : W().active)
        if (!c->done && !c->inSequence) ++n;
    return n;
}

void Tween::UpdateAll() {
    auto& w = W();
    // A copy, so that callbacks can add tweens while the loop runs; those get their first step on
    // the next update.
    auto snapshot = w.active;
    for (auto& c : snapshot) {
        if (c->done || c->inSequence) continue;
        bool finished = c->GoTo(c->Now() - c->Created());
        if (c->done) continue;  // killed by its own callback meanwhile
        if (c->started && c->onUpdate && !c->TargetDead()) c->onUpdate();
        if (finished) {
            c->done = true;
            if (!c->TargetDead() && c->onComplete) c->onComplete();
            if (c->onKill) c->onKill();
        }
    }
    // Children leave the list here, after which their sequence owns them.
    std::erase_if(w.active, [](const std::shared_ptr<TweenCore>& c) { return c->done || c->inSequence; });
}

// ---------------------------------------------------------------- sequences
Sequence Sequence::Create() {
    // Starts with no length and no target; Place extends the duration, and Kill by target finds
    // the sequence only after SetTarget.
    auto c = Make<SequenceCore>(nullptr, 0);
    c->ease = Ease::Linear;
    return Sequence(c);
}

namespace {
// Gives null once the sequence has started, so its lists do not change while Apply walks them. The
// returned pointer is valid only as long as hold keeps the core alive.
SequenceCore* SeqOf(const std::weak_ptr<TweenCore>& w, std::shared_ptr<TweenCore>& hold) {
    hold = w.lock();
    auto* s = dynamic_cast<SequenceCore*>(hold.get());
    return s && !s->done && !s->started ? s : nullptr;
}
// Takes a child over and stretches the sequence to cover it. The child's total is read here, so
// its delay and loops must be set beforehand. A child that is finished, already placed or the
// sequence itself is ignored.
void Place(SequenceCore* s, double at, const Tween& t) {
    auto child = t.Core();
    if (!child || child->done || child->inSequence || child.get() == s) return;
    child->inSequence = true;
    s->items.push_back({at, child});
    s->lastStart = at;
    s->length = std::max(s->length, at + child->TotalDuration());
    s->duration = static_cast<float>(s->length);
}
}  // namespace

Sequence& Sequence::Append(Tween t) {
    std::shared_ptr<TweenCore> hold;
    if (auto* s = SeqOf(core_, hold)) Place(s, s->length, t);
    return *this;
}
// Starts with the child placed last. After Append A (1 second) and B (2), Join C (3) puts C at 1
// beside B, and the length becomes 4, where the next Append begins.
Sequence& Sequence::Join(Tween t) {
    std::shared_ptr<TweenCore> hold;
    if (auto* s = SeqOf(core_, hold)) Place(s, s->lastStart, t);
    return *this;
}
Sequence& Sequence::Insert(float at, Tween t) {
    std::shared_ptr<TweenCore> hold;
    if (auto* s = SeqOf(core_, hold)) Place(s, std::max(0.f, at), t);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    std::shared_ptr<TweenCore> hold;
    if (auto* s = SeqOf(core_, hold)) {
        // lastStart is left alone, so a Join after an interval still lines up with the previous
        // child.
        s->length += std::max(0.f, seconds);
        s->duration = static_cast<float>(s->length);
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> f) {
    std::shared_ptr<TweenCore> hold;
    if (auto* s = SeqOf(core_, hold)) s->callbacks.push_back({s->length, std::move(f)});
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
    std::shared_ptr<TweenCore> hold;
    // A callback does not stretch the sequence, so its time should lie within the length that the
    // children and intervals give.
    if (auto* s = SeqOf(core_, hold)) s->callbacks.push_back({std::max(0.f, at) * 1.0, std::move(f)});
    return *this;
}

}  // namespace Engine
