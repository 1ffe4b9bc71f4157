#include "game/flow/QuarnLogo.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace Quarn
{

void QuarnLogo::Play(std::function<void()> cb)
{
    m_finishCb = std::move(cb);
    if (m_logo)
        m_logo->GetSceneObject().SetActive(true);
    m_alpha = 0.0f;
    m_currentShowTime = 0.0f;
    m_animState = AnimState::FADE_IN;
    ApplyAlpha();
}

void QuarnLogo::Tick(float dt)
{
    switch (m_animState)
    {
        case AnimState::FADE_IN:
            m_alpha += dt / m_alphaTime;
            ApplyAlpha();
            if (m_alpha >= 1.0f)
                m_animState = AnimState::SHOW;
            break;
        case AnimState::SHOW:
            m_currentShowTime += dt;
            if (m_currentShowTime >= m_showTime)
            {
                m_animState = AnimState::INIT;
                if (m_finishCb)
                    m_finishCb();
            }
            break;
        case AnimState::INIT:
            break;
    }
}

void QuarnLogo::ApplyAlpha()
{
    if (m_logo)
        m_logo->SetColor(Snow::Color{1.0f, 1.0f, 1.0f, std::clamp(m_alpha, 0.0f, 1.0f)});
}

}  // namespace Quarn
