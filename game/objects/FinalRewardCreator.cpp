#include "game/objects/FinalRewardCreator.h"

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "framework/utils/ShuffleUtility.h"
#include "game/base/Consts.h"
#include "game/objects/FinalReward.h"

#include <algorithm>
#include <string>

Snow::Color FinalRewardCreator::GetColor()
{
    if (m_colors.empty())
        return Snow::Color::White();
    m_colorIdx %= static_cast<int>(m_colors.size());
    const Snow::Color c = m_colors[m_colorIdx];
    m_colorIdx = (m_colorIdx + 1) % static_cast<int>(m_colors.size());
    return c;
}

Snow::SceneObject* FinalRewardCreator::Create(int mapLevel)
{
    static const std::string rewardPool(Consts::Resource::FinalReward);
    static const std::string lastRewardPool(Consts::Resource::FinalLastReward);

    // A debut still running belongs to the previous row; left alone it would walk on into the new one and
    // show its blocks before the finish line is crossed.
    StopAllRoutines();
    m_rewards.clear();
    Snow::SceneObject* root = GetSceneObject().GetScene().CreateObject("FinalRewardRoot");

    const int n = Snow::Random::Range(9, 15);
    const int b = std::clamp(mapLevel / 2, 1, 50);
    Quarn::Utils::ShuffleUtility::Shuffle(m_colors);

    int v = 50 * b + 500;
    float z = 0.0f;
    auto& pools = *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    for (int d = 0; d < n; ++d)
    {
        FinalRewardData data;
        data.Scale = 1.0f;
        data.Color = GetColor();
        const bool last = d == n - 1;
        if (!last)
        {
            data.Reward = v - 500;
            data.Scale = 1.2f + 0.15f * static_cast<float>(std::clamp(d / 2, 1, 5));
        }
        else
        {
            data.Reward = v;
        }

        Snow::SceneObject* obj = pools.GetObject(last ? lastRewardPool : rewardPool);
        float x = 0.0f;
        if (!last)
            x = d % 2 == 0 ? Snow::Random::Range(-1.0f, m_xRange.y) : Snow::Random::Range(m_xRange.x, 1.0f);
        const float s = Snow::Random::Range(-3.0f, 3.0f);

        if (obj)
        {
            obj->GetTransform().SetParent(&root->GetTransform(), false);
            const float y = obj->GetTransform().LocalPosition().y;
            obj->GetTransform().SetLocalPosition(Snow::Vector3(x, y, z));
            if (auto* reward = obj->GetComponent<FinalReward>())
            {
                reward->Init(data);
                m_rewards.push_back(reward);
            }
        }
        v += 100;
        z += 8.0f + s;
    }

    for (FinalReward* reward : m_rewards) reward->Hide();
    return root;
}

void FinalRewardCreator::DebutFinalRewards()
{
    StartRoutine(StartDebut());
}

Snow::Routine FinalRewardCreator::StartDebut()
{
    for (size_t i = 0; i < m_rewards.size(); ++i)
    {
        m_rewards[i]->Debut();
        co_await Snow::WaitForSeconds{0.15f};
    }
}
