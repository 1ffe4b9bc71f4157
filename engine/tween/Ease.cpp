/*
 * Turns a loop's time into progress by one closed formula per curve, keeping no state between
 * calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace Snow
{

float EaseValue(Ease ease, float t)
{
    // Keeps the root in InCirc real, as 1 - t * t would go negative beyond 1.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    switch (ease)
    {
        case Ease::Linear:
            return t;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCubic:
        {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic:
        {
            if (t < 0.5f)
                return 4.0f * t * t * t;
            // The halves meet at t = 0.5, where both give 0.5; t = 0.75 gives u = 0.5 and 0.9375.
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::OutQuint:
        {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::OutBack:
        {
            // The customary overshoot of 1.70158 gives about a 10 % swing past the end.
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
    }
    // Reached only by a value that names no enumerator, which then runs linearly.
    return t;
}

}  // namespace Snow
