#include "game/crowd/CrowdSpan.h"

#include "engine/scene/Transform.h"
#include "game/course/CourseTuning.h"
#include "game/crowd/Avatar.h"

#include <algorithm>

CrowdSpan CrowdSpan::Of(const std::vector<Avatar*>& crowd)
{
    CrowdSpan span;
    for (const Avatar* avatar : crowd)
    {
        const Snow::Vector3 p = avatar->GetTransform().Position();
        if (span.empty)
        {
            span.minX = span.maxX = p.x;
            span.backZ = span.frontZ = p.z;
            span.empty = false;
        }
        span.minX = std::min(span.minX, p.x);
        span.maxX = std::max(span.maxX, p.x);
        span.backZ = std::min(span.backZ, p.z);
        span.frontZ = std::max(span.frontZ, p.z);
        span.centre += p;
    }
    if (!span.empty)
        span.centre /= static_cast<float>(crowd.size());
    return span;
}

float CrowdSpan::BesideX(float wantX, float halfWidth, float limit) const
{
    if (empty)
        return wantX;
    const float reach = halfWidth + CourseTuning::SkierRadius;
    const float left = minX - reach;
    const float right = maxX + reach;
    if (wantX <= left || wantX >= right)
        return wantX;
    const bool rightFirst = wantX >= 0.5f * (minX + maxX);
    const float first = rightFirst ? right : left;
    const float second = rightFirst ? left : right;
    if (std::abs(first) <= limit)
        return first;
    if (std::abs(second) <= limit)
        return second;
    return wantX;
}
