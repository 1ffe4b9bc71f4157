#pragma once

/// Something on the course that knocks out a crowd avatar and wants to know it did (an animal stops
/// chasing). The hazards live in folders above the crowd, so the avatar knows them only by this face.
class CrowdHazard
{
public:
    virtual ~CrowdHazard() = default;
    /// An avatar of the crowd touched it.
    virtual void HitPlayer() = 0;
};
