#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/base/GameEnums.h"
#include "game/base/Wired.h"
#include "game/course/AvatarData.h"
#include "game/course/CourseTuning.h"
#include "game/course/PatternPayload.h"
#include "game/crowd/SkierDress.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Snow
{
class Animator;
class Collider;
class Material;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace Snow

class AvatarModelRoot;
class SnowBank;
class Trail;
class CameraReach;

/// One skier: a pooled "Human" object that either waits on the course as a rescue skier or belongs to the
/// crowd and moves itself with the steering value the player controller hands it. Its model child carries
/// the trigger, tag and layer (see `AvatarModelRoot`).
class Avatar : public Snow::Component, public Wired, public PatternPayload
{
public:
    // Set by the template.
    bool m_showHelp = true;
    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_anim", m_anim);
        refs.Need("m_checkGroundTrans", m_checkGroundTrans);
        refs.Need("m_model", m_model);
        refs.Need("m_snowPs", m_snowPs);
        refs.Need("m_skiBoard", m_skiBoard);
        refs.Need("m_helpTxt", m_helpTxt);
        refs.Need("m_render", m_render);
        refs.Need("m_helpMat", m_helpMat);
        refs.Need("m_skiMat", m_skiMat);
    }

    Snow::Animator* m_anim = nullptr;
    /// Point of the ground check and of the skid marks.
    Snow::Transform* m_checkGroundTrans = nullptr;
    /// Layers that count as ground (bit mask of layer indices).
    unsigned m_groundMask = 0;
    AvatarModelRoot* m_model = nullptr;
    /// Not read by any behaviour.
    float turnStrength = 0.1f;
    /// Body parts thrown off on a knock-out, paired by index with `m_levelTeamColliders`.
    std::vector<Snow::Rigidbody*> m_levelTeamRigids;
    std::vector<Snow::Collider*> m_levelTeamColliders;
    Snow::ParticleSystem* m_snowPs = nullptr;
    /// Resource path of the skid-mark template, instantiated once per avatar.
    std::string m_prefabTrail = "SkidTrail";
    /// Intensity of each skid mark (the alpha of its colour), not its width. [Limits: 0..1]
    float m_trailWidth = 0.3f;
    Snow::SceneObject* m_skiBoard = nullptr;
    Snow::SceneObject* m_helpTxt = nullptr;
    Snow::MeshRenderer* m_render = nullptr;
    std::shared_ptr<Snow::Material> m_helpMat;
    std::shared_ptr<Snow::Material> m_skiMat;
    /// The parts a worn outfit changes; its renderers are set by the template (the jacket's is `m_render`).
    SkierDress m_dress;
    /// Jump tilt. [Units: degrees]
    float m_slopeUpDeg = 30.0f;
    /// Jump height of the model at the top. [Units: world units]
    float m_slopeUpDist = 6.0f;
    float m_slopeUpTime = 0.6f;
    float m_slopeUpRotateTime = 0.4f;
    /// Not read by any behaviour.
    float m_slopeDownDelayTime = 0.3f;
    float m_slopeDownTime = 0.8f;
    float m_slopeDownRotateTime = 0.3f;
    /// Heading at a steering value of 1. [Units: degrees]
    float m_rotateAngle = CourseTuning::SkierFullTurnDegrees;
    /// Seconds between two ground checks.
    float m_checkGroundTime = 0.1f;

    /// Sets up a rescue skier from its JSON payload ({"ShowHelp":bool}); empty keeps the help flag. Plays
    /// Idle. Text that is not JSON of that form throws `PatternFormatError` (a corrupt pattern).
    void Init(const std::string& dataStr) override;
    /// The payload `Init` reads back.
    std::string PackData() const override;
    /// Forward speed of a crowd avatar. [Units: world units per second]
    void Init(float speed) { m_speed = speed; }
    /// Switches look and animation: Ski shows the board and the ski material, Win hides the board.
    void PlayAnim(PlayerAnim anim);
    /// Puts on the outfit the crowd wears now (`SkierLooks::Worn`); a crowd skier does so as it joins.
    void Dress();
    /// Shows or hides the model's save effect.
    void VisibleSaveEffect(bool visible);
    /// One frame of a crowd avatar: ground check, skid mark, heading `input` x 50 degrees, forward move.
    /// [Limits: -1 <= input <= 1]
    void UpdateMove(float input);
    /// Starts the ramp jump on entry unless a jump is running; exits are ignored.
    void IsEnterSlopePlatform(bool isEnter);
    /// Used up by a subtracting gate or a bonus block: disappear effect, back to the pool.
    void OnCollisionGrowthPlatform();
    /// Knocked out: body parts released and blown apart. `hitPos` is added to the root's position for the
    /// first part's explosion centre.
    void OnCollisionObstacle(const Snow::Vector3& hitPos);
    /// The knocked-out parts leave the physics step where they lie, as still solids; they are still drawn,
    /// and the next `ResetBodyParts` puts them back together.
    void FreezeBodyParts();
    /// A knocked-out skier the camera has left behind for good: its snow spray stops and its parts are no
    /// longer drawn, until its parts are put back together (`ResetBodyParts`, back from the pool).
    void LeaveBehindForGood();
    /// World position of the first body part (the root's when it has none).
    Snow::Vector3 BodyPartsCentre() const;
    /// Held by a snow bank it touched: from now until its reset the avatar never crosses that bank's inner
    /// face (less its own radius), so it slides along the bank instead of running into it.
    void HoldAtBank(const SnowBank& bank);
    /// Tag of the model's object ("Player" or "RescuePlayer").
    void SetModelTag(std::string_view tag);
    /// Physics layer of the model's object. [Limits: 0 <= layer < 32]
    void SetModelLayer(int layer);

    AvatarModelRoot* Model() const { return m_model; }
    Trail* GetTrail() const { return m_trail.Get(); }
    float Speed() const { return m_speed; }
    float InputValue() const { return m_inputValue; }
    bool IsGrounded() const { return m_isGrounded; }
    bool IsEnterSlope() const { return m_isEnterSlope; }
    int LastTrailId() const { return m_lastTrailId; }
    /// Whether the player controller lists this avatar (kept by the controller for O(1) membership tests).
    bool IsInCrowd() const { return m_inCrowd; }
    /// Leaving the crowd also shows the pose again (see `CullPose`).
    void SetInCrowd(bool inCrowd);
    /// Stops posing the model and its snow spray while no part of them can be in the camera's view, and
    /// starts again once they may be; stops laying skid marks where the camera has left the skier behind,
    /// since no one would see them (the crowd's controller asks every frame, after `UpdateMove`; outside
    /// the crowd they always run).
    void CullPose(const CameraReach& reach);
    /// Poses the model, sprays snow and lays skid marks every frame again.
    void ShowPose();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Reset();
    void ResetBodyParts();
    void ShowSnowTrail();
    // World position of the ground check's point, as m_checkGroundTrans->Position() gives it.
    Snow::Vector3 GroundCheckPoint() const;
    // Where a move from `position` heading `forward` for `dt` seconds ends, the banks held to.
    Snow::Vector3 Moved(const Snow::Vector3& position, const Snow::Vector3& forward, float dt) const;
    void StartToPlaySlopeAnim();
    void StartToPlaySlopeAnimStep2();
    void StartToPlaySlopeAnimStep3();
    void CullModel(bool culled);

    // The model's renderers, culled with the pose: out of sight, a skier's dozen parts cost nothing to draw.
    std::vector<Snow::MeshRenderer*> m_modelRenderers;
    bool m_modelCulled = false;
    // Knocked out and left behind by the camera (see LeaveBehindForGood).
    bool m_goneForGood = false;
    float m_inputValue = 0.0f;
    float m_speed = 0.0f;
    bool m_isGrounded = false;
    int m_lastTrailId = -1;
    // Left behind by the camera as of the last CullPose: no skid marks (see CullPose).
    bool m_leftBehind = false;
    // The trail is a scene object of its own, which a scene load or tear-down may destroy first.
    Snow::Ref<Trail> m_trail;
    bool m_isEnterSlope = false;
    float m_currentCheckGroundTime = 0.0f;
    float m_modelRootInitHeight = 0.0f;
    std::vector<Snow::Vector3> m_leaveTeamCollidInitPos;
    std::vector<Snow::Vector3> m_leaveTeamCollidInitRotate;
    bool m_inCrowd = false;
    // Where the last move put the root (world), for the view test that follows it.
    Snow::Vector3 m_movedTo{0.0f};
    // The model's transform, kept so the view test of thousands of skiers does not reach it through the
    // model's component, another trip to memory each.
    const Snow::Transform* m_modelTransform = nullptr;
    // Where the banks met so far hold the root; open until a bank is touched.
    float m_bankMinX = -std::numeric_limits<float>::infinity();
    float m_bankMaxX = std::numeric_limits<float>::infinity();
};
