#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Snow
{

class Canvas;
class RectTransform;

/// What a graphic draws as.
enum class GraphicKind
{
    Image,
    Text,
};

/// Base of everything a canvas draws: a colour and whether the pointer can hit it.
class Graphic : public Component
{
public:
    virtual GraphicKind Kind() const = 0;

    Color GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    /// Whether raycasts (and so pointer events) can hit this graphic.
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool v) { m_raycastTarget = v; }

    /// The rect transform of the graphic's object (added when missing).
    RectTransform& GetRectTransform();
    /// The nearest canvas at or above the graphic; null when it is not under one.
    Canvas* GetCanvas() const;

protected:
    void OnCreate() override;

private:
    Color m_color = Color::White();
    bool m_raycastTarget = true;
};

}  // namespace Snow
