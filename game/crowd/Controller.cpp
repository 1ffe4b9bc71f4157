#include "game/crowd/Controller.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/crowd/Trail.h"

#include <glm/geometric.hpp>

namespace
{
// Eases one rotation toward another the short way round and keeps it a unit rotation.
Snow::Quaternion LerpRotation(const Snow::Quaternion& from, Snow::Quaternion to, float t)
{
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}
}  // namespace

void Controller::OnCreate()
{
    if (ps)
        pe = ps->Emission();
    curDir = GetTransform().EulerAngles().y;
    rg = GetSceneObject().GetComponent<Snow::Rigidbody>();
    if (!rg)
        Snow::Log::Warning("[Controller] - \"{0}\" has no rigid body; the board will not move.",
                           GetSceneObject().GetName());
    if (!prefabTrail.empty())
    {
        if (Snow::SceneObject* obj = GetSceneObject().GetScene().Instantiate(prefabTrail))
        {
            // Marks are world positions, so the trail stays at the origin and never moves.
            obj->GetTransform().SetPosition(Snow::Vector3(0.0f));
            obj->GetTransform().SetRotation(Snow::Quaternion(1, 0, 0, 0));
            trail = obj->GetComponent<Trail>();
        }
    }
}

void Controller::Tick(float dt)
{
    tilt = Snow::Input::GetAxis("Horizontal");

    if (L && Snow::Physics::Raycast(L->Position(), -curNormal, Snow::Physics::Infinity, hit))
    {
        posGround = hit.point;
        distGroundL = hit.distance;
        normalGround = hit.normal;
    }
    if (R && Snow::Physics::Raycast(R->Position(), -curNormal, Snow::Physics::Infinity, hit))
    {
        posGround = (posGround + hit.point) / 2.0f;
        if (posGround.y < hit.point.y)
            posGround.y = hit.point.y;
        distGroundR = hit.distance;
    }
    distGround = (distGroundL + distGroundR) * 0.5f;

    SnowTrail(dt);
    if (snowParticle)
        snowParticle->SetPosition(GetTransform().Position() + offsetSnowParticle);
}

void Controller::SnowTrail(float dt)
{
    if (distGround < kGroundDistance)
    {
        if (_boardNoise)
            _boardNoise->SetVolume(magnitude / 50.0f);
        if (trail)
            lastTrailId = trail->AddSkidMark(posGround, normalGround, trailWidth, lastTrailId);
        // Below speed 1 the rate goes negative; the particle system treats that as no emission.
        pe.SetRateOverTime(magnitude * 20.0f - 20.0f);

        Snow::Transform& t = GetTransform();
        const Snow::Vector3 euler = t.LocalEulerAngles();
        localRot = Snow::Vector3(euler.x, euler.y, (distGroundR - distGroundL) * 100.0f);
        const float factor = Snow::Mathf::Clamp01(dt * 10.0f);
        t.SetLocalRotation(LerpRotation(t.LocalRotation(), Snow::EulerToQuaternion(localRot), factor));
    }
    else
    {
        if (_boardNoise)
            _boardNoise->SetVolume(0.0f);
        lastTrailId = -1;
        pe.SetRateOverTime(0.0f);
    }
}

void Controller::PhysicsTick(float /*dt*/)
{
    // The turn rate grows with the speed of the previous tick: 1 degree per tick at rest, 3 at speed 20.
    boardDeltaY = tilt * (glm::length(velocity) / 10.0f + 1.0f);
    Snow::Transform& t = GetTransform();
    ang = t.EulerAngles();
    ang.y += boardDeltaY;
    t.SetEulerAngles(ang);

    velocity = rg ? rg->GetVelocity() : Snow::Vector3(0.0f);
    const Snow::Quaternion rotation = t.Rotation();
    localVel = glm::inverse(rotation) * velocity;
    localVel.x -= turnStrength * localVel.x;
    magnitude = glm::length(velocity);

    if (rg)
        rg->SetDrag(magnitude < 3.0f ? 0.0f : magnitude / 200.0f);

    pitch = magnitude / 40.0f + 0.8f;
    if (_windNoise)
    {
        _windNoise->SetVolume(magnitude / 40.0f + 0.2f);
        _windNoise->SetPitch(pitch);
    }
    if (!rg)
        return;
    rg->SetAngularVelocity(Snow::Vector3(0.0f));

    // In the air the board keeps its velocity; on the ground it carves along its heading.
    if (distGround > kGroundDistance)
        return;
    rg->SetVelocity(rotation * localVel);
}
