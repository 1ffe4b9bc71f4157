#pragma once

#include "engine/scene/Component.h"
#include "framework/pools/Pool.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Snow
{
class SceneObject;
class Transform;
}  // namespace Snow

namespace Quarn::Pool
{

/// Named pools of template instances for the whole process. Reach it through
/// `Quarn::Singleton<PoolManager>::Instance()`; callers talk to it by pool name and by scene object, never
/// to a `Pool`. Main thread only. Misuse is logged, never reported to the caller.
class PoolManager : public Snow::Component
{
public:
    /// Creates the pool `poolName` (also the template's resource path) with `initialSize` free objects;
    /// a name already registered only logs a warning and keeps its pool as it is.
    void InitPool(std::string_view poolName, int initialSize);
    /// Makes the pool `poolName` hold at least `freeObjects` free objects, made now and created when first
    /// handed out (see `Pool::Reserve`): a level's build makes what its play will take. An unknown name is
    /// left alone (no pool is made). [Limits: 0 or more]
    void Reserve(std::string_view poolName, int freeObjects);
    /// Objects made ahead by `Reserve` and never handed out, over every pool, and the scene objects they
    /// are made of.
    int MadeAhead() const;
    int MadeAheadSceneObjects() const;
    /// Whether `poolName` is registered; never creates a pool.
    bool HasPool(std::string_view poolName) const;
    /// A free object of the pool, active; an unknown name makes a pool of one first (with a warning), a pool
    /// without a free object grows by one. Null only when no template has that path.
    Snow::SceneObject* GetObject(std::string_view poolName);
    /// Hands `recovery` back to the pool that made it: inactive, below the pool's root, at local origin.
    /// An object no pool made is logged as an error and left untouched.
    void RecoverObject(Snow::SceneObject* recovery);
    /// Hands back every object of the pool, in use or free.
    void RecoverAllObjs(std::string_view poolName);
    /// `RecoverAllObjs` for every pool, in the order the pools were created.
    void RecoverAllPools();
    /// The pool's live list of every object it made (in use and free), not a copy.
    const Pool::ObjectList& GetAllObjs(std::string_view poolName);
    /// Parks `recovery` below the pool's root as a free object without making it one of the pool's objects.
    void SetObject(std::string_view poolName, Snow::SceneObject* recovery);
    /// Enters or overwrites the pool name that `RecoverObject` uses for `obj`.
    void RegisterObj(std::string_view poolName, Snow::SceneObject* obj);

    /// The "[PoolManager]" object, parent of every pool's root.
    Snow::Transform* Root() const { return m_root; }

protected:
    void OnCreate() override;

private:
    void EnsureRoot();
    Pool& GetPool(std::string_view poolName);
    static std::string ObjectText(const Snow::SceneObject& obj);
    Pool* FindPool(std::string_view poolName) const;

    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Snow::Transform* m_root = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Pool>, NameHash, std::equal_to<>> m_pools;
    // Creation order of the pools, for RecoverAllPools.
    std::vector<Pool*> m_poolOrder;
    std::unordered_map<int, std::string> m_objMapPoolName;
};

}  // namespace Quarn::Pool
