// Runtime: the one world of scene objects and the frame loop that drives them.
//
// One frame (Frame(realDelta)):
//   1. time advances; pending asset requests of earlier frames complete;
//   2. fixed steps of 0.02 s game time: FixedUpdate on every component, then each system's
//      FixedStep (physics steps and delivers its callbacks here);
//   3. Start (for components that have not started), Update, systems' Update, routines,
//      LateUpdate, systems' LateUpdate (tweens, cameras), systems' Render;
//   4. end of frame: destroyed objects are freed, a requested scene load happens.
// Systems are the engine modules that need the loop (physics, rendering, UI, tweens, audio).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class System {
public:
    virtual ~System() = default;
    virtual void FixedStep(float dt) {}
    virtual void BeforeUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
    // Called after a scene's objects were destroyed and before the new scene is built.
    virtual void OnSceneUnload() {}
    virtual void OnReset() {}
};

struct Scene {
    std::string name;
    int handle = 0;  // 0 = no scene
    bool IsValid() const { return handle != 0; }
};

class Runtime {
public:
    static Runtime& Get();

    // One frame of realDelta seconds of real time.
    void Frame(double realDelta);
    // Destroys every object, stops every routine, forgets the scene; systems and scene
    // builders stay registered. Tests call it between cases.
    void Reset();

    void AddSystem(std::shared_ptr<System> system);
    template <class T>
    T* FindSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    void RemoveSystem(System* system);

    RoutineRunner& Routines() { return routines_; }

    // Objects. Roots in creation order; the kept ones included.
    const std::vector<GameObject*>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }
    // Every live component of type T in active objects, in hierarchy order.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* r : roots_)
            if (!r->IsDestroyed()) r->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (auto* r : roots_)
            if (!r->IsDestroyed())
                if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    Runtime() = default;
    GameObject* NewObject(std::string name);
    void Register(GameObject* root);
    void Unroot(GameObject* obj);
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* comp);
    void OnComponentAdded(Component* c);
    void FreeComponent(Component* c);
    void FreeNow(GameObject* obj);
    void FreeDestroyed();
    void UnloadSceneObjects();
    // A pass's entry: the component, or nullptr once it was freed, and its creation sequence,
    // by which the lists stay sorted so that a freed component's entries are found at once.
    // Whether it has awoken is copied here, so that the components of objects never activated
    // (most of a scene's hidden panels) are passed over without being read.
    struct PassEntry {
        Component* component;
        std::uint64_t sequence;
        bool awoken;
    };
    // Empties the entries of a component about to be freed.
    void ForgetInPasses(const Component* c);
    void OnComponentAwoken(const Component* c);
    template <class F>
    void ForEachEntryOf(const Component* c, F&& f);
    // Whether the frame's passes call this component now.
    static bool Runs(const Component* c);
    // The entries of a pass that ran the last time it was walked (their indices), kept while no
    // component or object changes life (GameObject::LifeVersion stays at version): the same
    // components run again, in the same order, and nothing else in the list is read.
    struct Runnable {
        std::vector<std::uint32_t> entries;
        std::uint64_t version = 0;  // 0: nothing kept
    };
    template <class F>
    static void ForEachInPass(const std::vector<PassEntry>& pass, Runnable& kept, F&& f);
    template <class F>
    static void WalkPass(const std::vector<PassEntry>& pass, std::size_t from, std::size_t n, Runnable* record, F&& f);
    void StartPass();
    void UpdatePass();
    void WalkUpdates(std::size_t i, std::size_t j, std::size_t nu, std::size_t ns, Runnable* record);
    void ForgetRunnable();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    // The passes' lists, each in creation order and compacted at the end of a frame in which a
    // component started or was freed: components that have not started yet, and those
    // overriding Update, LateUpdate and FixedUpdate. A pass runs down its own list and nothing
    // else, reading plain pointers rather than a life token per entry.
    std::vector<PassEntry> unstarted_, updates_, lateUpdates_, fixedUpdates_;
    bool passesChanged_ = false;
    Runnable runnableUpdates_, runnableLateUpdates_, runnableFixedUpdates_;
    // The life version at which a walk of the unstarted list left nobody there able to start.
    std::uint64_t startsSettled_ = 0;
    std::uint64_t componentSequence_ = 0;
    std::vector<std::shared_ptr<System>> systems_;
    RoutineRunner routines_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
};

// Scenes by name. Loading destroys every object not kept across loads, builds the new scene
// with its registered builder, then raises ActiveSceneChanged(old, new) and SceneLoaded(new).
// A load requested during a frame happens at the end of that frame.
class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    static void LoadScene(const std::string& name);
    static Scene GetActiveScene();
    static Event<Scene, Scene>& ActiveSceneChanged();
    static Event<Scene>& SceneLoaded();
    // Frame loop only: performs a requested load.
    static void ProcessPendingLoad();
    static bool HasPendingLoad();
    static void Reset();
};

}  // namespace Engine
