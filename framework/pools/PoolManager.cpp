#include "framework/pools/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Quarn::Pool
{

void PoolManager::OnCreate()
{
    EnsureRoot();
}

void PoolManager::EnsureRoot()
{
    if (m_root)
        return;
    // The singleton holder may be reached while a template is being built, which delays OnCreate; the
    // first pool then makes the root itself.
    Snow::SceneObject* root = GetSceneObject().GetScene().CreateObject("[PoolManager]");
    root->GetTransform().SetParent(&GetSceneObject().GetTransform(), true);
    m_root = &root->GetTransform();
}

void PoolManager::InitPool(std::string_view poolName, int initialSize)
{
    if (FindPool(poolName))
    {
        Snow::Log::Warning("[PoolManager] - Pool \"{0}\" already exists. Don't need to register it again.",
                           poolName);
        return;
    }
    EnsureRoot();
    auto pool = std::make_unique<Pool>(*this, std::string(poolName), initialSize);
    Pool* raw = pool.get();
    // A hook of an object made during the construction may have asked for this very name and so made the
    // pool already; that one stays, and this one's objects go back to it through the object-to-pool map.
    if (m_pools.try_emplace(std::string(poolName), std::move(pool)).second)
        m_poolOrder.push_back(raw);
}

void PoolManager::Reserve(std::string_view poolName, int freeObjects)
{
    if (Pool* pool = FindPool(poolName))
        pool->Reserve(freeObjects);
}

int PoolManager::MadeAhead() const
{
    int n = 0;
    for (const Pool* pool : m_poolOrder) n += pool->MadeAhead();
    return n;
}

int PoolManager::MadeAheadSceneObjects() const
{
    int n = 0;
    for (const Pool* pool : m_poolOrder) n += pool->MadeAheadSceneObjects();
    return n;
}

bool PoolManager::HasPool(std::string_view poolName) const
{
    return FindPool(poolName) != nullptr;
}

Snow::SceneObject* PoolManager::GetObject(std::string_view poolName)
{
    return GetPool(poolName).GetObject();
}

void PoolManager::RecoverObject(Snow::SceneObject* recovery)
{
    if (!recovery)
    {
        Snow::Log::Error("this recovery obj = {0} doesn't register", "null");
        return;
    }
    const auto it = m_objMapPoolName.find(recovery->GetInstanceID());
    if (it == m_objMapPoolName.end())
    {
        Snow::Log::Error("this recovery obj = {0} doesn't register", ObjectText(*recovery));
        return;
    }
    GetPool(it->second).RecoveryObject(recovery);
}

void PoolManager::RecoverAllObjs(std::string_view poolName)
{
    GetPool(poolName).RecoveryAllObjs();
}

void PoolManager::RecoverAllPools()
{
    // A reset hook may create a pool; the index walk takes it in too.
    for (size_t i = 0; i < m_poolOrder.size(); ++i) m_poolOrder[i]->RecoveryAllObjs();
}

const Pool::ObjectList& PoolManager::GetAllObjs(std::string_view poolName)
{
    return GetPool(poolName).GetObjs();
}

void PoolManager::SetObject(std::string_view poolName, Snow::SceneObject* recovery)
{
    GetPool(poolName).RecoveryObject(recovery);
}

void PoolManager::RegisterObj(std::string_view poolName, Snow::SceneObject* obj)
{
    if (!obj)
        return;
    std::string& name = m_objMapPoolName[obj->GetInstanceID()];
    if (name != poolName)
        name = poolName;
}

Pool& PoolManager::GetPool(std::string_view poolName)
{
    if (Pool* pool = FindPool(poolName))
        return *pool;
    Snow::Log::Warning(
        "[PoolManager] - Pool \"{0}\" doesn't exist. Register a new \"{1}\" pool with initial size 1.",
        poolName, poolName);
    InitPool(poolName, 1);
    return *FindPool(poolName);
}

Pool* PoolManager::FindPool(std::string_view poolName) const
{
    const auto it = m_pools.find(poolName);
    return it == m_pools.end() ? nullptr : it->second.get();
}

std::string PoolManager::ObjectText(const Snow::SceneObject& obj)
{
    // The object's text form: its name and the kind of thing it is.
    return fmt::format("{0} (SceneObject)", obj.GetName());
}

}  // namespace Quarn::Pool
