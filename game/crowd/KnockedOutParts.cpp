#include "game/crowd/KnockedOutParts.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/crowd/Avatar.h"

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

void KnockedOutParts::Update(float dt, const Snow::Transform* camera)
{
    Snow::Vector3 eye{0.0f};
    Snow::Vector3 forward{0.0f};
    if (camera)
    {
        eye = camera->Position();
        forward = camera->Forward();
    }
    std::erase_if(m_entries,
                  [&](Entry& e)
                  {
                      e.age += dt;
                      const bool passed =
                          camera && glm::dot(e.avatar->BodyPartsCentre() - eye, forward) < 0.0f;
                      if (e.age < kFlightTime && !passed)
                          return false;
                      e.avatar->FreezeBodyParts();
                      return true;
                  });
}
