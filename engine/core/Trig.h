#pragma once

#include "engine/core/Math.h"

#include <cmath>

// The game's float trigonometry, worked out in double and rounded to float. The C libraries' float functions
// (sinf, atan2f...) are not correctly rounded and differ in the last bit between glibc and the browser
// build's musl for about one input in seventy, which is enough for a seed to play differently in a browser;
// their double versions round to the same float on both. So everything that decides play calls these, never
// std::sin on a float or glm's quaternion functions that do.
namespace Snow::Mathf
{
inline float Sin(float x)
{
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
inline float Cos(float x)
{
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
inline float Tan(float x)
{
    return static_cast<float>(std::tan(static_cast<double>(x)));
}
inline float Asin(float x)
{
    return static_cast<float>(std::asin(static_cast<double>(x)));
}
inline float Acos(float x)
{
    return static_cast<float>(std::acos(static_cast<double>(x)));
}
inline float Atan(float x)
{
    return static_cast<float>(std::atan(static_cast<double>(x)));
}
inline float Atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
// A double argument already has a faithful libm; taking it here would round it to float unseen.
float Sin(double) = delete;
float Cos(double) = delete;
float Tan(double) = delete;
float Asin(double) = delete;
float Acos(double) = delete;
float Atan(double) = delete;
float Atan2(double, double) = delete;

/// Rotation of `radians` about the unit `axis` (glm::angleAxis).
inline Quaternion AngleAxis(float radians, const Vector3& axis)
{
    const float s = Sin(radians * 0.5f);
    return Quaternion(Cos(radians * 0.5f), axis * s);
}

/// Spherical interpolation from `a` to `b` the short way round (glm::slerp).
inline Quaternion Slerp(const Quaternion& a, Quaternion b, float t)
{
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f)
    {
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - glm::epsilon<float>())  // nearly equal: sin(angle) would be close to 0
        return Quaternion(LerpUnclamped(a.w, b.w, t), LerpUnclamped(a.x, b.x, t), LerpUnclamped(a.y, b.y, t),
                          LerpUnclamped(a.z, b.z, t));
    const float angle = Acos(cosTheta);
    return (Sin((1.0f - t) * angle) * a + Sin(t * angle) * b) / Sin(angle);
}
}  // namespace Snow::Mathf
