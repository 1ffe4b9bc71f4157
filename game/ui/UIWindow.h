#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Snow
{
class RectTransform;
}

/// Base of every full-screen window. A hidden window stays switched on (its frame ticks keep running) but
/// is moved far off screen, its masks and scroll views are switched off and its root is put on the layer
/// "HideUI"; showing it undoes all three. A window starts hidden.
class UIWindow : public Snow::Component
{
public:
    /// Moves the window back to where its template had it, on the layer "UI", masks and scroll views on.
    virtual void Show();
    /// Moves the window to local (5000, 5000, 0), on the layer "HideUI", masks and scroll views off.
    virtual void Hide();
    /// Does nothing; kept for windows that open themselves.
    void Open() {}
    /// True while shown.
    bool Actived() const { return m_actived; }

protected:
    /// The creation step: remembers the root's rect transform and local position, then hides. A derived
    /// window that overrides it must call it first.
    void OnCreate() override;

    Snow::RectTransform* m_rectTransform = nullptr;
    Snow::Vector3 m_originalPos{0.0f};
    bool m_actived = false;

private:
    // The creation step may come late (a window made while a scene is still being built): whichever of
    // creation, Show and Hide runs first takes the template's placement.
    void TakeOrigin();
    void SetClipping(bool enabled);

    bool m_originTaken = false;
};
