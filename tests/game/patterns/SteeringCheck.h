#pragma once

#include <string>
#include <vector>

namespace PatternRules
{

/// Something a line down the slope must not touch: a capsule along z (a circle when halfLength is 0) or a
/// box.
struct Blocker
{
    float x = 0.0f, z = 0.0f;
    float radius = 0.0f;      ///< capsule radius
    float halfLength = 0.0f;  ///< capsule half length along z
    float halfX = 0.0f, halfZ = 0.0f;
    bool box = false;
    std::string what;

    static Blocker Capsule(float x, float z, float radius, float halfLength, std::string what);
    static Blocker Box(float x, float z, float halfX, float halfZ, std::string what);
};

struct SteeringResult
{
    bool passable = false;
    /// Down-slope position where every line was stopped, when not passable.
    float stuckAt = 0.0f;
    /// The blockers standing across that position.
    std::vector<std::string> nearby;
};

/// Whether a band `2 * halfWidth` wide can be steered from z 0 to `length` without touching a blocker,
/// its centre kept within +-`reach` and moving sideways at most `slope` units per unit down the slope.
/// It starts at x 0, or anywhere free when `fromAnyEntry`.
struct SteeringCheck
{
    float halfWidth = 1.5f;
    float reach = 3.25f;
    float slope = 0.6f;
    float length = 0.0f;
    bool fromAnyEntry = false;

    SteeringResult Run(const std::vector<Blocker>& blockers) const;
};

}  // namespace PatternRules
