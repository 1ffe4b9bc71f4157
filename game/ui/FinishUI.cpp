#include "game/ui/FinishUI.h"

#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/base/GameEventSender.h"
#include "game/base/GameFlow.h"
#include "game/base/ReplayOffer.h"
#include "game/ui/MenuKeys.h"
#include "game/ui/PauseUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr float kPanelStartX = -1000.0f;
constexpr float kSlideTime = 0.6f;
constexpr float kCountTime = 1.0f;

void SetActive(Snow::SceneObject* obj, bool active)
{
    obj->SetActive(active);
}
void SetActive(Snow::Button* button, bool active)
{
    button->GetSceneObject().SetActive(active);
}
}  // namespace

void FinishUI::Init(int targetCoin, bool isWin)
{
    m_coinGroup->SetAlpha(0.0f);
    m_currentVale = 0;
    m_targetCoin = targetCoin;

    // A screen opened again before its last opening played out must not finish that one: no late fade of
    // the coins over a lost run, no count-up or button of the other panel.
    Snow::Tweens::Kill(this, false);
    Snow::Tweens::Kill(m_coinGroup, false);
    for (Snow::SceneObject* p : {m_win, m_loseWin}) Snow::Tweens::Kill(&p->GetTransform(), false);

    SetActive(m_clickContinue, false);
    SetActive(m_win, false);
    SetActive(m_loseWin, false);
    SetActive(m_loseTryAgain, false);
    SetActive(m_watchReplay, false);
    SetActive(m_victoryEffect, false);

    Snow::SceneObject* panel = isWin ? m_win : m_loseWin;
    Snow::Transform& t = panel->GetTransform();
    Snow::Vector3 p = t.LocalPosition();
    t.SetLocalPosition(Snow::Vector3(kPanelStartX, p.y, p.z));
    if (isWin)
        Snow::UITweens::Fade(*m_coinGroup, 1.0f, kSlideTime);
    panel->SetActive(true);

    Snow::Ref<FinishUI> self(this);
    Snow::Tweens::LocalMoveX(t, 0.0f, kSlideTime)
        .SetEase(Snow::Ease::OutCubic)
        .SetSnapping(false)
        .OnComplete(
            [self, isWin, targetCoin]
            {
                FinishUI* ui = self.Get();
                if (!ui)
                    return;
                SetActive(ui->m_watchReplay, ReplayOffer::Offered());
                if (!isWin)
                {
                    SetActive(ui->m_loseTryAgain, true);
                    return;
                }
                SetActive(ui->m_victoryEffect, true);
                Snow::Tweens::ToInt([self] { return self ? self->m_currentVale : 0; },
                                    [self](int v)
                                    {
                                        FinishUI* u = self.Get();
                                        if (!u || u->m_currentVale == v)
                                            return;
                                        u->m_currentVale = v;
                                        SendGameEvent(EGameEventTypes::ON_COIN_COUNT, v);
                                    },
                                    targetCoin, kCountTime)
                    .SetEase(Snow::Ease::OutCubic)
                    .SetTarget(ui)
                    .SetLink(ui->GetLifetime());
                SetActive(ui->m_clickContinue, true);
            });
}

void FinishUI::OnClickNext()
{
    SendGameEvent(EGameEventTypes::ON_CLICK_BUTTON);
    if (GameFlow* mgr = GameFlow::Instance())
        mgr->OnContinueNextLevel();
}

void FinishUI::OnClickTryAgain()
{
    SendGameEvent(EGameEventTypes::ON_CLICK_BUTTON);
    if (GameFlow* mgr = GameFlow::Instance())
        mgr->OnContinueNextLevel();
}

void FinishUI::OnClickWatchReplay()
{
    SendGameEvent(EGameEventTypes::ON_CLICK_BUTTON);
    // Once per screen: afterwards the screen waits for its answer as before.
    SetActive(m_watchReplay, false);
    ReplayOffer::Watch();
}

void FinishUI::ShowStars(int stars)
{
    m_starsLit = std::clamp(stars, 0, static_cast<int>(m_stars.size()));
    for (size_t i = 0; i < m_stars.size(); ++i)
        if (m_stars[i])
            m_stars[i]->SetColor(static_cast<int>(i) < m_starsLit ? m_starLit : m_starDim);
}

void FinishUI::ShowHowFar(int score, float progress)
{
    m_loseScoreTxt->SetText(fmt::format("SCORE {0}", score));
    const float p = std::isfinite(progress) ? Snow::Mathf::Clamp01(progress) : 0.0f;
    // Down to the whole per cent, so a run one step short of the line never reads 100 %.
    m_loseDistanceTxt->SetText(fmt::format("{0}%", static_cast<int>(std::floor(p * 100.0f))));
}

void FinishUI::Tick(float)
{
    m_coinTxt->SetText(std::to_string(m_currentVale));
    // Without a pointer, Return, Space or the pad's A answers the panel's own button once it shows.
    if (!Actived() || PauseUI::AnyPaused())
        return;
    for (Snow::Button* button : {m_clickContinue, m_loseTryAgain})
        if (button->GetSceneObject().ActiveInHierarchy() && MenuKeys::Submit())
            button->Press();
}

void FinishUI::OnDisable()
{
    SetActive(m_victoryEffect, false);
}
