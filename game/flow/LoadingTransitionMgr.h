#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "framework/events/Singleton.h"
#include "game/base/Wired.h"

#include <functional>

namespace Snow
{
class SceneObject;
class Image;
class CanvasGroup;
}  // namespace Snow

/// The full-screen fade overlay. It survives scene loads, so the one made by the start-up scene keeps
/// serving every fade of the game scene. Reach it through `Instance()`.
class LoadingTransitionMgr : public Snow::Component,
                             public Quarn::SceneSingleton<LoadingTransitionMgr>,
                             public Wired
{
public:
    using Callback = std::function<void()>;

    /// Brings the overlay up until it covers the screen in `color`, over `time` seconds.
    void PlayFadeIn(const Snow::Color& color, float time, Callback finishCb);
    /// Takes the overlay away again over `time` seconds; its root goes inactive at the end.
    void PlayFadeOut(const Snow::Color& color, float time, Callback finishCb);
    /// One fade; `finishCb` (may be empty) runs when the tween completes. A running fade is not stopped.
    void PlayEffect(const Snow::Color& color, float time, Callback finishCb, bool isFadeIn);

    /// Whether the overlay is up: fading in, covering the screen or fading out.
    bool Covering() const;

    /// The colour of the last fade.
    const Snow::Color& LastColor() const { return m_color; }

    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_bg", m_bg);
        refs.Need("m_bgRoot", m_bgRoot);
        refs.Need("m_uiRoot", m_uiRoot);
    }

    // Set by the scene.
    Snow::Image* m_bg = nullptr;
    Snow::CanvasGroup* m_bgRoot = nullptr;
    Snow::SceneObject* m_uiRoot = nullptr;

protected:
    void OnCreate() override;

private:
    Snow::Color m_color = Snow::Color::Black();
};
