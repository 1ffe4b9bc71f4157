#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstddef>

namespace Snow
{
class Camera;
}

/// The space a camera shows, as its six bounding planes, taken once and asked about many spheres: the
/// crowd stops posing skiers the camera cannot see.
class ViewVolume
{
public:
    /// The volume `camera` shows now (its transform, projection and aspect as they are).
    explicit ViewVolume(const Snow::Camera& camera);

    /// Whether any of the sphere at `centre` with `radius` may be in view. [Units: world units]
    bool Sees(const Snow::Vector3& centre, float radius) const;

private:
    // Each plane's normal points inward and is of unit length; w is the offset.
    std::array<Snow::Vector4, 6> m_planes{};
    // The plane that left the last sphere out, asked first (see Sees).
    mutable std::size_t m_lastOut = 0;
};
