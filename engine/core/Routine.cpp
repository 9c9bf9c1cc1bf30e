/*
 * Runs coroutines in slices, polling their wait conditions once per Tick(). Start() takes the
 * frame out of the Routine, gives it a shared state and resumes it up to its first wait. Awaiters
 * store a predicate in that state through the promise, and Tick() resumes the routine once it
 * holds. Finish() ends a routine by stopping its children and destroying its frame.
 */
#include "engine/core/Routine.h"

#include <fmt/format.h>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Routine failed: {}", e.what()));
    } catch (...) {
        Log::Error("Routine failed");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}
Routine::~Routine() {
    if (h_) h_.destroy();
}

// Runs the child up to its first wait. If it has ended by then, false lets the parent go on
// without suspending; otherwise the parent waits until the child is done or gone.
bool Routine::Awaiter::await_suspend(Handle parent) {
    RoutineState* ps = parent.promise().state;
    auto child = Runtime::Get().Routines().Start(ps ? ps->owner : nullptr, std::move(r));
    if (!child || child->done) return false;
    if (ps) {
        ps->children.push_back(child);
        ps->ready = [w = std::weak_ptr<RoutineState>(child)] {
            auto c = w.lock();
            return !c || c->done;
        };
    }
    return true;
}

WaitAwaiter WaitSeconds(double seconds) {
    // The deadline is fixed by this call, not by the co_await; the tolerance absorbs rounding in
    // the time sums.
    return {[until = Time::TimeSinceStart() + seconds] { return Time::TimeSinceStart() >= until - 1e-9; }};
}
WaitAwaiter WaitRealtime(double seconds) {
    return {[until = Time::RealTime() + seconds] { return Time::RealTime() >= until - 1e-9; }};
}
WaitAwaiter NextFrame() {
    return {[frame = Time::FrameCount()] { return Time::FrameCount() > frame; }};
}
WaitAwaiter WaitUntil(std::function<bool()> pred) { return {std::move(pred)}; }

std::shared_ptr<RoutineState> RoutineRunner::Start(Component* owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return nullptr;
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->owner = owner;
    s->ownerLife = LifeTokenOf(owner);
    h.promise().state = s.get();
    states_.push_back(s);
    Resume(s);
    return s;
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineState>& s) {
    // Emptied first, so a wait already met isn't tested again if the coroutine suspends without
    // setting a new one.
    s->ready = {};
    RoutineState* outer = running_;
    running_ = s.get();
    s->handle.resume();
    running_ = outer;
    if (s->handle.done() || s->stopRequested) Finish(*s);
}

void RoutineRunner::Finish(RoutineState& s) {
    if (s.done) return;
    // Set first, so a Stop() that reaches this state again during the cleanup returns at once.
    s.done = true;
    for (auto& w : s.children)
        if (auto c = w.lock()) Stop(c);
    if (s.handle) s.handle.destroy();
    s.handle = {};
}

void RoutineRunner::Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done) return;
    if (s.get() == running_) {  // stopping itself: destroy the frame once it suspends
        s->stopRequested = true;
        return;
    }
    Finish(*s);
}

void RoutineRunner::StopAllOf(const Component* owner) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        auto s = states_[i];
        if (s->owner == owner) Stop(s);
    }
}

void RoutineRunner::Tick() {
    // Routines started during this pass wait for the next one; the second bound covers a Clear()
    // from inside a routine.
    std::size_t n = states_.size();
    for (std::size_t i = 0; i < n && i < states_.size(); ++i) {
        auto s = states_[i];
        if (s->done) continue;
        if (s->owner && s->ownerLife.expired()) {
            Stop(s);
            continue;
        }
        if (!s->ready || s->ready()) Resume(s);
    }
    std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void RoutineRunner::Clear() {
    auto all = states_;
    for (auto& s : all) Stop(s);
    states_.clear();
}

}  // namespace Engine
