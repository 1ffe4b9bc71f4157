#include "game/crowd/KnockedOutParts.h"

#include "game/crowd/Avatar.h"
#include "game/crowd/CameraReach.h"

#include <algorithm>
#include <optional>

void KnockedOutParts::Add(Avatar& avatar, const MainCamera* camera)
{
    // Out of sight for good already: the parts would only cost the step their flight and removal.
    const std::optional<CameraReach> reach = CameraReach::Of(camera);
    if (reach && reach->LeftBehind(avatar.BodyPartsCentre()))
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
    const std::optional<CameraReach> reach = CameraReach::Of(camera);
    std::erase_if(m_entries,
                  [&](Entry& e)
                  {
                      e.age += dt;
                      if (e.age < kFlightTime && !(reach && reach->LeftBehind(e.avatar->BodyPartsCentre())))
                          return false;
                      e.avatar->FreezeBodyParts();
                      return true;
                  });
}
