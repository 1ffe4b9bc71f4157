#pragma once

#include "game/base/Wired.h"
#include "game/ui/UIWindow.h"

namespace Snow
{
class SceneObject;
class CanvasGroup;
class Text;
class Button;
}  // namespace Snow

/// The finish screen: the win panel with the counted reward and a continue button, or the lose panel with
/// a try-again button.
class FinishUI : public UIWindow, public Wired
{
public:
    /// Opens the win panel (counting `targetCoin` up) or the lose panel.
    void Init(int targetCoin, bool isWin);
    /// Continue: banks the full reward, then starts the next level.
    void OnClickNext();
    /// Try again: replays the level; no coins change.
    void OnClickTryAgain();
    /// Watch replay: the level just played, shown from its start; the screen waits meanwhile.
    void OnClickWatchReplay();
    /// The lose panel's account of the run: its score and how far down the slope it got.
    /// [Limits: progress 0..1]
    void ShowHowFar(int score, float progress);

    /// The number the count-up shows now, and the reward of the last Init.
    int CurrentValue() const { return m_currentVale; }
    int TargetCoin() const { return m_targetCoin; }

    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_win", m_win);
        refs.Need("m_coinGroup", m_coinGroup);
        refs.Need("m_coinTxt", m_coinTxt);
        refs.Need("m_victoryEffect", m_victoryEffect);
        refs.Need("m_clickContinue", m_clickContinue);
        refs.Need("m_loseWin", m_loseWin);
        refs.Need("m_loseTryAgain", m_loseTryAgain);
        refs.Need("m_loseClickImg", m_loseClickImg);
        refs.Need("m_watchReplay", m_watchReplay);
        refs.Need("m_loseScoreTxt", m_loseScoreTxt);
        refs.Need("m_loseDistanceTxt", m_loseDistanceTxt);
    }

    // Set by the template.
    Snow::SceneObject* m_win = nullptr;
    Snow::CanvasGroup* m_coinGroup = nullptr;
    Snow::Text* m_coinTxt = nullptr;
    Snow::SceneObject* m_victoryEffect = nullptr;
    Snow::Button* m_clickContinue = nullptr;
    Snow::SceneObject* m_loseWin = nullptr;
    Snow::Button* m_loseTryAgain = nullptr;
    Snow::CanvasGroup* m_loseClickImg = nullptr;
    /// Shown with the panel's own button while the program offers a replay.
    Snow::Button* m_watchReplay = nullptr;
    /// The lose panel's score line and the share of the slope skied, in its ring.
    Snow::Text* m_loseScoreTxt = nullptr;
    Snow::Text* m_loseDistanceTxt = nullptr;

protected:
    void Tick(float dt) override;
    void OnDisable() override;

private:
    int m_currentVale = 0;
    int m_targetCoin = 0;
};
