/*
 * Owns the game objects, drives one frame at a time and switches scenes. Added components are
 * listed in creation order, in one list per pass; a pass walks its list by index and can replay
 * the indices it recorded while GameObject::LifeVersion() stays the same. Queued destruction is
 * carried out by FreeDestroyed() after the frame's passes; until then entries are only blanked, so
 * indices hold. Scene loads wait too: LoadScene() stores a name, and ProcessPendingLoad() at the
 * end of Frame() unloads the old scene, builds the new one and announces it.
 */
#include "engine/core/Runtime.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <unordered_set>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

Runtime& Runtime::Get() {
    static Runtime r;
    return r;
}

GameObject* Runtime::NewObject(std::string name) {
    auto g = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = g.get();
    objects_.push_back(std::move(g));
    roots_.push_back(raw);
    return raw;
}
void Runtime::Register(GameObject* root) { roots_.push_back(root); }
void Runtime::Unroot(GameObject* obj) { std::erase(roots_, obj); }
void Runtime::OnComponentAdded(Component* c) {
    // Sequences only grow and entries are appended, so each list stays sorted by sequence; the
    // binary searches and the merge in WalkUpdates() depend on that.
    c->sequence_ = ++componentSequence_;
    const PassEntry e{c, c->sequence_, c->awoken_};
    unstarted_.push_back(e);
    if (c->phases_ & PhaseUpdate) updates_.push_back(e);
    if (c->phases_ & PhaseLateUpdate) lateUpdates_.push_back(e);
    if (c->phases_ & PhaseFixedUpdate) fixedUpdates_.push_back(e);
}

// Finds the component's entry in each of the four lists by its sequence, where 0 means it was
// never added. The pointer check rejects blanked entries and the next higher one that lower_bound
// gives when a list lacks the component.
template <class F>
void Runtime::ForEachEntryOf(const Component* c, F&& f) {
    if (c->sequence_ == 0) return;
    for (auto* pass : {&unstarted_, &updates_, &lateUpdates_, &fixedUpdates_}) {
        auto it = std::lower_bound(pass->begin(), pass->end(), c->sequence_,
                                   [](const PassEntry& e, std::uint64_t seq) { return e.sequence < seq; });
        if (it != pass->end() && it->component == c) f(*it);
    }
}

// Blanks the entries instead of erasing them, since a walk may be under way and the searches still
// need the sequences. FreeDestroyed() erases them later.
void Runtime::ForgetInPasses(const Component* c) {
    ForEachEntryOf(c, [](PassEntry& e) { e.component = nullptr; });
    passesChanged_ = true;
}

void Runtime::OnComponentAwoken(const Component* c) {
    ForEachEntryOf(c, [](PassEntry& e) { e.awoken = true; });
}

void Runtime::QueueDestroy(GameObject* obj) { destroyQueue_.emplace_back(obj); }
// The component stops running at once, because Runs() tests destroyed_, but freeing it waits for
// the queue.
void Runtime::QueueDestroy(Component* comp) {
    GameObject::LifeChanged();
    comp->destroyed_ = true;
    componentDestroyQueue_.emplace_back(comp);
}

void Runtime::FreeComponent(Component* c) {
    GameObject* owner = c->owner_;
    GameObject::LifeChanged();
    c->destroyed_ = true;
    if (c->enabledCalled_) {
        // Cleared before the hook so that a nested free can't call OnDisable() a second time.
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    c->StopAllRoutines();
    if (c->awoken_) c->OnDestroy();
    ForgetInPasses(c);
    owner->RemoveComponent(c);
}

// Works in stages over the whole subtree: mark it destroyed, disable components and stop their
// routines, call OnDestroy(), detach the top object, then release memory. References are checked
// again at each stage because a hook may have freed an object.
void Runtime::FreeNow(GameObject* obj) {
    // Collect the subtree first: hooks below may create or destroy other objects.
    std::vector<Ref<GameObject>> subtree;
    GameObject::LifeChanged();
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.emplace_back(g);
        g->destroyed_ = true;
        stack.insert(stack.end(), g->children_.begin(), g->children_.end());
    }
    for (auto& r : subtree)
        if (auto* g = r.Get())
            for (std::size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                c->destroyed_ = true;
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                c->StopAllRoutines();
            }
    for (auto& r : subtree)
        if (auto* g = r.Get())
            for (std::size_t i = 0; i < g->components_.size(); ++i)
                if (g->components_[i]->awoken_) g->components_[i]->OnDestroy();
    // The first entry is the object passed in, as it was popped first; only it needs detaching,
    // because its descendants go with it.
    if (auto* o = subtree.front().Get()) {
        if (o->parent_)
            std::erase(o->parent_->children_, o);
        else
            Unroot(o);
        o->parent_ = nullptr;
        o->ParentChanged();
        o->RefreshActiveInHierarchy();
    }
    std::unordered_set<GameObject*> doomed;
    for (auto& r : subtree)
        if (auto* g = r.Get()) doomed.insert(g);
    // Move the owners out first so destructors run after the list is consistent.
    std::vector<std::unique_ptr<GameObject>> dying;
    for (auto& p : objects_)
        if (doomed.count(p.get())) dying.push_back(std::move(p));
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return !p; });
    for (auto& g : dying)
        for (auto& c : g->components_) ForgetInPasses(c.get());
    dying.clear();
}

void Runtime::FreeDestroyed() {
    // Freeing can queue more destruction (OnDestroy hooks); loop until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& r : comps)
            if (auto* c = r.Get()) FreeComponent(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (auto* g = r.Get()) FreeNow(g);
    }
    if (!passesChanged_) return;
    passesChanged_ = false;
    ForgetRunnable();  // the kept indices point into the lists as they were
    auto gone = [](const PassEntry& e) { return !e.component; };
    // Entries of started components go too, as this list only serves to call Start(). The null
    // test must come first.
    std::erase_if(unstarted_, [](const PassEntry& e) { return !e.component || e.component->started_; });
    std::erase_if(updates_, gone);
    std::erase_if(lateUpdates_, gone);
    std::erase_if(fixedUpdates_, gone);
}

bool Runtime::Runs(const Component* c) {
    return !c->destroyed_ && c->enabled_ && c->awoken_ && c->owner_->ActiveInHierarchy();
}

// Calls f for the entries in [from, n) that can run at that moment. It indexes the list on every
// turn because f may add components and reallocate it.
template <class F>
void Runtime::WalkPass(const std::vector<PassEntry>& pass, std::size_t from, std::size_t n, Runnable* record, F&& f) {
    for (std::size_t i = from; i < n; ++i) {
        if (!pass[i].awoken) continue;
        Component* c = pass[i].component;
        if (!c || !Runs(c)) continue;
        if (record) record->entries.push_back(static_cast<std::uint32_t>(i));
        f(c);
    }
}

// Replays the recorded indices while the life version matches; otherwise walks the whole list and
// records anew. If the second of five recorded hooks changes life, the walk goes on from the list
// position right after it and tests every entry again.
template <class F>
void Runtime::ForEachInPass(const std::vector<PassEntry>& pass, Runnable& kept, F&& f) {
    // Components added during the pass wait for the next one.
    const std::size_t n = pass.size();
    const std::uint64_t version = GameObject::LifeVersion();
    if (kept.version == version) {
        for (const std::uint32_t i : kept.entries) {
            f(pass[i].component);
            // A hook changed what runs: the rest of the list is read as it stands.
            if (GameObject::LifeVersion() != version) return WalkPass(pass, i + 1, n, nullptr, f);
        }
        return;
    }
    kept.entries.clear();
    // Stays 0 unless the walk ends with no change of life, so a record that a hook made stale is
    // not replayed.
    kept.version = 0;
    WalkPass(pass, 0, n, &kept, f);
    if (GameObject::LifeVersion() == version) kept.version = version;
}

// Zero stands for nothing kept, which forces full walks next time; this relies on LifeVersion()
// not returning 0.
void Runtime::ForgetRunnable() {
    runnableUpdates_.version = runnableLateUpdates_.version = runnableFixedUpdates_.version = 0;
    startsSettled_ = 0;
}

void Runtime::StartPass() {
    // Nobody left unstarted could start while nothing changes life.
    const std::uint64_t version = GameObject::LifeVersion();
    if (startsSettled_ == version) return;
    const std::size_t n = unstarted_.size();
    WalkPass(unstarted_, 0, n, nullptr, [this](Component* c) {
        if (!c->started_) {
            // Set before the call so Start() can't run twice; passesChanged_ makes FreeDestroyed()
            // drop the entry.
            c->started_ = true;
            passesChanged_ = true;
            c->Start();
        }
    });
    if (GameObject::LifeVersion() == version) startsSettled_ = version;
}

// Update, with the Start of a component that has not started yet run in its place in the
// creation order: the two lists are walked together by creation sequence.
void Runtime::UpdatePass() {
    const std::size_t nu = updates_.size(), ns = unstarted_.size();
    const std::uint64_t version = GameObject::LifeVersion();
    if (runnableUpdates_.version == version && startsSettled_ == version) {
        for (const std::uint32_t i : runnableUpdates_.entries) {
            updates_[i].component->Update();
            if (GameObject::LifeVersion() != version) {
                // A hook changed what runs: both lists are read as they stand after this one.
                const auto j = std::upper_bound(
                    unstarted_.begin(), unstarted_.begin() + static_cast<std::ptrdiff_t>(ns), updates_[i].sequence,
                    [](std::uint64_t seq, const PassEntry& e) { return seq < e.sequence; });
                // With sequence 12 just updated and 5, 12 and 15 in the unstarted list, j points
                // at 15, since the places up to 12 have had their turn.
                return WalkUpdates(i + 1, static_cast<std::size_t>(j - unstarted_.begin()), nu, ns, nullptr);
            }
        }
        return;
    }
    runnableUpdates_.entries.clear();
    runnableUpdates_.version = 0;
    WalkUpdates(0, 0, nu, ns, &runnableUpdates_);
    // Whoever could start has started: the same holds for the next frames at this version.
    if (GameObject::LifeVersion() == version) runnableUpdates_.version = startsSettled_ = version;
}

// Merges the two sorted lists. With updates 3 and 7 and unstarted 5 and 7, component 3 is updated,
// 5 is started, then 7 is started and updated. A null u or s means that list has run out.
void Runtime::WalkUpdates(std::size_t i, std::size_t j, std::size_t nu, std::size_t ns, Runnable* record) {
    for (;;) {
        Component* u = nullptr;
        Component* s = nullptr;
        while (i < nu && !(updates_[i].awoken && (u = updates_[i].component))) ++i;
        while (j < ns && !(unstarted_[j].awoken && (s = unstarted_[j].component))) ++j;
        if (!u && !s) break;
        Component* c = nullptr;
        const std::size_t at = i;
        if (u && (!s || u->sequence_ <= s->sequence_)) {
            c = u;
            ++i;
            if (s == u) ++j;
        } else {
            c = s;
            ++j;
        }
        if (!Runs(c)) continue;
        if (!c->started_) {
            c->started_ = true;
            passesChanged_ = true;
            c->Start();
        }
        if (c == u) {
            if (record) record->entries.push_back(static_cast<std::uint32_t>(at));
            c->Update();
        }
    }
}

void Runtime::Frame(double realDelta) {
    inFrame_ = true;
    Time::BeginFrame(realDelta);
    Assets::CompletePending();

    // Start() comes before the first fixed step; components added after this point can still be
    // started in UpdatePass().
    StartPass();

    fixedAccumulator_ += Time::DeltaTime();
    // Runs as many whole fixed steps as the time allows and carries the rest over: with a step of
    // 0.02, an accumulated 0.05 gives two steps and leaves 0.01. The tolerance still counts a step
    // that rounding left just short.
    while (fixedAccumulator_ >= Time::FixedDeltaTime - 1e-7) {
        fixedAccumulator_ -= Time::FixedDeltaTime;
        Time::BeginFixedStep();
        ForEachInPass(fixedUpdates_, runnableFixedUpdates_, [](Component* c) { c->FixedUpdate(); });
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(Time::FixedDeltaTime);
        Time::EndFixedStep();
    }

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeUpdate();
    UpdatePass();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update();
    routines_.Tick();
    ForEachInPass(lateUpdates_, runnableLateUpdates_, [](Component* c) { c->LateUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

    // Freeing and scene loading come after the last walk, since both can compact the pass lists
    // and would invalidate indices in use.
    FreeDestroyed();
    SceneManager::ProcessPendingLoad();
    inFrame_ = false;
}

void Runtime::UnloadSceneObjects() {
    // References are collected first because FreeNow() edits roots_ and its hooks may free other
    // roots.
    std::vector<Ref<GameObject>> doomed;
    for (auto* r : roots_)
        if (!r->kept_) doomed.emplace_back(r);
    for (auto& r : doomed)
        if (auto* g = r.Get()) FreeNow(g);
    FreeDestroyed();
}

// Frees the kept roots as well, unlike a scene change. Routines go first, while their components
// still exist.
void Runtime::Reset() {
    routines_.Clear();
    std::vector<Ref<GameObject>> all;
    for (auto* r : roots_) all.emplace_back(r);
    for (auto& r : all)
        if (auto* g = r.Get()) FreeNow(g);
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    unstarted_.clear();
    updates_.clear();
    lateUpdates_.clear();
    fixedUpdates_.clear();
    passesChanged_ = false;
    ForgetRunnable();
    objects_.clear();
    roots_.clear();
    fixedAccumulator_ = 0;
    SceneManager::Reset();
    Assets::Reset();
    Time::Reset();
    for (auto& s : systems_) s->OnReset();
}

void Runtime::AddSystem(std::shared_ptr<System> system) { systems_.push_back(std::move(system)); }
void Runtime::RemoveSystem(System* system) {
    std::erase_if(systems_, [system](const std::shared_ptr<System>& s) { return s.get() == system; });
}

// ---------------------------------------------------------------- scenes
namespace {
struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    Scene active;
    int nextHandle = 1;
    std::string pending;
    bool hasPending = false;
    Event<Scene, Scene> changed;
    Event<Scene> loaded;
};
SceneState& Scenes() {
    static SceneState s;
    return s;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { Scenes().builders[name] = std::move(builder); }
bool SceneManager::HasScene(const std::string& name) { return Scenes().builders.count(name) > 0; }
// Only stores the request. A second call before the switch replaces the first, while an unknown
// name leaves an earlier request in place.
void SceneManager::LoadScene(const std::string& name) {
    auto& s = Scenes();
    if (!s.builders.count(name)) {
        Log::Error(fmt::format("Scene '{}' couldn't be loaded because it is not registered", name));
        return;
    }
    s.pending = name;
    s.hasPending = true;
}
Scene SceneManager::GetActiveScene() { return Scenes().active; }
Event<Scene, Scene>& SceneManager::ActiveSceneChanged() { return Scenes().changed; }
Event<Scene>& SceneManager::SceneLoaded() { return Scenes().loaded; }
bool SceneManager::HasPendingLoad() { return Scenes().hasPending; }

void SceneManager::ProcessPendingLoad() {
    auto& s = Scenes();
    if (!s.hasPending) return;
    // Cleared first so that a LoadScene() call from the builder or an event handler is kept for
    // the next round.
    s.hasPending = false;
    Scene old = s.active;
    Runtime::Get().UnloadSceneObjects();
    for (auto& sys : Runtime::Get().systems_) sys->OnSceneUnload();
    // Set before the builder runs, so code in it sees the new scene as active. The handle differs
    // even when the same name is loaded again.
    s.active = Scene{s.pending, s.nextHandle++};
    Time::OnLevelLoaded();
    if (auto it = s.builders.find(s.active.name); it != s.builders.end() && it->second) it->second();
    s.changed.Invoke(old, s.active);
    s.loaded.Invoke(s.active);
}

// Builders and nextHandle survive, so scenes stay loadable and handles aren't reused; event
// subscribers are dropped.
void SceneManager::Reset() {
    auto& s = Scenes();
    s.active = {};
    s.hasPending = false;
    s.pending.clear();
    s.changed.Clear();
    s.loaded.Clear();
}

}  // namespace Engine
