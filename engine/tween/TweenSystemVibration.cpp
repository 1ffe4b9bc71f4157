#include "engine/core/Random.h"
#include "engine/core/Trig.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{

// The next shake direction, in units of the strength: up to `randomness` degrees away from the reverse of
// the last offset. Only the axes with a strength take part, so a vertical shake stays vertical.
Vector3 NextShakeDirection(const Vector3& lastOffset, const Vector3& strength, float randomness)
{
    Vector3 mask(0.0f);
    Vector3 previous(0.0f);
    for (int i = 0; i < 3; ++i)
        if (strength[i] != 0.0f)
        {
            mask[i] = 1.0f;
            previous[i] = -lastOffset[i] / strength[i];
        }
    const Vector3 random =
        Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)) * mask;
    Vector3 direction = random;
    if (glm::length(previous) > 1e-6f)
    {
        previous = glm::normalize(previous);
        const float maxAngle = Mathf::Clamp(randomness, 0.0f, 180.0f) * Mathf::Deg2Rad;
        const float angle = Random::Range(-maxAngle, maxAngle);
        const Vector3 side = random - previous * glm::dot(random, previous);
        direction = previous;
        if (glm::length(side) > 1e-6f)
            direction = previous * Mathf::Cos(angle) + glm::normalize(side) * Mathf::Sin(angle);
    }
    if (glm::length(direction) < 1e-6f)
        direction = mask;
    return glm::length(direction) < 1e-6f ? Vector3(0.0f) : glm::normalize(direction);
}

}  // namespace

Vector3 TweenSystem::VibrationOffset(Record& r, float t)
{
    const Vector3 amount(r.to);
    if (r.kind == ValueKind::Punch)
    {
        // A damped spring: half-swings of falling height, the back-swings scaled by the elasticity.
        const float phase = t * static_cast<float>(r.vibrato + 1) * Mathf::Pi;
        float s = Mathf::Sin(phase);
        if (s < 0.0f)
            s *= r.amount;
        return amount * s * (1.0f - t);
    }

    // Shake: `vibrato` straight segments between random offsets; the last one returns to zero.
    const int segments = std::max(r.vibrato, 1);
    const int segment = std::min(static_cast<int>(t * static_cast<float>(segments)), segments - 1);
    while (r.shakeSegment < segment)
    {
        ++r.shakeSegment;
        r.shakeFrom = r.shakeTo;
        if (r.shakeSegment == segments - 1)
        {
            r.shakeTo = Vector3(0.0f);
            continue;
        }
        const Vector3 direction = NextShakeDirection(r.shakeFrom, amount, r.amount);
        const float fade =
            r.fadeOut ? 1.0f - static_cast<float>(r.shakeSegment) / static_cast<float>(segments) : 1.0f;
        r.shakeTo = direction * amount * fade;
    }
    const float local = t * static_cast<float>(segments) - static_cast<float>(segment);
    return r.shakeFrom + (r.shakeTo - r.shakeFrom) * local;
}

void TweenSystem::WriteVibration(Record& r, const Vector3& offset)
{
    Transform* t = r.transform;
    switch (r.channel)
    {
        case Channel::LocalPosition:
        {
            Vector3 p = Vector3(r.from) + offset;
            if (r.snapping)
                p = glm::round(p);
            t->SetLocalPosition(p);
            break;
        }
        case Channel::LocalScale:
            t->SetLocalScale(Vector3(r.from) + offset);
            break;
        case Channel::LocalRotation:
            t->SetLocalRotation(glm::normalize(r.fromRotation * EulerToQuaternion(offset)));
            break;
    }
}

}  // namespace Snow
