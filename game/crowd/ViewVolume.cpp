#include "game/crowd/ViewVolume.h"

#include "engine/render/Camera.h"

ViewVolume::ViewVolume(const Snow::Camera& camera)
{
    // The planes of a clip volume are sums and differences of the rows of its view-projection matrix.
    const Snow::Matrix4 m = camera.ViewProjectionMatrix();
    const auto row = [&m](int r) { return Snow::Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Snow::Vector4 w = row(3);
    for (int axis = 0; axis < 3; ++axis)
    {
        m_planes[axis * 2] = w + row(axis);
        m_planes[axis * 2 + 1] = w - row(axis);
    }
    for (Snow::Vector4& p : m_planes)
    {
        const float length = glm::length(Snow::Vector3(p));
        p = length > 0.0f ? p / length : Snow::Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

bool ViewVolume::Sees(const Snow::Vector3& centre, float radius) const
{
    for (const Snow::Vector4& p : m_planes)
        if (glm::dot(Snow::Vector3(p), centre) + p.w < -radius)
            return false;
    return true;
}
