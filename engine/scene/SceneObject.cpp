#include "engine/scene/SceneObject.h"

#include "engine/scene/Scene.h"

namespace Snow
{

SceneObject::SceneObject(Scene& scene, std::string name, int instanceId)
    : m_scene(scene), m_name(std::move(name)), m_instanceId(instanceId), m_transform(*this)
{
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer)
{
    if (layer >= 0 && layer < 32)
        m_layer = layer;
}

void SceneObject::Attach(std::unique_ptr<Component> component)
{
    Component* c = component.get();
    c->m_owner = this;
    m_components.push_back(std::move(component));
    m_scene.RegisterComponent(c);
}

void SceneObject::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

void SceneObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void SceneObject::CollectHierarchyChanges(bool parentActive, std::vector<SceneObject*>& changed)
{
    const bool now = m_activeSelf && parentActive;
    if (now == m_activeInHierarchy)
        return;
    m_activeInHierarchy = now;
    changed.push_back(this);
    for (Transform* child : m_transform.Children())
        child->GetSceneObject().CollectHierarchyChanges(now, changed);
}

void SceneObject::RefreshActiveInHierarchy()
{
    const Transform* parent = m_transform.GetParent();
    const bool parentActive = parent ? parent->GetSceneObject().ActiveInHierarchy() : true;
    if (m_scene.m_activationScratch.size() <= m_scene.m_activationDepth)
        m_scene.m_activationScratch.emplace_back();
    std::vector<SceneObject*>& changed = m_scene.m_activationScratch[m_scene.m_activationDepth];
    changed.clear();
    CollectHierarchyChanges(parentActive, changed);
    ++m_scene.m_activationDepth;
    // Flags first, hooks after: a hook sees the whole subtree in its new state.
    for (size_t k = 0; k < changed.size(); ++k)
    {
        SceneObject* obj = changed[k];
        // A hook may have added components; index loop keeps up with them.
        for (size_t i = 0; i < obj->m_components.size(); ++i)
        {
            Component* c = obj->m_components[i].get();
            if (obj->m_activeInHierarchy && !c->m_created)
                m_scene.Awaken(c);
            else
                m_scene.SyncLive(c);
        }
    }
    --m_scene.m_activationDepth;
}

}  // namespace Snow
