#include "game/crowd/AvatarModelRoot.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/base/Consts.h"
#include "game/base/GameEventSender.h"
#include "game/base/GameFlow.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/CrowdHazard.h"
#include "game/crowd/PlayerController.h"
#include "game/crowd/SnowBank.h"

namespace
{
bool IsFinishState()
{
    GameFlow* mgr = GameFlow::Instance();
    return mgr && mgr->State() == GameState::Finish;
}

// After the finish line the last avatar ends the level where it fell, as the winner of no block.
bool EndLevelIfCrowdGone(PlayerController& ctrl, Avatar* avatar)
{
    if (!IsFinishState() || ctrl.GetAvatarCount() > 0)
        return false;
    GameFlow::Instance()->OnBonusFinish(avatar, nullptr);
    return true;
}
}  // namespace

void AvatarModelRoot::VisibleSaveEffect(bool visible)
{
    m_saveEffect->SetActive(visible);
}

void AvatarModelRoot::OnTriggerEnter(Snow::Collider& other)
{
    const Snow::SceneObject& self = GetSceneObject();
    if (self.CompareTag(Consts::Tag::RescuePlayer))
        return;
    PlayerController* ctrl = PlayerController::Instance();
    if (!ctrl)
        return;
    Snow::SceneObject& otherObj = other.GetSceneObject();

    if (otherObj.CompareTag(Consts::Tag::RescuePlayer))
    {
        auto* rescued = otherObj.GetComponent<AvatarModelRoot>();
        if (rescued && rescued->Avatar() && !rescued->Avatar()->IsInCrowd())
        {
            ctrl->AddAvatars(rescued->Avatar(), true);
            SendGameEvent(EGameEventTypes::ON_RESCUE_AVATAR, rescued->Avatar());
        }
        return;
    }

    // Banks keep the crowd on the slope: running into one costs nobody, the skier slides along it.
    if (const SnowBank* bank = otherObj.GetComponent<SnowBank>())
    {
        if (self.CompareTag(Consts::Tag::Player))
            m_avatar->HoldAtBank(*bank);
        return;
    }

    if (otherObj.CompareTag(Consts::Tag::Obstacle))
    {
        if (!self.CompareTag(Consts::Tag::Player))
            return;
        ctrl->RemoveAvatar(m_avatar);
        SendGameEvent(EGameEventTypes::ON_AVATAR_KNOCK_OUT, m_avatar);
        if (EndLevelIfCrowdGone(*ctrl, m_avatar))
            return;
        m_avatar->OnCollisionObstacle(GetTransform().Forward());
        return;
    }

    if (otherObj.CompareTag(Consts::Tag::Animal))
    {
        if (!self.CompareTag(Consts::Tag::Player))
            return;
        if (Snow::Transform* parent = other.GetTransform().GetParent())
            if (auto* animal = parent->GetSceneObject().GetComponent<CrowdHazard>())
                animal->HitPlayer();
        ctrl->RemoveAvatar(m_avatar);
        SendGameEvent(EGameEventTypes::ON_AVATAR_KNOCK_OUT, m_avatar);
        if (EndLevelIfCrowdGone(*ctrl, m_avatar))
            return;
        m_avatar->OnCollisionObstacle(otherObj.GetTransform().Position());
    }
}
