#include "engine/nav/NavGeometry.h"

#include "engine/core/Trig.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Snow
{

namespace
{

// The 12 triangles of a box whose corners are numbered by bits (x, y, z).
const std::vector<int>& BoxFaces()
{
    static const std::vector<int> faces = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                           2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return faces;
}

bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void NavGeometry::Grow(const Vector3& p)
{
    if (vertices.empty())
    {
        min = max = p;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void NavGeometry::AddConvex(const std::vector<Vector3>& points, const std::vector<int>& faces,
                            const Vector3& inside)
{
    for (const Vector3& p : points)
        if (!Finite(p))
            return;
    const int base = VertexCount();
    for (const Vector3& p : points)
    {
        Grow(p);
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
    }
    for (size_t i = 0; i + 2 < faces.size(); i += 3)
    {
        int a = faces[i];
        int b = faces[i + 1];
        int c = faces[i + 2];
        const Vector3& pa = points[static_cast<size_t>(a)];
        const Vector3 n =
            glm::cross(points[static_cast<size_t>(b)] - pa, points[static_cast<size_t>(c)] - pa);
        // Recast takes a face as walkable from its normal, so every face must point away from the solid.
        if (glm::dot(n, (pa + points[static_cast<size_t>(b)] + points[static_cast<size_t>(c)]) / 3.0f -
                            inside) < 0.0f)
            std::swap(b, c);
        triangles.insert(triangles.end(), {base + a, base + b, base + c});
    }
}

void NavGeometry::AddShape(const WorldShape& s)
{
    if (s.IsBox())
    {
        std::vector<Vector3> corners;
        for (int i = 0; i < 8; ++i)
        {
            const Vector3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
            corners.push_back(s.center + s.axes * (sign * s.half));
        }
        AddConvex(corners, BoxFaces(), s.center);
        return;
    }
    // An eight-sided prism around the segment, reaching the caps' ends.
    Vector3 axis = s.b - s.a;
    const float len = glm::length(axis);
    axis = len > 1e-5f ? axis / len : Vector3(0, 1, 0);
    const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 u = glm::normalize(glm::cross(axis, helper));
    const Vector3 v = glm::cross(axis, u);
    const Vector3 ends[2] = {s.a - axis * s.radius, s.b + axis * s.radius};
    std::vector<Vector3> points;
    for (const Vector3& end : ends)
        for (int k = 0; k < 8; ++k)
        {
            const float angle = static_cast<float>(k) * Mathf::Pi / 4.0f;
            // Out to the circumscribed octagon, so the prism covers the round body.
            const float r = s.radius / Mathf::Cos(Mathf::Pi / 8.0f);
            points.push_back(end + (u * Mathf::Cos(angle) + v * Mathf::Sin(angle)) * r);
        }
    std::vector<int> faces;
    for (int k = 0; k < 8; ++k)
    {
        const int k1 = (k + 1) % 8;
        faces.insert(faces.end(), {k, k1, 8 + k1, k, 8 + k1, 8 + k});
    }
    for (int k = 1; k + 1 < 8; ++k) faces.insert(faces.end(), {0, k, k + 1, 8, 8 + k, 8 + k + 1});
    AddConvex(points, faces, (s.a + s.b) * 0.5f);
}

void NavGeometry::Collect(const NavMeshSurface& surface)
{
    const NavMeshBuildSettings& settings = surface.GetSettings();
    const Transform& root = surface.GetTransform();
    std::vector<Collider*> colliders;
    surface.GetSceneObject().GetScene().GetSystem<PhysicsWorld>().GetColliders(colliders);
    Aabb volume;
    if (surface.m_hasVolume)
    {
        volume.min = surface.m_volumeCenter - glm::abs(surface.m_volumeSize) * 0.5f;
        volume.max = surface.m_volumeCenter + glm::abs(surface.m_volumeSize) * 0.5f;
    }
    for (const Collider* c : colliders)
    {
        const SceneObject& object = c->GetSceneObject();
        if (c->IsTrigger() || (settings.layerMask & (1u << object.GetLayer())) == 0)
            continue;
        if (settings.collectObjects == NavCollectObjects::Children && !c->GetTransform().IsChildOf(root))
            continue;
        // Agents must not carve holes under themselves, and flying bodies are no ground.
        if (object.GetComponentInParent<NavMeshAgent>())
            continue;
        if (const Rigidbody* rb = c->GetAttachedRigidbody(); rb && !rb->IsKinematic())
            continue;
        const Transform& t = c->GetTransform();
        const WorldShape shape = MakeWorldShape(*c, t.Position(), t.Rotation(), t.LossyScale());
        if (surface.m_hasVolume && !shape.bounds.Overlaps(volume))
            continue;
        AddShape(shape);
    }
    if (surface.m_hasArea)
    {
        WorldShape area;
        area.kind = ColliderShape::Box;
        area.center = root.TransformPoint(surface.m_areaCenter);
        area.axes = glm::mat3_cast(root.Rotation());
        area.half = glm::abs(surface.m_areaSize * root.LossyScale()) * 0.5f;
        AddShape(area);
    }
    if (surface.m_hasVolume && !Empty())
    {
        min = glm::max(min, volume.min);
        max = glm::min(max, volume.max);
    }
}

}  // namespace Snow
