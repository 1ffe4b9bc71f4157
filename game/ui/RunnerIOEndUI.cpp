#include "game/ui/RunnerIOEndUI.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "framework/timers/TimerManager.h"
#include "framework/ui/QuarnUIUtility.h"
#include "game/base/GameEnums.h"
#include "game/ui/PlayerRankUnit.h"

namespace
{
constexpr float kRowDelayStep = 0.2f;
constexpr float kContinueDelay = 1.0f;
}  // namespace

void RunnerIOEndUI::Init(const std::vector<PlayerRankUnitData>& datas)
{
    if (m_units.empty())
        m_units = Quarn::Utils::QuarnUIUtility::CreateUIObjs(m_unitRoot, m_unit, kRowCount);

    for (size_t i = 0; i < m_units.size(); ++i)
    {
        PlayerRankUnit* row = m_units[i];
        if (!row)
            continue;
        if (i < datas.size())
        {
            row->Init(datas[i]);
            row->GetSceneObject().SetActive(true);
            row->PlayFadeIn(static_cast<float>(i) * kRowDelayStep);
        }
        else
        {
            row->GetSceneObject().SetActive(false);
        }
    }

    m_continueBtn->GetSceneObject().SetActive(false);
    Snow::Ref<Snow::Button> button(m_continueBtn);
    Quarn::Singleton<Quarn::Timer::TimerManager>::Instance()->Add(kContinueDelay,
                                                                  [button](const std::any&)
                                                                  {
                                                                      if (Snow::Button* b = button.Get())
                                                                          b->GetSceneObject().SetActive(true);
                                                                  });
}

void RunnerIOEndUI::OnClickContinue()
{
    Quarn::Singleton<Quarn::Event::EventManager>::Instance()->SendEvent(
        EventId(EGameEventTypes::ON_CLICK_RUNNER_END_UI_CONTINUE));
}
