#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Snow
{

Transform& Component::GetTransform() const { return m_owner->GetTransform(); }

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (m_owner)
        m_owner->GetScene().m_lifecycle.SyncLive(this);
}

void Component::SetHookPaused(std::uint8_t hook, bool paused)
{
    const std::uint8_t now = paused ? static_cast<std::uint8_t>(m_paused | hook)
                                    : static_cast<std::uint8_t>(m_paused & ~hook);
    if (now == m_paused)
        return;
    m_paused = now;
    if (m_owner)
        m_owner->GetScene().m_lifecycle.SyncHooks(this);
}

void Component::StartRoutine(Routine routine) { m_owner->GetScene().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { m_owner->GetScene().StopRoutines(*this); }

void Component::Tick(float) { m_hooks &= static_cast<std::uint8_t>(~kTick); }
void Component::LateTick(float) { m_hooks &= static_cast<std::uint8_t>(~kLateTick); }
void Component::PhysicsTick(float) { m_hooks &= static_cast<std::uint8_t>(~kPhysicsTick); }

}  // namespace Snow
