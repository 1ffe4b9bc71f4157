#pragma once

#include "engine/core/Math.h"

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>

namespace glm
{
// Failures print vectors as numbers rather than as bytes.
inline void PrintTo(const vec2& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const vec3& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace SnowTest
{

MATCHER_P2(VectorNear, expected, eps,
           "is within " + testing::PrintToString(eps) + " of " + testing::PrintToString(expected) +
               " on every axis")
{
    for (int i = 0; i < expected.length(); ++i)
    {
        const float off = std::fabs(arg[i] - expected[i]);
        if (!(off <= eps))
        {
            *result_listener << "axis " << i << " is " << off << " off";
            return false;
        }
    }
    return true;
}

/// Matches a vector within `eps` of `expected` on every axis:
///     EXPECT_THAT(t.LocalPosition(), SnowTest::IsNear({11, 2, 3}));
inline auto IsNear(const Snow::Vector2& expected, float eps = 1e-4f)
{
    return VectorNear(expected, eps);
}
inline auto IsNear(const Snow::Vector3& expected, float eps = 1e-4f)
{
    return VectorNear(expected, eps);
}

}  // namespace SnowTest
