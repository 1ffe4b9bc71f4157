#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

#include <string>

namespace Snow
{
class AudioSource;
class Rigidbody;
class Transform;
}  // namespace Snow

class Trail;

/// A snowboarder driven as a physics body: the axis "Horizontal" yaws the board, sideways drift is damped
/// while on the ground, drag grows with speed, two downward rays under the board's ends measure the ground
/// to roll the board with it, and the speed drives the skid marks, the spray and the two sounds. Needs a
/// rigid body on the same object; gravity and the slope do the accelerating.
class Controller : public Snow::Component
{
public:
    // Set by the scene or template that carries the board.
    /// Sound of the board on snow; loud with speed while on the ground, silent in the air.
    Snow::AudioSource* _boardNoise = nullptr;
    /// Wind; its volume and pitch follow speed.
    Snow::AudioSource* _windNoise = nullptr;
    /// Share of the sideways velocity removed each physics tick on the ground. [Limits: 0..1; default 0.1]
    float turnStrength = 0.1f;
    /// The "up" of the ground rays, which are cast along its negative: straight down.
    Snow::Vector3 curNormal{0.0f, 1.0f, 0.0f};
    /// Snow spray of the board; its emission rate follows speed.
    Snow::ParticleSystem* ps = nullptr;
    /// Ray origins under the two ends of the board.
    Snow::Transform* R = nullptr;
    Snow::Transform* L = nullptr;
    /// Resource path of the skid-mark template; the board instantiates its own trail from it.
    std::string prefabTrail = "SkidTrail";
    /// Passed as the intensity of each skid mark (its alpha), not a width. [Limits: 0..1; default 0.3]
    float trailWidth = 0.3f;
    /// An effect kept at a fixed offset from the board (falling snow overhead); may be null.
    Snow::Transform* snowParticle = nullptr;
    Snow::Vector3 offsetSnowParticle{0.0f, 20.0f, 0.0f};

    /// Mean distance below which the board counts as on the ground. [Units: world units]
    static constexpr float kGroundDistance = 0.2f;

    /// Last value of the axis "Horizontal". [Limits: -1..1]
    float Tilt() const { return tilt; }
    /// World velocity of the rigid body at the last physics tick. [Units: units per second]
    Snow::Vector3 Velocity() const { return velocity; }
    /// That velocity in the board's axes, sideways part reduced.
    Snow::Vector3 LocalVelocity() const { return localVel; }
    /// Speed at the last physics tick. [Units: units per second]
    float Magnitude() const { return magnitude; }
    /// World yaw on first activation. [Units: degrees]
    float CurDir() const { return curDir; }
    /// Mean ground distance of the two rays, and each ray's own. [Units: world units]
    float DistGround() const { return distGround; }
    float DistGroundL() const { return distGroundL; }
    float DistGroundR() const { return distGroundR; }
    /// Yaw change of the last physics tick. [Units: degrees]
    float BoardDeltaY() const { return boardDeltaY; }
    /// Ground point under the board and the ground normal under the left end.
    Snow::Vector3 PosGround() const { return posGround; }
    Snow::Vector3 NormalGround() const { return normalGround; }
    /// Euler angles the local rotation eases toward. [Units: degrees]
    Snow::Vector3 LocalRot() const { return localRot; }
    /// Pitch last given to the wind.
    float Pitch() const { return pitch; }
    /// World Euler angles after the last yaw step. [Units: degrees]
    Snow::Vector3 Ang() const { return ang; }
    /// Slot of the last skid mark, -1 while off the ground.
    int LastTrailId() const { return lastTrailId; }
    /// This board's own skid-mark mesh; null before the first activation or without a template.
    Trail* GetTrail() const { return trail; }
    Snow::Rigidbody* GetRigidbody() const { return rg; }
    /// The spray's emission settings.
    Snow::ParticleEmission Emission() const { return pe; }
    /// The last ray result.
    const Snow::RaycastHit& Hit() const { return hit; }

protected:
    void OnCreate() override;
    void Tick(float dt) override;
    void PhysicsTick(float dt) override;

private:
    void SnowTrail(float dt);

    float tilt = 0.0f;
    Snow::Vector3 velocity{0.0f};
    Snow::Vector3 localVel{0.0f};
    float curDir = 0.0f;
    float distGround = 0.0f;
    float distGroundL = 0.0f;
    float distGroundR = 0.0f;
    float boardDeltaY = 0.0f;
    Snow::Rigidbody* rg = nullptr;
    Snow::ParticleEmission pe;
    int lastTrailId = -1;
    Trail* trail = nullptr;
    Snow::Vector3 normalGround{0.0f};
    Snow::Vector3 posGround{0.0f};
    Snow::Vector3 localRot{0.0f};
    float pitch = 0.0f;
    Snow::RaycastHit hit;
    float magnitude = 0.0f;
    Snow::Vector3 ang{0.0f};
};
