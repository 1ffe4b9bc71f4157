#pragma once

#include "engine/scene/Component.h"
#include "game/base/Wired.h"

#include <functional>

namespace Snow
{
class Image;
}

namespace Quarn
{

/// The maker's logo: fades in over 0.4 s, holds for 0.8 s, then calls back once.
class QuarnLogo : public Snow::Component, public Wired
{
public:
    enum class AnimState
    {
        INIT = 0,
        FADE_IN = 1,
        SHOW = 2,
    };

    /// Starts the logo from transparent; `cb` (may be empty) runs when the hold ends.
    void Play(std::function<void()> cb);

    /// Current step of the animation; INIT before Play and after the callback.
    AnimState State() const { return m_animState; }
    /// Logo alpha so far; may pass 1 in the frame that ends the fade in.
    float Alpha() const { return m_alpha; }

    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_logo", m_logo);
        refs.Need("m_bg", m_bg);
    }

    // Set by the scene.
    Snow::Image* m_logo = nullptr;
    Snow::Image* m_bg = nullptr;

protected:
    void Tick(float dt) override;

private:
    void ApplyAlpha();

    std::function<void()> m_finishCb;
    float m_alphaTime = 0.4f;
    float m_showTime = 0.8f;
    float m_alpha = 0.0f;
    float m_currentShowTime = 0.0f;
    AnimState m_animState = AnimState::INIT;
};

}  // namespace Quarn
