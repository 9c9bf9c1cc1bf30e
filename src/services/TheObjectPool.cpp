/*
 * Keeps ready-made copies of templates under a tag, lends them out and takes them back, so that
 * play can reuse objects. Init turns the records in Pools into one GOPool per tag; the static
 * calls go to the live instance, which finds the pool by tag and passes the request on. Inside a
 * pool a copy is either in the AvailableObjects queue or in the ObjectsInUse slot that its PoolID
 * numbers, and Get and SetBack move it between the two. Records given to Add wait for Init, while
 * RuntimeAdd builds its pool at once.
 */
#include "services/TheObjectPool.h"

#include <fmt/format.h>

#include <limits>
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace Plumora {
namespace {
using Engine::GameObject;
using Engine::Log;

// Runs once the copy is placed, active and entered as in use, so a handler may already give it
// back. CallEnd is its counterpart and runs while the copy has not yet been switched off by the
// pool.
void CallBegin(GameObject* g) {
    for (auto* p : g->GetComponents<TheObjectPool::IPoolObject>()) p->PoolBeginPlay();
}
void CallEnd(GameObject* g) {
    for (auto* p : g->GetComponents<TheObjectPool::IPoolObject>()) p->PoolEndPlay();
}
}  // namespace

// "Effects/Hit.v2.asset" gives "Hit.v2": the folder and the last extension go, and a name that
// begins with its only dot stays whole. Add and RuntimeAdd use the result as the tag, so equally
// named templates from two folders compete for one pool.
std::string TheObjectPool::TemplateName(const Engine::Template& t) {
    const std::string& a = t.Address();
    auto slash = a.find_last_of('/');
    std::string name = slash == std::string::npos ? a : a.substr(slash + 1);
    auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// ---------------------------------------------------------------- GOPool
TheObjectPool::GOPool::GOPool(std::string TagToSet, std::vector<std::shared_ptr<Engine::Template>> PrefabsToSet,
                              std::int32_t Size, ResizePolicy ResizePolicyToSet, GameObject* ParentToSet)
    : Prefabs(std::move(PrefabsToSet)), Tag(std::move(TagToSet)), Resize(ResizePolicyToSet), Parent(ParentToSet) {
    // InitNewObject dereferences the template it picks without a test, so empty entries must go
    // first.
    std::erase(Prefabs, nullptr);
    // A record without templates, size or tag stays registered and empty.
    if (Prefabs.empty() || Size <= 0 || Tag.empty()) return;
    bHoldsCopies_ = true;
    ObjectsInUse.assign(static_cast<std::size_t>(Size), nullptr);
    PoolTransformn = GameObject::Create(Tag, ParentToSet);
    // Copies are made under an inactive holder so that they do not wake before they have their tag
    // and number and are switched off themselves.
    GameObject* staging = GameObject::Create(Tag + " (making)", ParentToSet);
    staging->SetActive(false);
    staging_ = staging;
    for (std::int32_t i = 0; i < Size; ++i) InitNewObject(i);
}

TheObjectPool::GOPool::~GOPool() = default;

// Counts the children of the pool's container, lent or waiting; a copy that a user moved under
// another parent is left out until SetBack returns it.
int TheObjectPool::GOPool::Count() const {
    GameObject* c = PoolTransformn.Get();
    return c ? static_cast<int>(c->Children().size()) : 0;
}

void TheObjectPool::GOPool::InitNewObject(std::int32_t IDToSet) {
    if (Prefabs.empty()) return;
    // Templates take turns. With three of them and the counter at 2, template 2 is used, the
    // counter becomes 3 and the next call wraps round to 0. Copies made later by growing continue
    // the same turn.
    std::int32_t i = LastInstantiatedPrefabIndex % static_cast<std::int32_t>(Prefabs.size());
    LastInstantiatedPrefabIndex = i + 1;
    GameObject* holder = staging_.Get();
    GameObject* copy = holder ? Prefabs[static_cast<std::size_t>(i)]->Instantiate(holder) : nullptr;
    if (!copy) {
        Log::Error("[ERROR] Error while adding objects to the pool!");
        return;
    }
    copy->SetName(TemplateName(*Prefabs[static_cast<std::size_t>(i)]));
    auto* po = copy->GetComponent<PoolObject>();
    if (!po) return;  // not poolable: it stays aside, inactive
    po->Init(Tag, IDToSet);
    // Must come before the move, since the new parent is not the inactive holder and an active
    // copy would wake there.
    copy->SetActive(false);
    copy->SetParent(PoolTransformn.Get(), false);
    AvailableObjects.emplace_back(po);
}

// Gives nullptr when the record holds no copies, or when all are lent out and the policy neither
// reuses nor grows.
GameObject* TheObjectPool::GOPool::Get(Engine::Vec2 Position, float Rotation, bool bSetPosAndRot) {
    if (!bHoldsCopies_) return nullptr;
    // Copies destroyed by someone else no longer count as available.
    std::erase_if(AvailableObjects,
                  [](const Engine::Ref<PoolObject>& r) { return !r || r->gameObject()->IsDestroyed(); });
    if (AvailableObjects.empty()) {
        if (Resize == ResizePolicy::REUSE) {
            ReuseTheOldestObject();
        } else if (Resize == ResizePolicy::GROW) {
            // Numbers start at 0, so the capacity is the next free one: with 10 slots the new copy
            // becomes number 10 and the array grows to 11. The slot has to exist before
            // GetAvailableObject enters the copy in it.
            std::int32_t n = Capacity();
            InitNewObject(n);
            ResizeObjectsInGameArray(n + 1);
        }
    }
    return GetAvailableObject(Position, Rotation, bSetPosAndRot);
}

GameObject* TheObjectPool::GOPool::GetAvailableObject(Engine::Vec2 Position, float Rotation, bool bSetPosAndRot) {
    if (AvailableObjects.empty()) return nullptr;
    // Copies leave at the front and return at the back, so the one that has waited longest goes
    // out first.
    PoolObject* po = AvailableObjects.front().Get();
    AvailableObjects.pop_front();
    if (!po) return nullptr;
    GameObject* g = po->gameObject();
    // Placed before it is switched on, so OnEnable already sees the final position.
    if (bSetPosAndRot) {
        g->SetPosition(Position);
        g->SetRotation(Rotation);
    }
    po->Timer = 0;  // each use counts its lifetime afresh
    g->SetActive(true);
    // This entry is what marks the copy as lent; without it SetBack would ignore the copy and it
    // would not return to the queue.
    if (po->PoolID >= 0 && po->PoolID < Capacity()) ObjectsInUse[static_cast<std::size_t>(po->PoolID)] = po;
    CallBegin(g);
    return g;
}

void TheObjectPool::GOPool::SetActive(PoolObject* PObject, bool bActive) {
    if (!PObject) return;
    std::int32_t id = PObject->PoolID;
    if (id < 0 || id >= Capacity()) return;
    // The argument supplies just the slot number. An empty slot means the copy is waiting, and
    // waking it there would leave an active object in the queue.
    if (PoolObject* inUse = ObjectsInUse[static_cast<std::size_t>(id)].Get()) inUse->gameObject()->SetActive(bActive);
}

PoolObject* TheObjectPool::GOPool::RemoveObjectFromUse(std::int32_t PoolID) {
    if (PoolID < 0 || PoolID >= Capacity()) {
        Log::Error(
            fmt::format("[ERROR] ObjectsInUse Capacity is nit proper! PoolID: {} Capacity: {}", PoolID, Capacity()));
        return nullptr;
    }
    // Read before the slot is cleared; nullptr tells SetBack that the copy was not lent out.
    PoolObject* po = ObjectsInUse[static_cast<std::size_t>(PoolID)].Get();
    ObjectsInUse[static_cast<std::size_t>(PoolID)].Reset();
    return po;
}

void TheObjectPool::GOPool::SetBack(PoolObject* PObject) {
    PoolObject* po = RemoveObjectFromUse(PObject->PoolID);
    if (!po) return;  // not in use: never queued twice
    GameObject* g = po->gameObject();
    // The handlers run first, while the copy still has the parent it was used under. The move then
    // brings back a copy that was attached to something else, so it no longer shares that object's
    // fate.
    CallEnd(g);
    g->SetParent(PoolTransformn.Get(), false);
    g->SetActive(false);
    AvailableObjects.emplace_back(po);
}

void TheObjectPool::GOPool::Clear() {
    for (auto& r : AvailableObjects)
        if (PoolObject* po = r.Get()) GameObject::Destroy(po->gameObject());
    for (auto& r : ObjectsInUse)
        if (PoolObject* po = r.Get()) GameObject::Destroy(po->gameObject());
    AvailableObjects.clear();
    // The slots are emptied but not removed, so the capacity stays and a growing pool numbers its
    // next copy after the old ones.
    for (auto& r : ObjectsInUse) r.Reset();
}

void TheObjectPool::GOPool::ResizeObjectsInGameArray(std::int32_t NewSize) {
    // An equal size is refused too, so a call must ask for at least one slot more.
    if (Capacity() >= NewSize) {
        Log::Error("[ERROR] Unable to shrink Array! You may implement it if you want!");
        return;
    }
    ObjectsInUse.resize(static_cast<std::size_t>(NewSize));
}

void TheObjectPool::GOPool::ReuseTheOldestObject() {
    // The copy in use the longest (earliest activation; the first in slot order among equals).
    std::int32_t index = -1;
    // Starting at infinity lets the first lent copy win, and the strict comparison keeps the
    // earlier slot: times 4.0, 2.5 and 2.5 choose slot 1. With no lent copy the index stays -1,
    // which ForceRemoveObjectFromUse reports.
    float oldest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < ObjectsInUse.size(); ++i)
        if (PoolObject* po = ObjectsInUse[i].Get(); po && po->ActivationTime < oldest) {
            oldest = po->ActivationTime;
            index = static_cast<std::int32_t>(i);
        }
    ForceRemoveObjectFromUse(index);
}

void TheObjectPool::GOPool::ForceRemoveObjectFromUse(std::int32_t Index) {
    PoolObject* po = Index >= 0 && Index < Capacity() ? ObjectsInUse[static_cast<std::size_t>(Index)].Get() : nullptr;
    if (!po) {
        Log::Error(fmt::format("[ERROR] RemoveObjectFromUse:( {} {}", Tag, Index));
        return;
    }
    CallEnd(po->gameObject());
    ObjectsInUse[static_cast<std::size_t>(Index)].Reset();
    // Switching off makes the coming SetActive(true) a fresh enable that renews ActivationTime;
    // otherwise this copy would remain the oldest and be taken again next time. Unlike SetBack,
    // this leaves the parent as it is.
    po->gameObject()->SetActive(false);
    AvailableObjects.emplace_back(po);
}

// ---------------------------------------------------------------- set-up
void TheObjectPool::Init() {
    // When several scene objects share a name, the first in the list is the one GetSceneObject
    // finds.
    if (SceneObjects) {
        SceneObjDic.emplace();
        for (auto& r : *SceneObjects)
            if (GameObject* g = r.Get(); g && !SceneObjDic->count(g->Name())) (*SceneObjDic)[g->Name()] = g;
    }
    if (Pools)
        for (const Pool& p : *Pools) InitSinglePool(&p);
    // Looked up once and kept; PlayVFX plays nothing without it.
    Cam = Engine::Camera::Main();
    if (!Cam) Log::Error("Unable to find main Camera on the scene!", gameObject());
}

void TheObjectPool::InitSinglePool(const Pool* P) {
    if (!P) return;
    if (!PoolDict) PoolDict.emplace();
    const Engine::Template* first = P->Prefabs.empty() ? nullptr : P->Prefabs.front().get();
    if (first) {
        // Look at a copy made where it cannot wake.
        GameObject* probeHolder = GameObject::Create("PoolProbe", gameObject());
        probeHolder->SetActive(false);
        GameObject* probe = first->Instantiate(probeHolder);
        // The answer is taken before the holder is destroyed, as the probe goes with it. Just the
        // first template is examined here; a later one without the marker is set aside by
        // InitNewObject.
        bool poolable = probe && probe->GetComponent<PoolObject>();
        GameObject::DestroyImmediate(probeHolder);
        if (!poolable) {
            Log::Error("[ERROR] Missing PoolObject component! " + P->Tag, gameObject());
            return;
        }
    }
    if (PoolDict->count(P->Tag)) return;  // the first record of a tag wins
    (*PoolDict)[P->Tag] = std::make_unique<GOPool>(P->Tag, P->Prefabs, P->Size, P->Resize, gameObject());
}

void TheObjectPool::Add(std::shared_ptr<Engine::Template> PrefabToPool, int Amount, ResizePolicy ResizeToSet) {
    if (!PrefabToPool) return;
    if (!Pools) Pools.emplace();
    std::string name = TemplateName(*PrefabToPool);
    // A tag already listed keeps its earlier amount and policy.
    for (auto& p : *Pools)
        if (p.Tag == name) return;
    Pools->push_back({name, {PrefabToPool}, Amount, ResizeToSet});
}

void TheObjectPool::RuntimeAdd(std::shared_ptr<Engine::Template> PrefabToPool, int Amount, ResizePolicy ResizeToSet) {
    if (!PrefabToPool) return;
    Pool p{TemplateName(*PrefabToPool), {PrefabToPool}, Amount, ResizeToSet};
    // A local record is enough because the pool takes its own copy of the tag and the template
    // list.
    InitSinglePool(&p);
}

TheObjectPool::GOPool* TheObjectPool::FindPool(const std::string& Tag) const {
    if (!PoolDict) return nullptr;
    auto it = PoolDict->find(Tag);
    return it == PoolDict->end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- instance forms
GameObject* TheObjectPool::InternalGet(const std::string& Tag, Engine::Vec2 Position, float Rotation,
                                       bool bSetPosAndRot) {
    GOPool* pool = FindPool(Tag);
    if (!pool) {
        Log::Error(fmt::format("{} [ERROR] Unable to Find Pool with TAG: {}", gameObject()->Name(), Tag), gameObject());
        return nullptr;
    }
    return pool->Get(Position, Rotation, bSetPosAndRot);
}

bool TheObjectPool::InternalHas(const std::string& Tag) const { return FindPool(Tag) != nullptr; }

void TheObjectPool::InternatSetActive(const std::string& Tag, PoolObject* PObject, bool bActive) {
    if (Tag.empty() || !PObject) return;
    // An unknown tag passes silently here, while InternalGet and InternalPutBack log it.
    if (GOPool* pool = FindPool(Tag)) pool->SetActive(PObject, bActive);
}

void TheObjectPool::InternalPutBack(PoolObject* PObject) {
    // The copy finds its way home by the tag stored in its marker, so PoolTag must not change
    // while it is lent out.
    GOPool* pool = FindPool(PObject->PoolTag);
    if (!pool) {
        Log::Error(fmt::format("{} [ERROR] Unable to Find Pool with TAG: {}", gameObject()->Name(), PObject->PoolTag),
                   gameObject());
        return;
    }
    pool->SetBack(PObject);
}

GameObject* TheObjectPool::InternalGetSceneObject(const std::string& Tag) const {
    if (Tag.empty() || !SceneObjDic) return nullptr;
    auto it = SceneObjDic->find(Tag);
    return it == SceneObjDic->end() ? nullptr : it->second.Get();
}

// ---------------------------------------------------------------- class-wide
GameObject* TheObjectPool::Get(const std::string& Tag, Engine::Vec2 Position, float Rotation, bool bSetPosAndRot) {
    // A missing instance or empty tag yields nullptr without a log entry; an unknown tag is logged
    // further down.
    if (!Exist() || Tag.empty()) return nullptr;
    return I()->InternalGet(Tag, Position, Rotation, bSetPosAndRot);
}
GameObject* TheObjectPool::Get(const std::string& Tag, bool bSetPosAndRot) { return Get(Tag, {}, 0.f, bSetPosAndRot); }

GameObject* TheObjectPool::PlayVFX(const std::string& StrID, Engine::Vec2 Pos, float Rot) {
    if (!Exist()) return nullptr;
    Engine::Camera* cam = I()->Cam.Get();
    // The screen test comes before Get, so an effect nobody would see does not use up a copy or
    // force the reuse of a visible one.
    if (!cam || !cam->IsOnScreen(Pos, 0, 0)) return nullptr;
    return Get(StrID, Pos, Rot, true);
}

bool TheObjectPool::Has(const std::string& Tag) {
    // Lets a caller test a tag without the error that Get logs for an unknown one.
    if (Tag.empty() || !Exist() || !I()->PoolDict) return false;
    return I()->InternalHas(Tag);
}

void TheObjectPool::SetActive(const std::string& Tag, PoolObject* PObject, bool bActive) {
    if (Exist()) I()->InternatSetActive(Tag, PObject, bActive);
}

void TheObjectPool::PutBack(PoolObject* PObject) {
    if (!Exist()) {
        Log::Error("[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists.");
        return;
    }
    // InternalPutBack and SetBack read the marker without testing it, so it has to be checked
    // here.
    if (!PObject || !PObject->gameObject() || PObject->gameObject()->IsDestroyed()) {
        Log::Error("[ERROR] Trying to return NULL Object to the pool!");
        return;
    }
    I()->InternalPutBack(PObject);
}

GameObject* TheObjectPool::GetSceneObject(const std::string& Tag) {
    if (!Exist()) return nullptr;
    return I()->InternalGetSceneObject(Tag);
}

std::shared_ptr<Engine::Material> TheObjectPool::GetMaterial(int Index) {
    if (!Exist()) return nullptr;
    auto& m = I()->Materials;
    // Tested before the cast, since a negative index would turn into a huge unsigned one.
    if (Index < 0 || Index >= static_cast<int>(m.size())) return nullptr;
    return m[static_cast<std::size_t>(Index)];
}

// This object is also the parent of the pools' containers.
GameObject* TheObjectPool::GetTransform() { return Exist() ? I()->gameObject() : nullptr; }

}  // namespace Plumora
