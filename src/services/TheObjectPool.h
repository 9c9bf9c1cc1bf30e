// TheObjectPool: the scene's object pool and its two small registries.
//
// For each pool tag the manager keeps a fixed stock of ready, inactive copies of one or more
// templates (made from them in turn), hands one out placed and active, and takes it back
// inactive. A dry pool refuses (LIMIT), takes back the copy in use the longest and hands it
// out again (REUSE), or makes one more copy (GROW). Copies are children of a container
// object named after the tag, under the manager; they go when the manager goes.
// The manager also keeps the scene's named objects (SceneObjects, the first of a name
// wins) and a list of shared materials.
//
// Set-up: build the manager on an inactive object, fill Pools, SceneObjects and Materials,
// then activate it: Init runs as the manager registers (AManager). Copies are built under
// an inactive holder, so their components wake when first handed out, not at set-up.
//
// Every class-wide operation reaches the live manager and does nothing (answers nothing)
// when there is none. Failures log the lines below as errors and answer nothing.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AManager.h"
#include "engine/EngineFwd.h"
#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "services/PoolObject.h"

namespace Plumora {

class TheObjectPool : public AManager<TheObjectPool> {
public:
    // Told when its copy is handed out and when it is taken back.
    class IPoolObject {
    public:
        virtual ~IPoolObject() = default;
        virtual void PoolBeginPlay() = 0;
        virtual void PoolEndPlay() = 0;
    };

    struct Pool {
        enum class ResizePolicy : std::int32_t { LIMIT = 0, REUSE = 1, GROW = 2 };
        std::string Tag;
        std::vector<std::shared_ptr<Engine::Template>> Prefabs;
        std::int32_t Size = 1;
        ResizePolicy Resize = ResizePolicy::LIMIT;
    };
    using ResizePolicy = Pool::ResizePolicy;

    class GOPool {
    public:
        GOPool(std::string TagToSet, std::vector<std::shared_ptr<Engine::Template>> PrefabsToSet, std::int32_t Size,
               ResizePolicy ResizePolicyToSet, Engine::GameObject* ParentToSet);
        ~GOPool();
        GOPool(const GOPool&) = delete;
        GOPool& operator=(const GOPool&) = delete;

        // Children of the container.
        int Count() const;
        int Capacity() const { return static_cast<int>(ObjectsInUse.size()); }
        Engine::GameObject* Get(Engine::Vec2 Position, float Rotation, bool bSetPosAndRot);
        void SetActive(PoolObject* PObject, bool bActive);
        void SetBack(PoolObject* PObject);
        void Clear();
        bool HasAvailableObjects() const { return !AvailableObjects.empty(); }
        Engine::GameObject* GetAvailableObject(Engine::Vec2 Position, float Rotation, bool bSetPosAndRot);
        PoolObject* RemoveObjectFromUse(std::int32_t PoolID);
        void InitNewObject(std::int32_t IDToSet);
        void ResizeObjectsInGameArray(std::int32_t NewSize);
        void ReuseTheOldestObject();
        void ForceRemoveObjectFromUse(std::int32_t Index);

        std::vector<std::shared_ptr<Engine::Template>> Prefabs;
        std::int32_t LastInstantiatedPrefabIndex = 0;
        std::string Tag;
        std::deque<Engine::Ref<PoolObject>> AvailableObjects;
        std::vector<Engine::Ref<PoolObject>> ObjectsInUse;
        ResizePolicy Resize = ResizePolicy::LIMIT;
        Engine::Ref<Engine::GameObject> Parent;
        Engine::Ref<Engine::GameObject> PoolTransformn;

    private:
        Engine::Ref<Engine::GameObject> staging_;  // inactive holder copies are built under
        bool bHoldsCopies_ = false;
    };

    // ------------------------------------------------------------ scene values
    Engine::Ref<Engine::Camera> Cam;
    std::optional<std::vector<Pool>> Pools;
    std::optional<std::map<std::string, std::unique_ptr<GOPool>>> PoolDict;
    std::optional<std::vector<Engine::Ref<Engine::GameObject>>> SceneObjects;
    std::optional<std::map<std::string, Engine::Ref<Engine::GameObject>>> SceneObjDic;
    std::vector<std::shared_ptr<Engine::Material>> Materials;

    // ------------------------------------------------------------ class-wide
    static Engine::GameObject* Get(const std::string& Tag, Engine::Vec2 Position, float Rotation, bool bSetPosAndRot);
    static Engine::GameObject* Get(const std::string& Tag, bool bSetPosAndRot);
    // Hands out a copy only when Pos is on the manager's camera's screen.
    static Engine::GameObject* PlayVFX(const std::string& StrID, Engine::Vec2 Pos, float Rot);
    static bool Has(const std::string& Tag);
    static void SetActive(const std::string& Tag, PoolObject* PObject, bool bActive);
    static void PutBack(PoolObject* PObject);
    static Engine::GameObject* GetSceneObject(const std::string& Tag);
    static std::shared_ptr<Engine::Material> GetMaterial(int Index);
    static Engine::GameObject* GetTransform();

    // ------------------------------------------------------------ instance
    void Init() override;
    // Records a pool of one template under the template's name for the next Init.
    void Add(std::shared_ptr<Engine::Template> PrefabToPool, int Amount, ResizePolicy ResizeToSet);
    // The same pool, set up at once.
    void RuntimeAdd(std::shared_ptr<Engine::Template> PrefabToPool, int Amount, ResizePolicy ResizeToSet);
    void InitSinglePool(const Pool* PObject);
    GOPool* FindPool(const std::string& Tag) const;

    Engine::GameObject* InternalGet(const std::string& Tag, Engine::Vec2 Position, float Rotation, bool bSetPosAndRot);
    bool InternalHas(const std::string& Tag) const;
    void InternatSetActive(const std::string& Tag, PoolObject* PObject, bool bActive);
    void InternalPutBack(PoolObject* PObject);
    Engine::GameObject* InternalGetSceneObject(const std::string& Tag) const;

    // A template's name: its address without folders and extension.
    static std::string TemplateName(const Engine::Template& t);
};

}  // namespace Plumora
