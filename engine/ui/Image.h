#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/UISprite.h"

namespace Snow
{

/// A sprite (or a plain quad of its colour when it has none) filling its rect.
class Image : public Graphic
{
public:
    enum class Type
    {
        /// The whole sprite over the whole rect.
        Simple,
        /// Only the part given by the fill amount, cut horizontally from the fill origin.
        Filled,
    };
    enum class FillOrigin
    {
        Left,
        Right,
    };

    GraphicKind Kind() const override { return GraphicKind::Image; }

    const SpritePtr& GetSprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite) { m_sprite = std::move(sprite); }

    Type GetType() const { return m_type; }
    void SetType(Type t) { m_type = t; }
    /// Visible part of a filled image. [Limits: 0..1, clamped]
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    FillOrigin GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin o) { m_fillOrigin = o; }

    /// Keeps the sprite's aspect inside the rect (centred on the pivot) instead of stretching it.
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool v) { m_preserveAspect = v; }

    /// Sets the rect's size to the sprite's size in pixels (no change without a sprite).
    void SetNativeSize();

private:
    SpritePtr m_sprite;
    Type m_type = Type::Simple;
    float m_fillAmount = 1.0f;
    FillOrigin m_fillOrigin = FillOrigin::Left;
    bool m_preserveAspect = false;
};

}  // namespace Snow
