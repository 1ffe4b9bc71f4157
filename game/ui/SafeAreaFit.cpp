#include "game/ui/SafeAreaFit.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace
{
Snow::Vector2 ScreenSize()
{
    return {static_cast<float>(Snow::Screen::Width()), static_cast<float>(Snow::Screen::Height())};
}

bool Same(const Snow::Rect& a, const Snow::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void SafeAreaFit::FitAnchors(Snow::RectTransform& rect, const Snow::Rect& canvasPixels)
{
    if (canvasPixels.width <= 0.0f || canvasPixels.height <= 0.0f)
        return;
    const Snow::Rect safe = Snow::Screen::SafeArea();
    rect.SetAnchorMin({safe.x / canvasPixels.width, safe.y / canvasPixels.height});
    rect.SetAnchorMax(
        {(safe.x + safe.width) / canvasPixels.width, (safe.y + safe.height) / canvasPixels.height});
}

void SafeAreaFit::OnEnable()
{
    Fit();
}

void SafeAreaFit::LateTick(float)
{
    if (!Same(Snow::Screen::SafeArea(), m_fittedSafeArea) || ScreenSize() != m_fittedScreen)
        Fit();
}

void SafeAreaFit::Fit()
{
    m_fittedSafeArea = Snow::Screen::SafeArea();
    m_fittedScreen = ScreenSize();
    Snow::RectTransform* rect = GetSceneObject().GetComponent<Snow::RectTransform>();
    if (!rect)
        return;
    const Snow::Canvas* canvas = GetSceneObject().GetComponentInParent<Snow::Canvas>();
    FitAnchors(*rect,
               canvas ? canvas->PixelRect() : Snow::Rect{0.0f, 0.0f, m_fittedScreen.x, m_fittedScreen.y});
}
