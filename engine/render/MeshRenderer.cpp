#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Snow
{

MeshRenderer::~MeshRenderer()
{
    if (m_system && m_batch >= 0)
        m_system->World().Remove(*this);
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh)
{
    if (mesh == m_mesh)
        return;
    m_mesh = std::move(mesh);
    // What the frame build keeps of a mesh's vertices is worked out again for the new one, whatever its
    // version.
    m_vertexBoundsVersion = 0;
    Rebatch();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material)
{
    if (material == m_material)
        return;
    m_material = std::move(material);
    Rebatch();
}

void MeshRenderer::SetCastBlobShadow(bool cast, float radius)
{
    m_blobShadow = cast;
    m_blobRadius = radius > 0.0f ? radius : m_blobRadius;
}

const Matrix4& MeshRenderer::WorldMatrix()
{
    const Transform& t = GetTransform();
    if (t.WorldVersion() != m_worldVersion)
    {
        m_world = t.LocalToWorldMatrix();
        m_worldVersion = t.WorldVersion();
    }
    return m_world;
}

void MeshRenderer::Rebatch()
{
    if (!m_system || !IsActiveAndEnabled())
        return;
    m_system->World().Remove(*this);
    m_system->World().Add(*this);
}

void MeshRenderer::OnEnable()
{
    if (!m_mesh)
        if (auto* filter = GetSceneObject().GetComponent<MeshFilter>())
            m_mesh = filter->GetMesh();
    m_system = &GetSceneObject().GetScene().GetSystem<RenderSystem>();
    m_system->World().Add(*this);
}

void MeshRenderer::OnDisable()
{
    if (m_system)
        m_system->World().Remove(*this);
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh)
{
    m_mesh = std::move(mesh);
    if (auto* r = GetSceneObject().GetComponent<MeshRenderer>())
        r->SetMesh(m_mesh);
}

void MeshFilter::OnCreate()
{
    if (!m_mesh)
        return;
    if (auto* r = GetSceneObject().GetComponent<MeshRenderer>(); r && !r->GetMesh())
        r->SetMesh(m_mesh);
}

}  // namespace Snow
