// Routines: C++20 coroutines resumed by the frame loop, the engine's way to spread work over
// frames. A function returning Routine may co_await:
//   WaitSeconds(s)      game time; stands still while the time scale is 0
//   WaitRealtime(s)     real time, whatever the time scale
//   NextFrame()         the next frame
//   WaitUntil(pred)     the first frame on which pred() is true
//   another Routine     started at once on the same component; resumes when it ends
//   any object with IsDone() (asset requests)
// Start one with Component::StartRoutine; it runs at once up to its first wait. Routines stop
// (their frames are destroyed) when stopped by handle, when their component is destroyed, or
// when their object is deactivated; a routine that stops itself ends at its next wait.
// Waits are checked once per frame, after the components' Update.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ 13 (the browser build's) has the coroutine types only in std::experimental; the
// compiler finds its traits there by itself.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();
    Handle Release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(h_); }

    // co_await on a routine starts it as a child of the awaiting one.
    struct Awaiter {
        Routine& r;
        bool await_ready() const noexcept { return !r.Valid(); }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & { return Awaiter{*this}; }
    Awaiter operator co_await() && { return Awaiter{*this}; }

private:
    Handle h_{};
};

// Shared state of one running routine; owned by the runner.
struct RoutineState {
    Routine::Handle handle{};
    Component* owner = nullptr;
    std::weak_ptr<void> ownerLife;
    std::function<bool()> ready;  // empty = resume at once
    bool done = false;
    bool stopRequested = false;  // stopped while it was running; ends when it suspends
    std::vector<std::weak_ptr<RoutineState>> children;
};

// Watches a running routine; empty once it has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool Running() const {
        auto s = s_.lock();
        return s && !s->done;
    }
    explicit operator bool() const { return Running(); }
    std::shared_ptr<RoutineState> State() const { return s_.lock(); }
    void Reset() { s_.reset(); }

private:
    std::weak_ptr<RoutineState> s_;
};

// Sets the wait of the routine being suspended.
struct WaitAwaiter {
    std::function<bool()> ready;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) { h.promise().state->ready = std::move(ready); }
    void await_resume() const noexcept {}
};

WaitAwaiter WaitSeconds(double seconds);
WaitAwaiter WaitRealtime(double seconds);
WaitAwaiter NextFrame();
WaitAwaiter WaitUntil(std::function<bool()> pred);

// Anything with IsDone() can be awaited (asset requests, other operations).
template <class T>
requires requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
}
WaitAwaiter operator co_await(const T& op) {
    return WaitAwaiter{[&op] { return op.IsDone(); }};
}

// Runs every routine; one per Runtime.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner() { Clear(); }
    std::shared_ptr<RoutineState> Start(Component* owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAllOf(const Component* owner);
    // Resumes every routine whose wait is over; called once per frame.
    void Tick();
    void Clear();
    std::size_t Count() const { return states_.size(); }

private:
    friend class Routine;
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(RoutineState& s);
    std::vector<std::shared_ptr<RoutineState>> states_;
    RoutineState* running_ = nullptr;
};

}  // namespace Engine
