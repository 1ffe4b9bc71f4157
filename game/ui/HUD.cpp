#include "game/ui/HUD.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "game/base/Consts.h"
#include "game/base/ReplayOffer.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/UIWindow.h"

#include <string>

namespace
{
void Visible(Snow::Text* text, bool visible)
{
    if (text)
        text->GetSceneObject().SetActive(visible);
}
}  // namespace

void HUD::UpdateUI()
{
    PlayerDataMgr* data = Quarn::Singleton<PlayerDataMgr>::Instance();
    if (m_coinTxt)
        m_coinTxt->SetText(std::to_string(data->Coin()));
    if (m_highScoreTxt)
        m_highScoreTxt->SetText(std::to_string(data->MaxScore()));
}

void HUD::UpdateScore(int score)
{
    if (m_scoreTxt)
        m_scoreTxt->SetText(std::to_string(score));
}

void HUD::VisibleCoin(bool visible)
{
    Visible(m_coinTxt, visible);
}

void HUD::VisibleHighScore(bool visible)
{
    Visible(m_highScoreTxt, visible);
}

void HUD::VisibleScoreTxt(bool visible)
{
    Visible(m_scoreTxt, visible);
}

void HUD::LateTick(float)
{
    if (m_replayBadge && m_replayBadge->ActiveSelf() != ReplayOffer::IsShowing())
        m_replayBadge->SetActive(ReplayOffer::IsShowing());
    if (!m_scoreRow)
        return;
    const MainGameUIMgr* ui = MainGameUIMgr::Instance();
    const UIWindow* finish = ui ? ui->FindUI(Consts::UI::FinishUI) : nullptr;
    const bool covered = finish && finish->Actived();
    if (m_scoreRow->ActiveSelf() == covered)
        m_scoreRow->SetActive(!covered);
}
