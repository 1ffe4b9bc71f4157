#pragma once

#include "engine/scene/Component.h"
#include "game/base/Wired.h"
#include "game/ui/PlayerRankUnitData.h"

#include <vector>

namespace Snow
{
class Button;
class Transform;
}  // namespace Snow

class PlayerRankUnit;

/// The race end screen: up to five ranked rows sliding in one after another, then a continue button.
class RunnerIOEndUI : public Snow::Component, public Wired
{
public:
    /// Shows the first five entries of `datas` in order (rows made on the first call) and the continue
    /// button 1 s later.
    void Init(const std::vector<PlayerRankUnitData>& datas);
    /// Bound to the continue button: sends ON_CLICK_RUNNER_END_UI_CONTINUE.
    void OnClickContinue();

    /// Rows per screen.
    static constexpr int kRowCount = 5;

    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_unit", m_unit);
        refs.Need("m_unitRoot", m_unitRoot);
        refs.Need("m_continueBtn", m_continueBtn);
    }

    // Set by the template.
    PlayerRankUnit* m_unit = nullptr;
    Snow::Transform* m_unitRoot = nullptr;
    Snow::Button* m_continueBtn = nullptr;
    /// The rows made by the first Init.
    std::vector<PlayerRankUnit*> m_units;
};
