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
    if (layer < 0 || layer >= 32 || layer == m_layer)
        return;
    m_layer = layer;
    if (m_transform.Watched())
        m_transform.Wake();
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
    if (!active && m_switchOffs)
        ++*m_switchOffs;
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

void SceneObject::RefreshActiveInHierarchy() { m_scene.m_lifecycle.RefreshActive(*this); }

}  // namespace Snow
