#include "game/objects/FinalReward.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/base/Consts.h"
#include "game/base/GameEventSender.h"
#include "game/base/GameFlow.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/AvatarModelRoot.h"
#include "game/crowd/PlayerController.h"

#include <fmt/format.h>

#include <string>

namespace
{
// Where a popup starts, over the block's top, and how far it rises before it fades.
constexpr float kPopupY = 1.6f;
constexpr float kPopupRise = 1.8f;
constexpr float kPopupRiseTime = 0.6f;
constexpr float kPopupFadeTime = 0.25f;
}  // namespace

void FinalReward::Init(const FinalRewardData& rewardData)
{
    m_data = rewardData;
    m_rewardTxt->SetText(std::to_string(m_data.Reward));
    GetTransform().SetLocalScale(Snow::Vector3(m_data.Scale));
    // A tint colours this block alone and keeps the row in one instanced batch.
    m_render->SetTint(m_data.Color);
}

void FinalReward::Debut()
{
    m_modelRoot->GetSceneObject().SetActive(true);
    Punch();
}

void FinalReward::Hide()
{
    m_modelRoot->GetSceneObject().SetActive(false);
}

void FinalReward::Punch()
{
    Snow::Tweens::Kill(m_modelRoot, false);
    m_modelRoot->SetLocalScale(Snow::Vector3(1.0f));
    Snow::Tweens::Scale(*m_modelRoot, 1.2f * m_modelRoot->LocalScale().x, 0.15f)
        .SetEase(Snow::Ease::InOutCubic)
        .SetLoops(2, Snow::LoopType::Yoyo);
}

void FinalReward::OnTriggerEnter(Snow::Collider& other)
{
    GameFlow* mgr = GameFlow::Instance();
    if (!mgr || mgr->State() == GameState::BonusFinish ||
        !other.GetSceneObject().CompareTag(Consts::Tag::Player))
        return;
    Punch();
    m_effect->SetActive(true);
    SendGameEvent(EGameEventTypes::ON_HIT_FINAL_REWARD, m_data.Reward);

    auto* model = other.GetSceneObject().GetComponent<AvatarModelRoot>();
    Avatar* avatar = model ? model->Avatar() : nullptr;
    PlayerController* ctrl = PlayerController::Instance();
    if (!avatar || !ctrl)
        return;
    ctrl->RemoveAvatar(avatar);
    if (ctrl->GetAvatarCount() <= 0)
    {
        Snow::Vector3 p = m_modelRoot->LocalPosition();
        p.y -= 0.5f;
        m_modelRoot->SetLocalPosition(p);
        mgr->OnBonusFinish(avatar, this);
    }
    else
    {
        avatar->OnCollisionGrowthPlatform();
    }
    mgr->AddFinalReward(m_data.Reward);
    PopAdd();
}

void FinalReward::PopAdd()
{
    if (m_addPopups.empty())
        return;
    Snow::TextMesh* text = m_addPopups[m_nextPopup];
    // With several popups, those in quick succession step sideways in turn.
    const float x =
        m_addPopups.size() > 1 ? (static_cast<float>(m_nextPopup % 3) - 1.0f) * 1.2f : 0.0f;
    m_nextPopup = (m_nextPopup + 1) % m_addPopups.size();
    Snow::Transform& t = text->GetTransform();
    Snow::Tweens::Kill(&t, false);
    Snow::Tweens::Kill(text, false);
    text->SetText(fmt::format("+{0}", m_data.Reward));
    Snow::Color c = text->GetColor();
    c.a = 1.0f;
    text->SetColor(c);
    // Switched off and on again, so a popup still up from the last skier starts afresh where it rises.
    text->GetSceneObject().SetActive(false);
    t.SetLocalPosition(Snow::Vector3(x, kPopupY, 0.0f));
    t.SetLocalScale(Snow::Vector3(1.0f));
    text->GetSceneObject().SetActive(true);
    Snow::Tweens::PunchScale(t, Snow::Vector3(0.4f), 0.2f, 6, 0.5f);
    Snow::Tweens::LocalMoveY(t, kPopupY + kPopupRise, kPopupRiseTime)
        .SetEase(Snow::Ease::OutQuint)
        .SetSnapping(false)
        .OnComplete(
            [text]
            {
                Snow::Color to = text->GetColor();
                to.a = 0.0f;
                Snow::Tweens::ToColor([text] { return text->GetColor(); },
                                      [text](const Snow::Color& col) { text->SetColor(col); }, to, kPopupFadeTime)
                    .SetTarget(text)
                    .OnComplete([text] { text->GetSceneObject().SetActive(false); });
            });
}

void FinalReward::OnDisable()
{
    m_modelRoot->SetLocalScale(Snow::Vector3(1.0f));
    if (Snow::TweenSystem* tweens = GetSceneObject().GetScene().FindSystem<Snow::TweenSystem>())
        tweens->Kill(m_modelRoot, false);
    m_modelRoot->SetLocalPosition(Snow::Vector3(0.0f));
    m_effect->SetActive(false);
    for (Snow::TextMesh* text : m_addPopups)
        text->GetSceneObject().SetActive(false);
    m_nextPopup = 0;
}
