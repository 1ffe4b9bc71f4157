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
    for (const Snow::Ref<Snow::SceneObject>& ref : m_pools)
    {
        Snow::SceneObject* obj = ref.Get();
        if (!obj)
        {
            DropDestroyed();
            return GetPoolObject();
        }
        if (!obj->ActiveSelf() && !obj->IsDestroyRequested())
            return obj;
    }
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
    m_manager.RegisterObj(m_path, obj);
}

void Pool::DropDestroyed()
{
    // Only an object a user left below a scene object that went away can die; it is no longer ours.
    std::erase_if(m_pools, [](const Snow::Ref<Snow::SceneObject>& r) { return !r; });
}

}  // namespace Quarn::Pool
