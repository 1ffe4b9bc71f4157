#include "game/ui/HUD.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "game/base/Consts.h"
#include "game/base/ReplayOffer.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/UIWindow.h"

#include <fmt/format.h>

#include <cassert>
#include <string>

namespace
{
void Visible(Snow::Text* text, bool visible)
{
    if (text)
        text->GetSceneObject().SetActive(visible);
}
}  // namespace

std::string HUD::ShortCount(int count)
{
    if (count < 10000)
        return std::to_string(count);
    const struct
    {
        long long unit;
        char suffix;
    } scales[] = {{1000LL, 'K'}, {1000000LL, 'M'}, {1000000000LL, 'B'}};
    for (const auto& s : scales)
    {
        const long long n = count;
        const long long units = (n + s.unit / 2) / s.unit;
        // A number that rounds to a thousand units is shown in the next.
        if (units >= 1000 && s.suffix != 'B')
            continue;
        const long long tenths = (n * 10 + s.unit / 2) / s.unit;
        if (tenths >= 1000)
            return fmt::format("{0}{1}", units, s.suffix);
        if (tenths % 10 == 0)
            return fmt::format("{0}{1}", tenths / 10, s.suffix);
        return fmt::format("{0}.{1}{2}", tenths / 10, tenths % 10, s.suffix);
    }
    return std::to_string(count);
}

void HUD::UpdateUI()
{
    PlayerDataMgr* data = Quarn::Singleton<PlayerDataMgr>::Instance();
    assert(m_coinTxt && m_highScoreTxt);
    // The corner holds five characters: a saved game of millions of coins must not run off the screen.
    m_coinTxt->SetText(ShortCount(data->Coin()));
    m_highScoreTxt->SetText(std::to_string(data->MaxScore()));
}

void HUD::UpdateScore(int score)
{
    assert(m_scoreTxt);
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
