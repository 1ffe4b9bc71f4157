#include "game/autoplay/CrowdHold.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/base/GameFlow.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/PlayerController.h"
#include "game/objects/PoolReserve.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr int kColumns = 14;
constexpr float kSpacing = 0.55f;
// Often enough that a crowd threading staggered rows of trees is topped up before the rows take all of it.
constexpr int kHoldFrames = 5;

// The skiers a hold adds come from no gate of the course, so the level's build made nothing for what
// the gates ahead may make of them: that is made once they have joined, before the next frame.
void ReserveAhead(const PlayerController& ctrl)
{
    float rear = std::numeric_limits<float>::infinity();
    for (const Avatar* a : ctrl.Avatars()) rear = std::min(rear, a->GetTransform().Position().z);
    PoolReserve::Make(ctrl.GetAvatarCount(), rear);
}

Avatar* PooledAvatar()
{
    auto& pools = *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    static const std::string human(Consts::Resource::Human);
    Snow::SceneObject* obj = pools.GetObject(human);
    return obj ? obj->GetComponent<Avatar>() : nullptr;
}
}  // namespace

CrowdHold::CrowdHold(int crowd) : m_crowd(std::clamp(crowd, 1, kMost)) {}

void CrowdHold::BeforeFrame()
{
    GameFlow* flow = GameFlow::Instance();
    PlayerController* ctrl = PlayerController::Instance();
    if (!flow || !ctrl)
        return;
    switch (flow->State())
    {
        case GameState::Init:
            m_frame = 0;
            Fill(*ctrl, m_crowd);
            return;
        case GameState::Play:
            if (m_frame++ % kHoldFrames == 0)
                Hold(*ctrl, m_crowd);
            return;
        case GameState::Finish:
        case GameState::Failed:
        case GameState::BonusFinish:
            return;
    }
}

void CrowdHold::Fill(PlayerController& ctrl, int crowd)
{
    if (ctrl.Avatars().empty())
        return;
    // Behind the front-most avatar, in the middle of the slope, so top-ups join the crowd where it runs.
    Snow::Vector3 front = ctrl.Avatars().front()->GetTransform().Position();
    for (const Avatar* a : ctrl.Avatars()) front.z = std::max(front.z, a->GetTransform().Position().z);
    front.x = 0.0f;
    if (ctrl.GetAvatarCount() >= crowd)
        return;
    for (int i = ctrl.GetAvatarCount(); i < crowd; ++i)
    {
        Avatar* a = PooledAvatar();
        if (!a)
            break;
        const float x = (static_cast<float>(i % kColumns) - 0.5f * (kColumns - 1)) * kSpacing;
        const float z = -kSpacing * static_cast<float>(i / kColumns + 1);
        a->GetTransform().SetPosition({x, front.y, front.z + z});
        ctrl.AddAvatars(a, false);
    }
    ReserveAhead(ctrl);
}

void CrowdHold::FillAmong(PlayerController& ctrl, int crowd)
{
    const std::vector<Avatar*> living = ctrl.Avatars();
    if (living.empty() || ctrl.GetAvatarCount() >= crowd)
        return;
    for (int i = ctrl.GetAvatarCount(), k = 0; i < crowd; ++i, ++k)
    {
        Avatar* a = PooledAvatar();
        if (!a)
            break;
        // Each newcomer a step behind one of the skiers still running, a little to one side: where the
        // crowd got through, not a block on the slope it has already passed.
        const Snow::Vector3 beside =
            living[static_cast<size_t>(k) % living.size()]->GetTransform().Position();
        const int round = k / static_cast<int>(living.size());
        const float side = ((round % 2) ? 0.5f : -0.5f) * kSpacing;
        a->GetTransform().SetPosition(
            {beside.x + side, beside.y, beside.z - kSpacing * static_cast<float>(round / 2 + 1)});
        ctrl.AddAvatars(a, false);
    }
    ReserveAhead(ctrl);
}

void CrowdHold::Hold(PlayerController& ctrl, int crowd)
{
    if (ctrl.GetAvatarCount() * 10 < crowd * 9)
    {
        FillAmong(ctrl, crowd);
        return;
    }
    if (ctrl.GetAvatarCount() * 10 <= crowd * 11)
        return;
    auto& pools = *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    while (ctrl.GetAvatarCount() > crowd)
    {
        Avatar* newest = ctrl.Avatars().back();
        ctrl.RemoveAvatar(newest);
        pools.RecoverObject(&newest->GetSceneObject());
    }
}
