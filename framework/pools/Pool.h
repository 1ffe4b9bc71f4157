#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace Quarn::Pool
{

class PoolManager;

/// One named pool of template instances. The name is also the template's resource path. An object is free
/// exactly when its own active flag is off; the pool keeps every object it ever made, in the order it made
/// them, and never destroys or drops one (only an entry whose object was destroyed elsewhere is dropped).
class Pool
{
public:
    /// The live list type: every object of the pool, in use and free, earliest first.
    using ObjectList = std::vector<Snow::Ref<Snow::SceneObject>>;

    /// Makes the root "[Pool] <path>" below the manager's root and fills it with `initialSize` free objects
    /// (none when `initialSize` is 0 or less).
    Pool(PoolManager& manager, std::string path, int initialSize);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool();

    /// The free object made earliest, switched on; or a new one when none is free (the pool grows by one).
    /// Null only when the path names no template.
    Snow::SceneObject* GetObject();
    /// Makes new free objects until at least `freeObjects` of the list are free, so that gets in play
    /// hand out objects made before it. They wait unmade inside (their components are not created) until
    /// a get hands them out, which then goes through the very steps of a get that grows the pool: for
    /// what play sees, the object is made there. [Limits: 0 or more]
    void Reserve(int freeObjects);
    /// Objects of the list that are free.
    int FreeCount() const;
    /// Objects made ahead by `Reserve` and not handed out yet, and the scene objects they are made of.
    int MadeAhead() const { return static_cast<int>(m_ahead); }
    int MadeAheadSceneObjects() const { return m_aheadSceneObjects; }
    /// Makes `recovery` free below this pool's root at local origin; does not check that it belongs here.
    void RecoveryObject(Snow::SceneObject* recovery);
    /// Makes every object of the list free, in list order, also those already free.
    void RecoveryAllObjs();
    /// The live list (not a copy).
    const ObjectList& GetObjs() const { return m_pools; }

    const std::string& Path() const { return m_path; }
    Snow::SceneObject* Root() const { return m_root; }

private:
    Snow::SceneObject* GetPoolObject();
    void ResetObject(Snow::SceneObject* obj);
    Snow::SceneObject* MakeObject();
    void Adopt(Snow::SceneObject* obj);
    void DropDestroyed();

    PoolManager& m_manager;
    Snow::SceneObject* m_root = nullptr;
    std::string m_path;
    ObjectList m_pools;
    // No object before this place in the list was free when `m_switchOffsSeen` was read; each object's
    // switch-off counts into `m_switchOffs`, so while the two agree the search may start here. A gate that
    // makes a hundred skiers from a pool of thousands in use otherwise looked at every one each time.
    size_t m_searchFrom = 0;
    std::uint32_t m_switchOffs = 0;
    std::uint32_t m_switchOffsSeen = 0;
    // The last this many objects of the list were made ahead by `Reserve` and never handed out. A get
    // always takes the earliest free object, so they are handed out in list order and stay at its end.
    size_t m_ahead = 0;
    int m_aheadSceneObjects = 0;
};

}  // namespace Quarn::Pool
