#include "game/ui/RunnerIOStartUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "game/base/GameEnums.h"
#include "game/data/PlayerDataMgr.h"

void RunnerIOStartUI::OnCreate()
{
    m_nameInput->SetTextWithoutNotify(Quarn::Singleton<PlayerDataMgr>::Instance()->Name());
}

void RunnerIOStartUI::OnChangeName()
{
    PlayerDataMgr* data = Quarn::Singleton<PlayerDataMgr>::Instance();
    if (m_nameInput->GetText() != data->Name())
        data->SetName(m_nameInput->GetText());
}

void RunnerIOStartUI::OnClickStart()
{
    Quarn::Singleton<Quarn::Event::EventManager>::Instance()->SendEvent(
        EventId(EGameEventTypes::ON_CLICK_RUNNER_START_UI_START));
    GetSceneObject().SetActive(false);
}
