/*
 * Holds the effect strength in range: 1.5 is stored as 1.
 */
#include "engine/ui/GrayscaleEffect.h"

#include "engine/core/Math.h"

namespace Snow
{

void GrayscaleEffect::SetFactor(float f)
{
    m_factor = Mathf::Clamp01(f);
}

}  // namespace Snow
