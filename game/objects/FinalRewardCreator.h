#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <vector>

namespace Snow
{
class SceneObject;
}

class FinalReward;

/// Lays out the row of bonus blocks behind the finish line: 8 to 13 ordinary blocks alternately right and
/// left with values and sizes growing along the row, then one last block of higher value in the middle.
class FinalRewardCreator : public Snow::Component
{
public:
    // Set by the scene.
    /// Left (x) and right (y) bound of the blocks' sideways placement. [Units: world units]
    Snow::Vector2 m_xRange{0.0f};
    /// Block colours, handed out in turn after a shuffle per row; at least one is expected.
    std::vector<Snow::Color> m_colors;

    /// Builds a hidden row for level `mapLevel` under a new root "FinalRewardRoot" and returns that root;
    /// a debut of the previous row that is still running ends here.
    Snow::SceneObject* Create(int mapLevel);
    /// Shows the blocks one after another, 0.15 s apart.
    void DebutFinalRewards();

    /// The blocks of the current row, nearest first.
    const std::vector<FinalReward*>& Rewards() const { return m_rewards; }
    int ColorIdx() const { return m_colorIdx; }

private:
    Snow::Color GetColor();
    Snow::Routine StartDebut();

    int m_colorIdx = 0;
    std::vector<FinalReward*> m_rewards;
};
