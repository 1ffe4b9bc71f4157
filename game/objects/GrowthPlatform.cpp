#include "game/objects/GrowthPlatform.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/base/FailIf.h"
#include "game/base/GameEventSender.h"
#include "game/base/GameFlow.h"
#include "game/course/GateTypes.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/AvatarModelRoot.h"
#include "game/crowd/PlayerController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

void GrowthPlatform::Init(const std::string& dataStr)
{
    if (!dataStr.empty())
    {
        m_data = GrowthPlatformData::FromJson(dataStr);
        m_currentNum = m_data->Num;
        m_growthNum = m_data->Num;
        m_type = m_data->Type;
    }
    m_spawned.clear();
    UpdatePlatform();
    Reset();
}

std::string GrowthPlatform::PackData() const
{
    GrowthPlatformData data;
    data.Type = m_type;
    data.Num = m_growthNum;
    return data.ToJson();
}

void GrowthPlatform::UpdatePlatform()
{
    if (!m_data)
        return;
    const GateTypeInfo* gate = FindGateType(m_data->Type);
    if (!gate)
        return;
    const Snow::Color panel = gate->Shrinks() ? m_subColor : m_multipleColor;
    const Snow::Color effect = gate->Shrinks() ? m_subTxtColor : m_multipleTxtColor;
    const std::string label = fmt::format("{0}{1}", gate->sign, m_currentNum);
    assert(m_growthImg && m_growthTxt);
    if (m_growthImg->GetMaterial())
        m_growthImg->SetTint(panel);
    m_growthTxt->SetText(label);
    m_growthTxt->SetShadow(effect, m_growthTxt->ShadowOffset());
    m_growthTxt->SetOutline(effect, m_growthTxt->OutlineWidth());
}

void GrowthPlatform::OnTriggerEnter(Snow::Collider& other)
{
    if (!other.GetSceneObject().CompareTag(Consts::Tag::Player))
        return;
    PlayActionAnim();
    SendGameEvent(EGameEventTypes::ON_PASS_GROWTH_PLATFORM, m_type);
}

void GrowthPlatform::PlayActionAnim()
{
    assert(m_modelRoot);
    if (m_currentNum == 0)
        return;
    Snow::Tweens::Kill(m_modelRoot, true);
    m_modelRoot->SetLocalScale(Snow::Vector3(1.0f));
    Snow::Tweens::Scale(*m_modelRoot, 1.2f, 0.1f)
        .SetEase(Snow::Ease::InOutCubic)
        .SetLoops(2, Snow::LoopType::Yoyo);
}

void GrowthPlatform::OnTriggerExit(Snow::Collider& other)
{
    if (!other.GetSceneObject().CompareTag(Consts::Tag::Player) || !m_data)
        return;
    const auto* model = other.GetSceneObject().GetComponent<AvatarModelRoot>();
    if (model && std::find(m_spawned.begin(), m_spawned.end(), model->Avatar()) != m_spawned.end())
        return;
    ActionGrowth(&other.GetSceneObject());
    UpdatePlatform();
}

void GrowthPlatform::ActionGrowth(Snow::SceneObject* player)
{
    const GateTypeInfo* gate = FindGateType(m_data->Type);
    if (!gate || (gate->usesUp && m_currentNum <= 0))
        return;
    const int added = gate->perSkier(m_currentNum);
    if (gate->usesUp)
        --m_currentNum;
    if (added < 0)
        RecoverAvatar(player);
    for (int i = 0; i < added; ++i) SpawnAvatar(player);
}

void GrowthPlatform::SpawnAvatar(Snow::SceneObject* player)
{
    static const std::string humanPool(Consts::Resource::Human);
    Snow::SceneObject* obj = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance()->GetObject(humanPool);
    Avatar* avatar = obj ? obj->GetComponent<Avatar>() : nullptr;
    SNOW_FAIL_IF(!avatar, "the \"Human\" pool handed out no avatar; the level start makes it");
    const float side = Snow::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    const Snow::Transform& p = player->GetTransform();
    const Snow::Vector3 pos = p.Position();
    avatar->GetTransform().SetPosition(Snow::Vector3(pos.x, 0.0f, pos.z) + side * p.Right() +
                                       Snow::Vector3(0.0f, 0.0f, 0.5f));
    m_spawned.push_back(avatar);
    if (PlayerController* ctrl = PlayerController::Instance())
        ctrl->AddAvatars(avatar, true);
}

void GrowthPlatform::RecoverAvatar(Snow::SceneObject* player)
{
    auto* model = player->GetComponent<AvatarModelRoot>();
    Avatar* avatar = model ? model->Avatar() : nullptr;
    PlayerController* ctrl = PlayerController::Instance();
    if (!avatar || !ctrl)
        return;
    ctrl->RemoveAvatar(avatar);
    // Past the finish line the controller leaves the state alone when the crowd runs out, so the gate that
    // took the last avatar ends the level itself, as an obstacle would.
    GameFlow* mgr = GameFlow::Instance();
    if (mgr && mgr->State() == GameState::Finish && ctrl->GetAvatarCount() == 0)
    {
        mgr->OnBonusFinish(avatar, nullptr);
        return;
    }
    avatar->OnCollisionGrowthPlatform();
}

void GrowthPlatform::OnDisable()
{
    Reset();
}

void GrowthPlatform::Reset()
{
    assert(m_modelRoot);
    if (Snow::TweenSystem* tweens = GetSceneObject().GetScene().FindSystem<Snow::TweenSystem>())
        tweens->Kill(m_modelRoot, true);
    m_modelRoot->SetLocalScale(Snow::Vector3(1.0f));
}
