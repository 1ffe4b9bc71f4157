#include "game/crowd/KnockedOutParts.h"

#include "engine/scene/Transform.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/CameraReach.h"

#include <algorithm>
#include <optional>

bool KnockedOutParts::Add(Avatar& avatar, const MainCamera* camera)
{
    const std::optional<CameraReach> reach = CameraReach::Of(camera);
    if (reach && reach->LeftBehind(avatar.BodyPartsCentre()))
    {
        Remove(avatar);
        avatar.FreezeBodyParts();
        if (reach->LeftBehind(avatar.GetTransform().Position()))
            avatar.LeaveBehindForGood();
        else
            m_sprays.push_back(&avatar);
        return false;
    }
    if (std::find(m_sprays.begin(), m_sprays.end(), &avatar) == m_sprays.end())
        m_sprays.push_back(&avatar);
    for (Entry& e : m_entries)
        if (e.avatar == &avatar)
        {
            e.age = 0.0f;
            return true;
        }
    m_entries.push_back({&avatar, 0.0f});
    return true;
}

void KnockedOutParts::Remove(const Avatar& avatar)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.avatar == &avatar; });
    std::erase(m_sprays, &avatar);
}

void KnockedOutParts::Update(float dt, const MainCamera* camera)
{
    if (m_entries.empty() && m_sprays.empty())
        return;
    const std::optional<CameraReach> reach = CameraReach::Of(camera);
    if (reach)
        std::erase_if(m_sprays,
                      [&](Avatar* a)
                      {
                          if (!reach->LeftBehind(a->GetTransform().Position()) ||
                              !reach->LeftBehind(a->BodyPartsCentre()))
                              return false;
                          a->LeaveBehindForGood();
                          return true;
                      });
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
