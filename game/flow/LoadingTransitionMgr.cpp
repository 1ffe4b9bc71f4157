#include "game/flow/LoadingTransitionMgr.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

void LoadingTransitionMgr::OnCreate()
{
    // The start-up scene's overlay must still cover the screen while the game scene is being loaded.
    GetSceneObject().GetScene().MarkPersistent(&GetSceneObject());
}

bool LoadingTransitionMgr::Covering() const
{
    return m_uiRoot && m_uiRoot->ActiveInHierarchy();
}

void LoadingTransitionMgr::PlayFadeIn(const Snow::Color& color, float time, Callback finishCb)
{
    PlayEffect(color, time, std::move(finishCb), true);
}

void LoadingTransitionMgr::PlayFadeOut(const Snow::Color& color, float time, Callback finishCb)
{
    PlayEffect(color, time, std::move(finishCb), false);
}

void LoadingTransitionMgr::PlayEffect(const Snow::Color& color, float time, Callback finishCb, bool isFadeIn)
{
    m_color = color;
    if (m_bg)
        m_bg->SetColor(color);
    if (m_uiRoot)
        m_uiRoot->SetActive(true);
    if (!m_bgRoot)
    {
        // Without its group the overlay cannot fade, but whoever waits for the fade still must go on, and a
        // finished fade out must not leave the cover up.
        if (finishCb)
            finishCb();
        if (!isFadeIn && m_uiRoot)
            m_uiRoot->SetActive(false);
        return;
    }
    m_bgRoot->SetAlpha(isFadeIn ? 0.0f : 1.0f);
    // What is rebuilt under the cover must not be pressed, but the screen a fade out reveals is ready: a
    // player presses it as soon as it shows through.
    m_bgRoot->SetBlocksRaycasts(isFadeIn);
    Snow::Ref<LoadingTransitionMgr> self(this);
    Snow::UITweens::Fade(*m_bgRoot, isFadeIn ? 1.0f : 0.0f, time)
        .OnComplete(
            [self, cb = std::move(finishCb), isFadeIn]
            {
                if (cb)
                    cb();
                if (!isFadeIn)
                    if (LoadingTransitionMgr* mgr = self.Get(); mgr && mgr->m_uiRoot)
                        mgr->m_uiRoot->SetActive(false);
            });
}
