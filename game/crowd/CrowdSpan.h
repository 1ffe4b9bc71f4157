#pragma once

#include "engine/core/Math.h"

#include <vector>

class Avatar;

/// Where the crowd stands now, taken once: its extent across the slope and along it. Labels that must not
/// cover a skier (a tree's score popup, the crowd's own number) ask it for a place beside the crowd.
struct CrowdSpan
{
    /// The skiers' extent across the slope (world x) and along it (world z); empty for no skier.
    float minX = 0.0f;
    float maxX = 0.0f;
    float backZ = 0.0f;
    float frontZ = 0.0f;
    Snow::Vector3 centre{0.0f};
    bool empty = true;

    /// The span of `crowd`.
    static CrowdSpan Of(const std::vector<Avatar*>& crowd);

    /// World x for a label `halfWidth` wide wanted at `wantX`: `wantX` itself when it covers no skier,
    /// else the nearest place clear of the crowd on `wantX`'s side, or on the other side when that one
    /// would leave |x| <= `limit`; `wantX` when neither side has room. [Units: world units]
    float BesideX(float wantX, float halfWidth, float limit) const;
};
