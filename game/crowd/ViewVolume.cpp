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
    // The plane that left the last sphere out is asked first: the crowd's neighbours leave the view over
    // the same edge. Any plane that leaves the sphere out gives the answer, so the order changes none.
    const auto outside = [&](const Snow::Vector4& p) { return glm::dot(Snow::Vector3(p), centre) + p.w < -radius; };
    if (outside(m_planes[m_lastOut]))
        return false;
    for (std::size_t i = 0; i < m_planes.size(); ++i)
        if (i != m_lastOut && outside(m_planes[i]))
        {
            m_lastOut = i;
            return false;
        }
    return true;
}
