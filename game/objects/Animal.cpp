#include "game/objects/Animal.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/base/GameFlow.h"
#include "game/crowd/MainCamera.h"
#include "game/crowd/PlayerController.h"

#include <cmath>

namespace
{
Snow::Transform* Leader()
{
    MainCamera* cam = MainCamera::Instance();
    return cam ? cam->GetTarget() : nullptr;
}
}  // namespace

void Animal::Init(const std::string& /*dataStr*/)
{
    if (PlayerController* ctrl = PlayerController::Instance())
        m_runSpeed = ctrl->GetPlayerSpeed() + 5.0f;
    if (GameFlow* mgr = GameFlow::Instance())
        mgr->RegisterAnimal(this);
}

void Animal::StartAI()
{
    m_agent->SetEnabled(true);
    m_initPos = GetTransform().Position();
    ChangeState(AnimalState::Walk);
}

void Animal::Stop()
{
    if (!m_agent->IsEnabled())
        return;
    m_agent->SetSpeed(0.0f);
    m_agent->SetDestination(GetTransform().Position());
    m_agent->SetIsStopped(true);
    m_agent->SetEnabled(false);
}

void Animal::HitPlayer()
{
    m_hasHitPlayer = true;
    ChangeState(AnimalState::Idle);
    PlayAnim(AnimalAnimState::Hit, false);
}

void Animal::Reset()
{
    m_hasHitPlayer = false;
    m_agent->SetSpeed(0.0f);
    m_warningObj->SetActive(false);
}

void Animal::OnDisable()
{
    Reset();
}

void Animal::ChangeState(AnimalState state)
{
    m_currentState = state;
    switch (state)
    {
        case AnimalState::Idle:
            m_idleTime = 1.0f;
            m_currentIdleTime = 0.0f;
            m_speed = 0.0f;
            PlayAnim(AnimalAnimState::Idle, false);
            break;
        case AnimalState::Walk:
            m_speed = m_walkSpeed;
            RandomIdlePos();
            PlayAnim(AnimalAnimState::Walk, false);
            break;
        case AnimalState::Chase:
        {
            m_warningObj->SetActive(true);
            Snow::Transform& sign = m_warningObj->GetTransform();
            Snow::Tweens::Kill(&sign, false);
            Snow::SceneObject* signObj = m_warningObj;
            Snow::Tweens::Scale(sign, 0.036f, 0.25f)
                .SetEase(Snow::Ease::InOutCubic)
                .SetLoops(2, Snow::LoopType::Yoyo)
                .OnComplete([signObj] { signObj->SetActive(false); });
            m_speed = m_runSpeed;
            PlayAnim(AnimalAnimState::Run, false);
            break;
        }
    }
}

void Animal::PlayAnim(AnimalAnimState state, bool force)
{
    if (!force && state == m_animState)
        return;
    m_animState = state;
    m_anim->Play(ToString(state));
}

void Animal::RandomIdlePos()
{
    Snow::Vector3 d = GetTransform().Forward();
    if (m_idleCount % 2 == 0)
        d = -d;
    const float r = Snow::Random::Range(m_walkMinDist, m_walkMaxDist);
    m_idleTargetPos = m_initPos + d * r;
    ++m_idleCount;
}

void Animal::Tick(float dt)
{
    GameFlow* mgr = GameFlow::Instance();
    if (!mgr || mgr->State() != GameState::Play)
        return;

    Snow::Transform* leader = Leader();
    if (leader && leader->Position().z - GetTransform().Position().z >= m_chaseMaxDist + 15.0f)
    {
        Stop();
        Quarn::Singleton<Quarn::Pool::PoolManager>::Instance()->RecoverObject(&GetSceneObject());
        return;
    }

    m_currentUpdateTime += dt;
    if (m_currentUpdateTime >= m_updateTime)
    {
        m_currentUpdateTime = 0.0f;
        switch (m_currentState)
        {
            case AnimalState::Idle:
                IdleAction();
                break;
            case AnimalState::Walk:
                WalkAction();
                break;
            case AnimalState::Chase:
                ChaseAction();
                break;
        }
    }

    if (m_currentState == AnimalState::Chase)
        m_speed -= dt;
    m_agent->SetSpeed(m_speed);

    if (m_warningObj->ActiveSelf())
    {
        if (MainCamera* cam = MainCamera::Instance())
        {
            Snow::Transform& sign = m_warningObj->GetTransform();
            const Snow::Vector3 to = cam->GetTransform().Position() - sign.Position();
            if (glm::dot(to, to) > 0.0f)
                sign.SetRotation(Snow::LookRotation(glm::normalize(to), Snow::Vector3(0, 1, 0)));
        }
    }
}

void Animal::IdleAction()
{
    // Deliberately one frame's time per AI tick: the idle pause lasts about ten times `m_idleTime`.
    m_currentIdleTime += Snow::Time::DeltaTime();
    if (m_currentIdleTime >= m_idleTime)
        ChangeState(AnimalState::Walk);
}

void Animal::WalkAction()
{
    const Snow::Vector3 p = GetTransform().Position();
    const float dx = m_idleTargetPos.x - p.x;
    const float dz = m_idleTargetPos.z - p.z;
    if (std::sqrt(dx * dx + dz * dz) <= 0.2f)
        ChangeState(AnimalState::Idle);
    else
        m_agent->SetDestination(m_idleTargetPos);
}

void Animal::ChaseAction()
{
    Snow::Transform* leader = Leader();
    if (!leader)
    {
        ChangeState(AnimalState::Idle);
        return;
    }
    const Snow::Vector3 target = leader->Position();
    if (glm::length(target - GetTransform().Position()) >= m_chaseMaxDist)
        ChangeState(AnimalState::Idle);
    else
        m_agent->SetDestination(target);
}

void Animal::OnTriggerEnter(Snow::Collider& other)
{
    if (m_hasHitPlayer || !other.GetSceneObject().CompareTag(Consts::Tag::Player) ||
        m_currentState == AnimalState::Chase)
        return;
    const Snow::Vector3 o = other.GetTransform().Position();
    const Snow::Vector3 p = GetTransform().Position();
    const Snow::Vector3 f(o.x - p.x, 0.0f, o.z - p.z);
    if (glm::dot(f, f) > 0.0f)
        GetTransform().SetRotation(Snow::LookRotation(glm::normalize(f)));
    ChangeState(AnimalState::Chase);
}
