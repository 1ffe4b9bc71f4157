#include "game/crowd/KnockedOutParts.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/MainCamera.h"

#include <algorithm>

void KnockedOutParts::Add(Avatar& avatar)
{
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
    std::erase_if(m_entries,
                  [&](Entry& e)
                  {
                      e.age += dt;
                      const bool passed = camera && camera->Camera() &&
                                          camera->GetScreenPos(e.avatar->BodyPartsCentre()).y < 0.0f;
                      if (e.age < kFlightTime && !passed)
                          return false;
                      e.avatar->FreezeBodyParts();
                      return true;
                  });
}
