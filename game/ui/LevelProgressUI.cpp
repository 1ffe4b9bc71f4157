#include "game/ui/LevelProgressUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "game/data/ColorMgr.h"
#include "game/data/PlayerDataMgr.h"

#include <fmt/format.h>

#include <string>

void LevelProgressUI::Init(int previousLevel, int nextLevel)
{
    const int colorIdx = Quarn::Singleton<PlayerDataMgr>::Instance()->GetMapData().ColorIdx;
    if (const ColorMgr* colors = ColorMgr::Instance())
    {
        const Snow::Color bar = colors->GetProgressBarColor(colorIdx);
        const Snow::Color director = colors->GetProgressDirectorColor(colorIdx);
        for (Snow::Image* img : m_changeColorImgs) img->SetColor(bar);
        for (Snow::Image* img : m_changeDirectorColorImgs) img->SetColor(director);
    }
    m_previousLevelTxt->SetText(std::to_string(previousLevel));
    m_nextLevelTxt->SetText(std::to_string(nextLevel));
    UpdateProgress(0.0f);
    VisibleGotImg(false);
    m_progressIconRoot->GetSceneObject().SetActive(false);
    m_root->GetSceneObject().SetActive(false);
}

void LevelProgressUI::PlayAnim()
{
    Snow::Tweens::Kill(m_root, false);
    const float restY = m_initBarPos->LocalPosition().y;
    const Snow::Vector3 p = m_root->LocalPosition();
    m_root->SetLocalPosition(Snow::Vector3(p.x, restY + 500.0f, p.z));
    m_root->GetSceneObject().SetActive(true);
    Snow::Tweens::LocalMoveY(*m_root, restY, 0.6f).SetEase(Snow::Ease::OutBack).SetSnapping(false);
}

void LevelProgressUI::UpdateProgress(float amount)
{
    m_progress = amount;
    m_progressBar->SetFillAmount(amount);
    const bool showMarker = amount > 0.05f && amount < 1.0f;
    m_progressIconRoot->GetSceneObject().SetActive(showMarker);
    if (showMarker)
    {
        const Snow::Vector3 p = m_progressIconRoot->LocalPosition();
        m_progressIconRoot->SetLocalPosition(
            Snow::Vector3(static_cast<float>(m_progressBarImgWidth) * amount - 140.0f, p.y, p.z));
    }
    if (showMarker)
        m_progressTxt->SetText(fmt::format("{0}%", static_cast<int>(amount * 100.0f)));
}

void LevelProgressUI::VisibleGotImg(bool visible)
{
    m_nextLevelReachImg->GetSceneObject().SetActive(visible);
    m_nextLevelTxt->SetColor(Snow::Color::White());
}
