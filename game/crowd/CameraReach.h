#pragma once

#include "engine/core/Math.h"
#include "game/crowd/ViewVolume.h"

#include <optional>

class MainCamera;

/// What the main camera shows now, and what it has left behind for good, taken once and asked about many
/// points. The camera follows its target down the slope (world +z) and climbs back up it by only a few
/// units, at the finish; so a point up the slope from the target and kBehindMargin out of view stays out
/// of sight. Neither a knocked-out part's flight, a ramp jump lifting the camera, nor the camera's move to
/// the winner brings it back, whichever way the camera looks.
class CameraReach
{
public:
    /// How far out of view a point up the slope from the target counts as left behind. [Units: world units]
    static constexpr float kBehindMargin = 15.0f;

    /// The reach of `camera` now; none without a camera or its view. Without a target nothing is left behind.
    static std::optional<CameraReach> Of(const MainCamera* camera);

    const ViewVolume& View() const { return m_view; }
    /// Whether the camera will not see `point` again.
    bool LeftBehind(const Snow::Vector3& point) const
    {
        return point.z < m_targetZ && !m_view.Sees(point, kBehindMargin);
    }

private:
    CameraReach(const ViewVolume& view, float targetZ) : m_view(view), m_targetZ(targetZ) {}

    ViewVolume m_view;
    float m_targetZ;
};
