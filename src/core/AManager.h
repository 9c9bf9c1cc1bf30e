// AManager<T>: the self-registering singleton base of every scene-wide manager.
//
// Rules:
// - The first live instance of T registers itself when its component wakes; before that it
//   runs its one-time initialisation (kept across scene loads when DontDOnLoad, Init, then
//   EventInitComplete). Init therefore must not read I of its own class.
// - A second live instance destroys its own object and logs "Two singletons at a time!".
// - I creates an empty object named after the class when no live instance exists.
// - Exist is false once the registered instance's object is destroyed.
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Plumora {

// Class name without namespaces, e.g. "CGame".
std::string ShortTypeName(const char* mangled);

template <class T>
class AManager : public Engine::Component {
public:
    static bool Exist() {
        T* t = Instance().Get();
        return t && !t->gameObject()->IsDestroyed();
    }
    static T* I() {
        if (!Exist()) Create();
        return Instance().Get();
    }
    static T* Create() {
        auto* go = Engine::GameObject::Create(ShortTypeName(typeid(T).name()));
        T* t = go->template AddComponent<T>();
        Instance() = Engine::Ref<T>(t);
        return t;
    }
    // Destroys the instance's object (at once or at the end of the frame); always clears Instance.
    static void Destroy(bool immediate) {
        if (T* t = Instance().Get()) {
            if (immediate)
                Engine::GameObject::DestroyImmediate(t->gameObject());
            else
                Engine::GameObject::Destroy(t->gameObject());
        }
        Instance().Reset();
    }
    static Engine::Event<>& EventInitComplete() {
        static Engine::Event<> e;
        return e;
    }

    bool bInitialized = false;
    virtual bool DontDOnLoad() const { return false; }
    virtual void Init() {}
    virtual void StartUp() {}

    void Awake() override { Register(); }

protected:
    static Engine::Ref<T>& Instance() {
        static Engine::Ref<T> instance;
        return instance;
    }

private:
    void Register() {
        if (!Exist()) {
            if (!bInitialized) InitInternal();
            Instance() = Engine::Ref<T>(static_cast<T*>(this));
            return;
        }
        if (Instance().Get() == this) return;
        Engine::Log::Error("Two singletons at a time!", Instance()->gameObject());
        Engine::GameObject::Destroy(gameObject());
    }
    void InitInternal() {
        if (DontDOnLoad()) gameObject()->DontDestroyOnLoad();
        Init();
        bInitialized = true;
        if (EventInitComplete().HasSubscribers()) EventInitComplete().Invoke();
    }
};

}  // namespace Plumora
