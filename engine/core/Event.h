// Event<Args...>: a list of handlers raised in order of subscription.
//
// Rules of the model:
// - A member handler is added and removed by (object, member function), so the same pair
//   that added it removes it; adding the same pair twice subscribes it twice.
// - When the subscriber is an Engine::Object, its handlers are skipped and dropped once it
//   is destroyed, so no event calls into a dead object.
// - Raising is safe while handlers add or remove themselves or others: a handler removed
//   during a raise is not called later in that raise; one added is called from the next.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Engine {

class Object;
std::weak_ptr<void> LifeTokenOf(const Object* o);

template <class... Args>
class Event {
public:
    using Id = std::uint64_t;

    // Subscribes obj->fn. fn may take its arguments by value or const reference.
    template <class T, class Fn>
    void Add(T* obj, Fn T::*fn) {
        auto h = std::make_shared<Handler>();
        h->obj = obj;
        h->key = KeyOf(fn);
        if constexpr (std::is_base_of_v<Object, T>) {
            h->owner = LifeTokenOf(obj);
            h->hasOwner = true;
        }
        h->call = [obj, fn](Args... a) { (obj->*fn)(a...); };
        h->id = ++nextId_;
        handlers_.push_back(std::move(h));
    }
    // Removes the first subscription of obj->fn; does nothing when there is none.
    template <class T, class Fn>
    void Remove(T* obj, Fn T::*fn) {
        auto key = KeyOf(fn);
        for (auto& h : handlers_)
            if (!h->removed && h->obj == obj && h->key == key) {
                h->removed = true;
                break;
            }
        Prune();
    }
    // Subscribes a callable; owner (optional) ends the subscription when it dies.
    Id Add(std::function<void(Args...)> f, const Object* owner = nullptr) {
        auto h = std::make_shared<Handler>();
        h->call = std::move(f);
        if (owner) {
            h->owner = LifeTokenOf(owner);
            h->hasOwner = true;
        }
        h->id = ++nextId_;
        handlers_.push_back(h);
        return h->id;
    }
    void Remove(Id id) {
        for (auto& h : handlers_)
            if (h->id == id) h->removed = true;
        Prune();
    }
    // Removes every subscription of obj, whatever the function.
    void RemoveAllOf(const void* obj) {
        for (auto& h : handlers_)
            if (h->obj == obj) h->removed = true;
        Prune();
    }
    void Clear() {
        for (auto& h : handlers_) h->removed = true;
        Prune();
    }

    Event() = default;
    // Subscriptions belong to one event: a copy starts without any, and assigning keeps the
    // target's own.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    ~Event() { *alive_ = false; }

    void Invoke(Args... args) {
        // A handler may destroy the event's owner (and the event with it): after the calls,
        // touch the event only while it still exists.
        auto alive = alive_;
        ++depth_;
        auto snapshot = handlers_;
        for (auto& h : snapshot) {
            if (h->removed) continue;
            if (h->hasOwner && h->owner.expired()) {
                h->removed = true;
                continue;
            }
            h->call(args...);
            if (!*alive) return;
        }
        --depth_;
        Prune();
    }
    void operator()(Args... args) { Invoke(args...); }

    bool HasSubscribers() const { return Count() > 0; }
    int Count() const {
        int n = 0;
        for (auto& h : handlers_)
            if (!h->removed && !(h->hasOwner && h->owner.expired())) ++n;
        return n;
    }

private:
    using Key = std::array<unsigned char, 16>;
    struct Handler {
        const void* obj = nullptr;
        Key key{};
        std::weak_ptr<void> owner;
        bool hasOwner = false;
        bool removed = false;
        Id id = 0;
        std::function<void(Args...)> call;
    };
    template <class Fn>
    static Key KeyOf(Fn fn) {
        static_assert(sizeof(fn) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &fn, sizeof(fn));
        return k;
    }
    void Prune() {
        if (depth_ > 0) return;
        std::erase_if(handlers_, [](const std::shared_ptr<Handler>& h) {
            return h->removed || (h->hasOwner && h->owner.expired());
        });
    }
    std::vector<std::shared_ptr<Handler>> handlers_;
    Id nextId_ = 0;
    int depth_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Engine
