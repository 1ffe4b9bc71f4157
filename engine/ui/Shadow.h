#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Snow
{

/// A copy of the graphic on the same object, drawn behind it in the effect colour, shifted by the effect
/// distance. Switched by the component's enable flag.
class Shadow : public Component
{
public:
    Color EffectColor() const { return m_effectColor; }
    void SetEffectColor(const Color& c) { m_effectColor = c; }
    /// [Units: UI units; y up]
    Vector2 EffectDistance() const { return m_effectDistance; }
    void SetEffectDistance(const Vector2& d) { m_effectDistance = d; }
    /// Multiplies the effect's alpha by the graphic's.
    bool UseGraphicAlpha() const { return m_useGraphicAlpha; }
    void SetUseGraphicAlpha(bool v) { m_useGraphicAlpha = v; }

    /// Whether the renderer draws this effect as an outline (copies in eight directions).
    virtual bool IsOutline() const { return false; }

private:
    Color m_effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 m_effectDistance{1.0f, -1.0f};
    bool m_useGraphicAlpha = true;
};

}  // namespace Snow
