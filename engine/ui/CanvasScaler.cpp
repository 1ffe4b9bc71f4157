#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace Snow
{

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize) const
{
    if (m_mode == ScaleMode::ConstantPixelSize)
        return m_constantScale;
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || m_referenceResolution.x <= 0.0f ||
        m_referenceResolution.y <= 0.0f)
        return 1.0f;
    // Blending in log space keeps a half-way match fair to both axes whatever the aspect.
    const float logWidth = std::log2(screenSize.x / m_referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / m_referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

}  // namespace Snow
