#include "framework/pools/Pool.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "framework/pools/PoolManager.h"

#include <fmt/format.h>

namespace Quarn::Pool
{

namespace
{
int SubtreeSize(const Snow::SceneObject& obj)
{
    int n = 1;
    for (const Snow::Transform* child : obj.GetTransform().Children()) n += SubtreeSize(child->GetSceneObject());
    return n;
}
}  // namespace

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
        if (m_ahead > 0 && m_searchFrom > m_pools.size() - m_ahead)
        {
            // Made ahead: created now, then the off-on transition of a new object, which (not yet in the
            // list for a new one) does not send the next search back to the start.
            --m_ahead;
            m_aheadSceneObjects -= SubtreeSize(*obj);
            obj->GetScene().ActivateUncreated(*obj);
            obj->CountSwitchOffs(nullptr);
            ResetObject(obj);
            obj->CountSwitchOffs(&m_switchOffs);
        }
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

void Pool::Reserve(int freeObjects)
{
    Snow::Scene& scene = m_manager.GetSceneObject().GetScene();
    for (int free = FreeCount(); free < freeObjects; ++free)
    {
        // Switched off before the build ends, so its components wait uncreated for the first get.
        Snow::Scene::BuildScope build(scene);
        Snow::SceneObject* obj = MakeObject();
        if (!obj)
            return;
        ResetObject(obj);
        Adopt(obj);
        ++m_ahead;
        m_aheadSceneObjects += SubtreeSize(*obj);
    }
}

int Pool::FreeCount() const
{
    int free = 0;
    for (const Snow::Ref<Snow::SceneObject>& ref : m_pools)
        if (const Snow::SceneObject* obj = ref.Get(); obj && !obj->ActiveSelf() && !obj->IsDestroyRequested())
            ++free;
    return free;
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
