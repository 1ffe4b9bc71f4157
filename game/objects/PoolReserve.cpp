#include "game/objects/PoolReserve.h"

#include "engine/scene/SceneObject.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/course/GateTypes.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/AvatarModelRoot.h"
#include "game/objects/GrowthPlatform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Gates closer than this along the slope stand in one row: a skier goes through one of them.
constexpr float kRowDepth = 1.0f;
// Rows of multiplying gates would ask for a hundred times the crowd if no skier were ever lost on the way;
// every course loses most of them (whole levels played by the bot take fewer new skiers than the crowd
// held). The reserve stops at this many times the crowd and its waiting skiers; past that the pool grows
// in play, as it did before.
constexpr long long kMostGrowth = 2;

struct Gate
{
    float z;
    const GateTypeInfo* type;
    int num;
};

Quarn::Pool::PoolManager& Pools()
{
    return *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
}

// The objects of `pool` in use at or past `fromZ`.
template <typename F>
void ForEachInUse(std::string_view pool, float fromZ, F&& visit)
{
    Quarn::Pool::PoolManager& pools = Pools();
    if (!pools.HasPool(pool))
        return;
    for (const Snow::Ref<Snow::SceneObject>& ref : pools.GetAllObjs(pool))
        if (Snow::SceneObject* obj = ref.Get(); obj && obj->ActiveInHierarchy() &&
                                                obj->GetTransform().Position().z >= fromZ)
            visit(*obj);
}
}  // namespace

PoolReserve::Demand PoolReserve::Ahead(int crowd, float fromZ)
{
    std::vector<Gate> gates;
    ForEachInUse(Consts::Resource::GrowthPlatform, fromZ,
                 [&](Snow::SceneObject& obj)
                 {
                     const auto* gate = obj.GetComponent<GrowthPlatform>();
                     const GateTypeInfo* type = gate && gate->Data() ? FindGateType(gate->Data()->Type) : nullptr;
                     if (type && type->perSkier(std::max(gate->CurrentNum(), 1)) > 0)
                         gates.push_back({obj.GetTransform().Position().z, type, gate->CurrentNum()});
                 });
    // Skiers waiting on the course join the crowd before any gate can multiply them, at the most.
    const long long start = std::max(crowd, 0);
    long long waiting = 0;
    ForEachInUse(Consts::Resource::Human, fromZ,
                 [&](Snow::SceneObject& obj)
                 {
                     const auto* avatar = obj.GetComponent<Avatar>();
                     // Waiting skiers wear the rescue tag until they join; the crowd and the knocked-out
                     // skiers wear the player's.
                     if (avatar && avatar->m_model &&
                         avatar->m_model->GetSceneObject().CompareTag(Consts::Tag::RescuePlayer))
                         ++waiting;
                 });
    long long c = start + waiting;
    std::sort(gates.begin(), gates.end(), [](const Gate& a, const Gate& b) { return a.z < b.z; });
    for (size_t i = 0; i < gates.size();)
    {
        long long most = 0;
        long long countedDown = 0;
        size_t j = i;
        for (; j < gates.size() && gates[j].z - gates[i].z < kRowDepth; ++j)
        {
            const Gate& g = gates[j];
            if (g.type->usesUp)
                countedDown += std::min<long long>(c, g.num) * g.type->perSkier(g.num);
            else
                most = std::max<long long>(most, c * g.type->perSkier(g.num));
        }
        c = std::min(c + most + countedDown, (kMostGrowth + 1) * (start + waiting));
        i = j;
    }
    Demand d;
    d.crowd = static_cast<int>(c);
    d.skiers = static_cast<int>(c - std::min(c, start + waiting));
    return d;
}

void PoolReserve::Make(int crowd, float fromZ)
{
    const Demand d = Ahead(crowd, fromZ);
    Quarn::Pool::PoolManager& pools = Pools();
    pools.Reserve(Consts::Resource::Human, d.skiers);
    pools.Reserve(Consts::Resource::LandingEffect, d.crowd);
    pools.Reserve(Consts::Resource::HumanDisappearEffect, d.crowd);
}
