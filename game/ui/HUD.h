#pragma once

#include "engine/scene/Component.h"
#include "game/base/Wired.h"

#include <string>

namespace Snow
{
class SceneObject;
class Text;
}

/// The overlay with the stored coins, the stored best score and the score of the current run.
class HUD : public Snow::Component, public Wired
{
public:
    /// Coin and best-score texts from the player data store.
    void UpdateUI();
    /// A count as the HUD's corner has room for it: up to 9999 in plain digits, then in thousands,
    /// millions and billions with one decimal below a hundred, to the nearest ("12.3K", "2.1M", "420K").
    static std::string ShortCount(int count);
    /// Score text, in plain decimal digits.
    void UpdateScore(int score);
    void VisibleCoin(bool visible);
    void VisibleHighScore(bool visible);
    void VisibleScoreTxt(bool visible);

    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_coinTxt", m_coinTxt);
        refs.Need("m_scoreTxt", m_scoreTxt);
        refs.Need("m_highScoreTxt", m_highScoreTxt);
    }

    // Set by the scene.
    Snow::Text* m_coinTxt = nullptr;
    Snow::Text* m_scoreTxt = nullptr;
    Snow::Text* m_highScoreTxt = nullptr;
    /// Holds the score text; hidden while the finish screen is open, whatever the score's own switch says,
    /// so the finish panel never shows a stray number behind it. May be null.
    Snow::SceneObject* m_scoreRow = nullptr;
    /// Shown while a replay is on screen, instead of live play. May be null.
    Snow::SceneObject* m_replayBadge = nullptr;

protected:
    void LateTick(float dt) override;
};
