#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/base/GameEnums.h"
#include "game/base/Wired.h"
#include "game/course/PatternPayload.h"
#include "game/crowd/CrowdHazard.h"

#include <string>

namespace Snow
{
class Animator;
class Collider;
class NavMeshAgent;
class SceneObject;
}  // namespace Snow

/// An animal on the course's navigation mesh: walks back and forth near where it started, chases the crowd's
/// leader (the camera target) when a crowd avatar enters its detection trigger, slowing by 1 unit/s, gives
/// up at `m_chaseMaxDist`, chases no more after a hit, and returns itself to its pool once left 15 units
/// beyond that behind the leader.
class Animal : public Snow::Component, public Wired, public PatternPayload, public CrowdHazard
{
public:
    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_agent", m_agent);
        refs.Need("m_anim", m_anim);
        refs.Need("m_warningObj", m_warningObj);
    }

    // Set by the template.
    Snow::NavMeshAgent* m_agent = nullptr;
    /// Distance to the leader that ends a chase; plus 15 (in z) sends the animal back to its pool.
    float m_chaseMaxDist = 5.0f;
    Snow::Animator* m_anim = nullptr;
    float m_walkMinDist = 2.0f;
    float m_walkMaxDist = 3.0f;
    /// [Units: world units per second]
    float m_walkSpeed = 3.0f;
    /// Chase start speed; `Init` makes it the crowd's speed plus 5. [Units: world units per second]
    float m_runSpeed = 16.0f;
    /// The warning sign shown when a chase starts.
    Snow::SceneObject* m_warningObj = nullptr;

    /// Ignores the payload; takes the run speed from the crowd and registers with the game manager.
    void Init(const std::string& dataStr) override;
    /// An animal has no payload.
    std::string PackData() const override { return {}; }
    /// Switches the agent on, remembers the start point and starts walking.
    void StartAI();
    /// Freezes the agent (speed 0, destination here, stopped, off) without changing the AI state.
    void Stop();
    /// An avatar touched the body: Idle, Hit animation, no further chases in this placement.
    void HitPlayer() override;
    /// Clears the hit, stops the agent's speed and hides the warning sign.
    void Reset();

    AnimalState CurrentState() const { return m_currentState; }
    AnimalAnimState AnimState() const { return m_animState; }
    float Speed() const { return m_speed; }
    bool HasHitPlayer() const { return m_hasHitPlayer; }
    Snow::Vector3 IdleTargetPos() const { return m_idleTargetPos; }

    void OnTriggerEnter(Snow::Collider& other) override;

protected:
    void Tick(float dt) override;
    void OnDisable() override;

private:
    void ChangeState(AnimalState state);
    void RandomIdlePos();
    void IdleAction();
    void WalkAction();
    void ChaseAction();
    void PlayAnim(AnimalAnimState state, bool force);

    AnimalState m_currentState = AnimalState::Idle;
    Snow::Vector3 m_idleTargetPos{0.0f};
    float m_updateTime = 0.1f;
    float m_currentUpdateTime = 0.0f;
    AnimalAnimState m_animState = AnimalAnimState::Idle;
    Snow::Vector3 m_initPos{0.0f};
    int m_idleCount = 0;
    float m_idleTime = 0.0f;
    float m_currentIdleTime = 0.0f;
    float m_speed = 0.0f;
    bool m_hasHitPlayer = false;
};
