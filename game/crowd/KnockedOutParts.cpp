#include "game/crowd/KnockedOutParts.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/MainCamera.h"
#include "game/crowd/ViewVolume.h"

#include <algorithm>
#include <optional>

namespace
{
// The camera's view and its target's place down the slope, taken once and asked about many points.
class BehindTest
{
public:
    static std::optional<BehindTest> Of(const MainCamera* camera)
    {
        if (!camera || !camera->Camera() || !camera->GetTarget())
            return std::nullopt;
        return BehindTest(*camera->Camera(), camera->GetTarget()->Position().z);
    }

    bool Behind(const Snow::Vector3& point) const
    {
        return point.z < m_targetZ && !m_view.Sees(point, KnockedOutParts::kBehindMargin);
    }

private:
    BehindTest(const Snow::Camera& camera, float targetZ) : m_view(camera), m_targetZ(targetZ) {}

    ViewVolume m_view;
    float m_targetZ;
};
}  // namespace

bool KnockedOutParts::LeftBehind(const MainCamera& camera, const Snow::Vector3& point)
{
    const std::optional<BehindTest> test = BehindTest::Of(&camera);
    return test && test->Behind(point);
}

void KnockedOutParts::Add(Avatar& avatar, const MainCamera* camera)
{
    // Out of sight for good already: the parts would only cost the step their flight and removal.
    if (camera && LeftBehind(*camera, avatar.BodyPartsCentre()))
    {
        Remove(avatar);
        avatar.FreezeBodyParts();
        return;
    }
    for (Entry& e : m_entries)
        if (e.avatar == &avatar)
        {
            e.age = 0.0f;
            return;
        }
    m_entries.push_back({&avatar, 0.0f});
}

void KnockedOutParts::Remove(const Avatar& avatar)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.avatar == &avatar; });
}

void KnockedOutParts::Update(float dt, const MainCamera* camera)
{
    if (m_entries.empty())
        return;
    const std::optional<BehindTest> behind = BehindTest::Of(camera);
    std::erase_if(m_entries,
                  [&](Entry& e)
                  {
                      e.age += dt;
                      if (e.age < kFlightTime && !(behind && behind->Behind(e.avatar->BodyPartsCentre())))
                          return false;
                      e.avatar->FreezeBodyParts();
                      return true;
                  });
}
