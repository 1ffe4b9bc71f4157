#include "engine/scene/Lifecycle.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <utility>

namespace Snow
{

void Lifecycle::Register(Component* c)
{
    // Provisional: the place in the order is taken at creation (`Awaken`), so an object made ahead and
    // switched off before its creation hooks ran takes its place when it is first switched on, as if made
    // then. Until then this keeps the order in which the components were added.
    c->m_order = m_nextOrder++;
    if (m_buildDepth > 0)
        m_pendingCreate.push_back(c);
    else
        Awaken(c);
}

void Lifecycle::EndBuild()
{
    if (--m_buildDepth > 0)
        return;
    // Awaken may build further templates, which queue their own components; keep going until none are left.
    // Those builds end in here too, so each depth has a buffer of its own; both keep their room, and a
    // pool handing out objects made ahead in play allocates nothing for their creation.
    if (m_creatingDepth == m_creating.size())
        m_creating.emplace_back();
    std::vector<Component*>& pending = m_creating[m_creatingDepth++];
    while (!m_pendingCreate.empty())
    {
        pending.clear();
        pending.swap(m_pendingCreate);
        for (Component* c : pending)
            Awaken(c);
    }
    pending.clear();
    --m_creatingDepth;
}

void Lifecycle::Awaken(Component* c)
{
    if (c->m_created || c->m_destroyed || !c->m_owner->ActiveInHierarchy())
        return;
    if (m_buildDepth > 0 &&
        std::find(m_pendingCreate.begin(), m_pendingCreate.end(), c) != m_pendingCreate.end())
        return;
    c->m_created = true;
    c->m_order = m_nextOrder++;
    Guard([&] { c->OnCreate(); });
    SyncLive(c);
}

void Lifecycle::SyncLive(Component* c)
{
    const bool should = c->m_created && c->m_enabled && !c->m_destroyed && c->m_owner->ActiveInHierarchy();
    if (should && !c->m_live)
    {
        c->m_live = true;
        RefreshHooks(c);
        Guard([&] { c->OnEnable(); });
        if (!c->m_started)
            QueueStart(c);
    }
    else if (!should && c->m_live)
    {
        c->m_live = false;
        RefreshHooks(c);
        Guard([&] { c->OnDisable(); });
    }
}

void Lifecycle::ActivateUncreated(SceneObject& object)
{
    // Created in the order they were added and after the switch-on, as the end of their build would have.
    m_uncreated.clear();
    CollectUncreated(object, m_uncreated);
    std::sort(m_uncreated.begin(), m_uncreated.end(),
              [](const Component* a, const Component* b) { return a->m_order < b->m_order; });
    BeginBuild();
    m_pendingCreate.insert(m_pendingCreate.end(), m_uncreated.begin(), m_uncreated.end());
    object.SetActive(true);
    EndBuild();
}

void Lifecycle::CollectUncreated(SceneObject& object, std::vector<Component*>& out)
{
    for (const auto& c : object.m_components)
        if (!c->m_created && !c->m_destroyed)
            out.push_back(c.get());
    for (Transform* child : object.m_transform.Children()) CollectUncreated(child->GetSceneObject(), out);
}

void Lifecycle::RefreshActive(SceneObject& object)
{
    const Transform* parent = object.m_transform.GetParent();
    const bool parentActive = parent ? parent->GetSceneObject().ActiveInHierarchy() : true;
    if (m_activationScratch.size() <= m_activationDepth)
        m_activationScratch.emplace_back();
    std::vector<SceneObject*>& changed = m_activationScratch[m_activationDepth];
    changed.clear();
    object.CollectHierarchyChanges(parentActive, changed);
    ++m_activationDepth;
    // Flags first, hooks after: a hook sees the whole subtree in its new state.
    for (size_t k = 0; k < changed.size(); ++k)
    {
        SceneObject* obj = changed[k];
        // A hook may have added components; index loop keeps up with them.
        for (size_t i = 0; i < obj->m_components.size(); ++i)
        {
            Component* c = obj->m_components[i].get();
            if (obj->m_activeInHierarchy && !c->m_created)
                Awaken(c);
            else
                SyncLive(c);
        }
    }
    --m_activationDepth;
}

void Lifecycle::Retire(const std::vector<SceneObject*>& subtree)
{
    for (size_t i = 0; i < subtree.size(); ++i)
        for (auto& c : subtree[i]->m_components)
        {
            c->m_destroyed = true;
            const bool wasLive = c->m_live;
            c->m_live = false;
            RefreshHooks(c.get());
            if (wasLive)
                Guard([&] { c->OnDisable(); });
        }
    for (size_t i = 0; i < subtree.size(); ++i)
        for (auto& c : subtree[i]->m_components)
            if (c->m_created)
                Guard([&] { c->OnDestroy(); });
    std::erase_if(m_pendingCreate, [](const Component* c) { return c->m_destroyed; });
}

void Lifecycle::Compact()
{
    std::erase_if(m_startQueue, [](const Component* c) { return c && c->m_destroyed; });
}

void Lifecycle::RefreshHooks(Component* c)
{
    const bool wanted = c->m_live && c->m_started && !c->m_destroyed;
    const std::uint8_t hooks = static_cast<std::uint8_t>(c->m_hooks & ~c->m_paused);
    const std::uint8_t want = wanted ? hooks : std::uint8_t{0};
    if (want == c->m_listed)
        return;
    const std::uint8_t changed = want ^ c->m_listed;
    c->m_listed = want;
    const std::pair<std::uint8_t, HookList*> lists[] = {
        {Component::kTick, &m_tickList}, {Component::kLateTick, &m_lateTickList},
        {Component::kPhysicsTick, &m_physicsTickList}};
    for (const auto& [bit, list] : lists)
        if (changed & bit)
        {
            if (want & bit)
                list->Add(c);
            else
                list->Remove(c);
        }
}

void Lifecycle::QueueStart(Component* c)
{
    if (c->m_startQueued)
        return;
    c->m_startQueued = true;
    m_startQueue.push_back(c);
}

void Lifecycle::RunPendingStarts()
{
    // OnStart may create components that want starting too; index loop sees them.
    for (size_t i = 0; i < m_startQueue.size(); ++i)
    {
        Component* c = m_startQueue[i];
        if (!c)
            continue;
        c->m_startQueued = false;
        if (c->m_live && !c->m_started && !c->m_destroyed)
        {
            c->m_started = true;
            RefreshHooks(c);
            Guard([&] { c->OnStart(); });
        }
    }
    m_startQueue.clear();
}

// A component whose hook is the base one drops out of that list the first time it is called.
void Lifecycle::RunPhysicsTicks(float dt)
{
    m_physicsTickList.Dispatch(m_nextOrder, [&](Component* c)
    {
        Guard([&] { c->PhysicsTick(dt); });
        if (!(c->m_hooks & Component::kPhysicsTick))
            RefreshHooks(c);
    });
}

void Lifecycle::RunTicks(float dt)
{
    m_tickList.Dispatch(m_nextOrder, [&](Component* c)
    {
        Guard([&] { c->Tick(dt); });
        if (!(c->m_hooks & Component::kTick))
            RefreshHooks(c);
    });
}

void Lifecycle::RunLateTicks(float dt)
{
    m_lateTickList.Dispatch(m_nextOrder, [&](Component* c)
    {
        Guard([&] { c->LateTick(dt); });
        if (!(c->m_hooks & Component::kLateTick))
            RefreshHooks(c);
    });
}

}  // namespace Snow
