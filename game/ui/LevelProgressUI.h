#pragma once

#include "game/base/Wired.h"
#include "game/ui/UIWindow.h"

#include <vector>

namespace Snow
{
class Transform;
class Text;
class Image;
}  // namespace Snow

/// The level progress bar at the top of the screen: current and next level, a bar that fills toward the
/// finish line and a marker with the percentage.
class LevelProgressUI : public UIWindow, public Wired
{
public:
    /// Applies the level's colour theme, writes both level numbers, empties the bar and hides the panel.
    void Init(int previousLevel, int nextLevel);
    /// Drops the panel into place from 500 above its resting height.
    void PlayAnim();
    /// Fill of the bar. [Limits: 0 <= amount <= 1]
    void UpdateProgress(float amount);
    /// Shows or hides the next level's badge.
    void VisibleGotImg(bool visible);

    /// Fill amount last set (for tests and tools).
    float Progress() const { return m_progress; }

    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_root", m_root);
        refs.Need("m_previousLevelTxt", m_previousLevelTxt);
        refs.Need("m_nextLevelTxt", m_nextLevelTxt);
        refs.Need("m_progressBar", m_progressBar);
        refs.Need("m_nextLevelReachImg", m_nextLevelReachImg);
        refs.Need("m_progressIconRoot", m_progressIconRoot);
        refs.Need("m_progressTxt", m_progressTxt);
        refs.Need("m_initBarPos", m_initBarPos);
        refs.Need("m_changeColorImgs", m_changeColorImgs);
        refs.Need("m_changeDirectorColorImgs", m_changeDirectorColorImgs);
    }

    // Set by the template.
    Snow::Transform* m_root = nullptr;
    Snow::Text* m_previousLevelTxt = nullptr;
    Snow::Text* m_nextLevelTxt = nullptr;
    Snow::Image* m_progressBar = nullptr;
    Snow::Image* m_nextLevelReachImg = nullptr;
    Snow::Transform* m_progressIconRoot = nullptr;
    Snow::Text* m_progressTxt = nullptr;
    Snow::Transform* m_initBarPos = nullptr;
    std::vector<Snow::Image*> m_changeColorImgs;
    std::vector<Snow::Image*> m_changeDirectorColorImgs;
    int m_progressBarImgWidth = 300;

private:
    float m_progress = 0.0f;
};
