#include "game/ui/PlayerRankUnit.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/course/AtlasMgr.h"

#include <fmt/format.h>

namespace
{
constexpr int kLastMedal = 3;
constexpr float kSlideDistance = 500.0f;
constexpr float kSlideTime = 0.6f;
}  // namespace

void PlayerRankUnit::Init(const PlayerRankUnitData& data)
{
    m_playerBg->SetActive(data.IsLocalPlayer);
    m_normalBg->SetActive(!data.IsLocalPlayer);
    m_rankImg->GetSceneObject().SetActive(false);
    m_rankNumTxt->GetSceneObject().SetActive(false);

    if (data.Rank <= kLastMedal)
    {
        AtlasMgr* atlases = AtlasMgr::Instance();
        Snow::SpritePtr medal = atlases && atlases->RankIconAtlas
                                    ? atlases->RankIconAtlas->GetSprite(fmt::format("rank_{0}", data.Rank))
                                    : nullptr;
        m_rankImg->SetSprite(std::move(medal));
        m_rankImg->SetNativeSize();
        m_rankImg->GetSceneObject().SetActive(true);
    }
    else
    {
        m_rankNumTxt->SetText(fmt::format("{0}.", data.Rank));
        m_rankNumTxt->GetSceneObject().SetActive(true);
    }
    m_nameTxt->SetText(data.Name);
}

void PlayerRankUnit::PlayFadeIn(float delay)
{
    const Snow::Vector3 p = m_root->LocalPosition();
    m_root->SetLocalPosition(Snow::Vector3(p.x - kSlideDistance, p.y, p.z));
    Snow::Tweens::LocalMoveX(*m_root, p.x, kSlideTime).SetEase(Snow::Ease::OutCubic).SetDelay(delay);
}
