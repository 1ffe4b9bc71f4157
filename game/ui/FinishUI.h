#pragma once

#include "game/base/Wired.h"
#include "game/ui/UIWindow.h"

#include "engine/core/Math.h"

#include <array>

namespace Snow
{
class SceneObject;
class CanvasGroup;
class Text;
class Button;
class Image;
}  // namespace Snow

/// The finish screen: the win panel with the counted reward and a continue button, or the lose panel with
/// a try-again button.
class FinishUI : public UIWindow, public Wired
{
public:
    /// Opens the win panel (counting `targetCoin` up) or the lose panel.
    void Init(int targetCoin, bool isWin);
    /// Continue: starts the next level. The reward shown was banked while the level earned it.
    void OnClickNext();
    /// Try again: replays the level; no coins change.
    void OnClickTryAgain();
    /// Watch replay: the level just played, shown from its start; the screen waits meanwhile.
    void OnClickWatchReplay();
    /// Lights `stars` of the win panel's three stars, from the left; the others stay dim. [Limits: 0..3]
    void ShowStars(int stars);
    /// Stars lit by the last ShowStars.
    int Stars() const { return m_starsLit; }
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
    /// The three stars over the win panel, left to right, and the colours of a lit and a dim one.
    std::array<Snow::Image*, 3> m_stars{};
    Snow::Color m_starLit = Snow::Color::White();
    Snow::Color m_starDim = Snow::Color::White();
    /// The lose panel's score line and the share of the slope skied, in its ring.
    Snow::Text* m_loseScoreTxt = nullptr;
    Snow::Text* m_loseDistanceTxt = nullptr;

protected:
    void Tick(float dt) override;
    void OnDisable() override;

private:
    int m_currentVale = 0;
    int m_targetCoin = 0;
    int m_starsLit = 0;
};
