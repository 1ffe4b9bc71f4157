#include "framework/pools/Pool.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "framework/pools/PoolManager.h"

#include <fmt/format.h>

namespace Quarn::Pool
{

Pool::Pool(PoolManager& manager, std::string path, int initialSize)
    : m_manager(manager), m_path(std::move(path))
{
    Snow::Scene& scene = manager.GetSceneObject().GetScene();
    m_root = scene.CreateObject(fmt::format("[Pool] {0}", m_path));
    m_root->GetTransform().SetParent(manager.Root(), true);
    if (initialSize <= 0)
        return;
    m_pools.reserve(static_cast<size_t>(initialSize));
    for (int i = 0; i < initialSize; ++i)
    {
        Snow::SceneObject* obj = MakeObject();
        if (!obj)
            break;
        ResetObject(obj);
        Adopt(obj);
    }
}

Pool::~Pool()
{
    for (const Snow::Ref<Snow::SceneObject>& ref : m_pools)
        if (Snow::SceneObject* obj = ref.Get())
            obj->CountSwitchOffs(nullptr);
}

Snow::SceneObject* Pool::GetObject()
{
    if (Snow::SceneObject* obj = GetPoolObject())
    {
        obj->SetActive(true);
        return obj;
    }
    Snow::SceneObject* obj = MakeObject();
    if (!obj)
        return nullptr;
    // A new object's components see the same off-on transition as a reused one.
    ResetObject(obj);
    obj->SetActive(true);
    Adopt(obj);
    return obj;
}

void Pool::RecoveryObject(Snow::SceneObject* recovery)
{
    if (recovery)
        ResetObject(recovery);
}

void Pool::RecoveryAllObjs()
{
    DropDestroyed();
    // A hook run by the reset may take objects out again and grow the list; the index walk keeps up.
    for (size_t i = 0; i < m_pools.size(); ++i)
        if (Snow::SceneObject* obj = m_pools[i].Get())
            ResetObject(obj);
}

Snow::SceneObject* Pool::GetPoolObject()
{
    if (m_switchOffsSeen != m_switchOffs)
    {
        m_switchOffsSeen = m_switchOffs;
        m_searchFrom = 0;
    }
    for (size_t i = m_searchFrom; i < m_pools.size(); ++i)
    {
        Snow::SceneObject* obj = m_pools[i].Get();
        if (!obj)
        {
            DropDestroyed();
            return GetPoolObject();
        }
        // A free object handed out is in use from here on, and one whose destruction is asked for stays
        // out of use: neither comes free again without a switch-off.
        m_searchFrom = i + 1;
        if (!obj->ActiveSelf() && !obj->IsDestroyRequested())
            return obj;
    }
    m_searchFrom = m_pools.size();
    return nullptr;
}

void Pool::ResetObject(Snow::SceneObject* obj)
{
    Snow::Transform& t = obj->GetTransform();
    t.SetParent(&m_root->GetTransform(), false);
    t.SetLocalPosition(Snow::Vector3(0.0f));
    obj->SetActive(false);
}

Snow::SceneObject* Pool::MakeObject()
{
    Snow::SceneObject* obj = m_manager.GetSceneObject().GetScene().Instantiate(m_path);
    if (!obj)
        Snow::Log::Error("[PoolManager] - No template \"{0}\" to make a pooled object from.", m_path);
    return obj;
}

void Pool::Adopt(Snow::SceneObject* obj)
{
    m_pools.emplace_back(obj);
    obj->CountSwitchOffs(&m_switchOffs);
    m_manager.RegisterObj(m_path, obj);
}

void Pool::DropDestroyed()
{
    // Only an object a user left below a scene object that went away can die; it is no longer ours.
    std::erase_if(m_pools, [](const Snow::Ref<Snow::SceneObject>& r) { return !r; });
    m_searchFrom = 0;
}

}  // namespace Quarn::Pool
