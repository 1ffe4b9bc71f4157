#include "game/crowd/Avatar.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/base/GameEventSender.h"
#include "game/crowd/AvatarModelRoot.h"
#include "game/crowd/CameraReach.h"
#include "game/crowd/KnockedOutParts.h"
#include "game/crowd/MainCamera.h"
#include "game/crowd/PlayerController.h"
#include "game/crowd/SkierLooks.h"
#include "game/crowd/SnowBank.h"
#include "game/crowd/Trail.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace
{
// Radius of the model's trigger sphere in the "Human" template: a held skier just touches the bank.
constexpr float kSkierRadius = 0.25f;
// A sphere about the model's middle that holds the skier in any pose, its jump's flip included, with room
// for the camera's move in the rest of the frame.
constexpr float kPoseCentreHeight = 0.9f;
constexpr float kPoseRadius = 2.5f;

Quarn::Pool::PoolManager& Pools()
{
    return *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
}

const std::string& LandingEffectName()
{
    static const std::string name(Consts::Resource::LandingEffect);
    return name;
}

const std::string& DisappearEffectName()
{
    static const std::string name(Consts::Resource::HumanDisappearEffect);
    return name;
}

// The crowd steers as one: every skier is handed the same turn in a frame and most share one heading, so
// the Euler round trip worked out for one skier serves the next. Inputs are compared bit for bit, so the
// answer kept is exactly the one the conversion would give.
template <class In, class Out>
struct LastConversion
{
    In in{};
    Out out{};
    bool valid = false;

    template <class Convert>
    const Out& Get(const In& value, Convert convert)
    {
        if (!valid || std::memcmp(&in, &value, sizeof(In)) != 0)
        {
            in = value;
            out = convert(value);
            valid = true;
        }
        return out;
    }
};

LastConversion<Snow::Quaternion, Snow::Vector3> g_headingEuler;
LastConversion<Snow::Vector3, Snow::Quaternion> g_headingRotation;

// A heading under a parent turned `parent` (the crowd shares both: the same turn, the pool's holder).
struct HeadingUnder
{
    Snow::Quaternion parent;
    Snow::Quaternion world;
};
struct Turn
{
    Snow::Quaternion local;
    Snow::Vector3 forward;
};
LastConversion<HeadingUnder, Turn> g_turn;

bool SameBits(const Snow::Quaternion& a, const Snow::Quaternion& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}
}  // namespace

void Avatar::OnCreate()
{
    m_modelTransform = &m_model->GetTransform();
    m_modelRootInitHeight = m_modelTransform->LocalPosition().y;
    m_model->GetSceneObject().GetComponentsInChildren(m_modelRenderers, true);
    if (!m_dress.m_jacket)
        m_dress.m_jacket = m_render;
    m_dress.Capture();

    if (!m_prefabTrail.empty())
    {
        Snow::SceneObject* trailObj = GetSceneObject().GetScene().Instantiate(m_prefabTrail);
        if (trailObj)
        {
            trailObj->GetTransform().SetPosition(Snow::Vector3(0.0f));
            trailObj->GetTransform().SetRotation(Snow::Quaternion(1, 0, 0, 0));
            trailObj->GetTransform().SetLocalScale(Snow::Vector3(1.0f));
            m_trail = trailObj->GetComponent<Trail>();
        }
    }

    m_leaveTeamCollidInitPos.clear();
    m_leaveTeamCollidInitRotate.clear();
    for (Snow::Collider* c : m_levelTeamColliders)
    {
        m_leaveTeamCollidInitPos.push_back(c->GetTransform().LocalPosition());
        m_leaveTeamCollidInitRotate.push_back(c->GetTransform().LocalEulerAngles());
    }

    Reset();
}

void Avatar::OnEnable()
{
    if (m_trail)
        m_trail->GetSceneObject().SetActive(true);
}

void Avatar::OnDisable()
{
    VisibleSaveEffect(false);
    // A pooled avatar can be taken back in mid-air; it must come out of the pool standing on its skis,
    // and the unfinished jump must not drop a landing effect at the pool.
    Snow::Transform& model = m_model->GetTransform();
    if (Snow::TweenSystem* tweens = GetSceneObject().GetScene().FindSystem<Snow::TweenSystem>())
        tweens->Kill(&model, false);
    Snow::Vector3 p = model.LocalPosition();
    p.y = m_modelRootInitHeight;
    model.SetLocalPosition(p);
    model.SetLocalEulerAngles(Snow::Vector3(0.0f));
    Reset();
}

void Avatar::SetInCrowd(bool inCrowd)
{
    m_inCrowd = inCrowd;
    if (!inCrowd)
        ShowPose();
}

void Avatar::CullPose(const CameraReach& reach)
{
    // The model sits straight above the root, only its height changing (the jump): its local position
    // added to where the move put the root saves working out world placements here.
    const Snow::Vector3 centre =
        m_movedTo + m_modelTransform->LocalPosition() + Snow::Vector3(0.0f, kPoseCentreHeight, 0.0f);
    const bool culled = !reach.View().Sees(centre, kPoseRadius);
    m_leftBehind = culled && reach.LeftBehind(centre);
    m_anim->SetCulled(culled);
    // The spray lives under half a second near the skis, so it is out of sight with them.
    m_snowPs->SetCulled(culled);
    // The sphere holds the whole skier and its blob shadow on the snow below.
    CullModel(culled);
}

void Avatar::ShowPose()
{
    m_leftBehind = false;
    assert(m_anim && m_snowPs);
    m_anim->SetCulled(false);
    m_snowPs->SetCulled(false);
    CullModel(false);
}

void Avatar::CullModel(bool culled)
{
    if (culled == m_modelCulled)
        return;
    m_modelCulled = culled;
    for (Snow::MeshRenderer* r : m_modelRenderers) r->SetCulled(culled);
}

void Avatar::Reset()
{
    ShowPose();
    if (m_trail)
    {
        m_trail->Reset();
        m_trail->GetSceneObject().SetActive(false);
    }
    m_isEnterSlope = false;
    m_lastTrailId = -1;
    m_bankMinX = -std::numeric_limits<float>::infinity();
    m_bankMaxX = std::numeric_limits<float>::infinity();

    m_skiBoard->SetActive(false);
    m_helpTxt->SetActive(m_showHelp);
    // A rescue skier waits in its own faded look; the crowd's outfit goes on as it joins.
    m_dress.TakeOff(m_helpMat);

    SetModelTag(Consts::Tag::RescuePlayer);
    SetModelLayer(Snow::Layers::NameToLayer("RescuePlayer"));
    ResetBodyParts();
}

void Avatar::ResetBodyParts()
{
    if (PlayerController* ctrl = PlayerController::Instance())
        ctrl->KnockedOut().Remove(*this);
    if (m_goneForGood)
    {
        m_goneForGood = false;
        if (m_snowPs)
            m_snowPs->SetCulled(false);
        CullModel(false);
    }
    const size_t n = std::min(m_levelTeamRigids.size(), m_levelTeamColliders.size());
    for (size_t i = 0; i < n; ++i)
    {
        m_levelTeamColliders[i]->SetEnabled(false);
        Snow::Rigidbody* body = m_levelTeamRigids[i];
        body->SetAngularVelocity(Snow::Vector3(0.0f));
        body->SetVelocity(Snow::Vector3(0.0f));
        body->SetIsKinematic(true);
        // An intact body part is carried by its model; keeping it out of the physics world saves the
        // step from following thousands of kinematic bodies.
        body->SetEnabled(false);
        if (i < m_leaveTeamCollidInitPos.size())
        {
            Snow::Transform& t = m_levelTeamColliders[i]->GetTransform();
            t.SetLocalPosition(m_leaveTeamCollidInitPos[i]);
            t.SetLocalEulerAngles(m_leaveTeamCollidInitRotate[i]);
        }
    }
    m_anim->SetEnabled(true);
}

void Avatar::Init(const std::string& dataStr)
{
    if (!dataStr.empty())
    {
        const AvatarData data = AvatarData::FromJson(dataStr);
        m_showHelp = data.ShowHelp;
        m_helpTxt->SetActive(m_showHelp);
    }
    PlayAnim(PlayerAnim::Idle);
}

std::string Avatar::PackData() const
{
    AvatarData data;
    data.ShowHelp = m_showHelp;
    return data.ToJson();
}

void Avatar::PlayAnim(PlayerAnim anim)
{
    switch (anim)
    {
        case PlayerAnim::Win:
            m_skiBoard->SetActive(false);
            break;
        case PlayerAnim::Ski:
            m_skiBoard->SetActive(true);
            m_helpTxt->SetActive(false);
            Dress();
            break;
        case PlayerAnim::Idle:
            break;
    }
    m_anim->Play(ToString(anim));
}

void Avatar::Dress()
{
    m_dress.Wear(SkierLooks::Worn(), static_cast<unsigned>(GetSceneObject().GetInstanceID()), m_skiMat);
}

void Avatar::VisibleSaveEffect(bool visible)
{
    m_model->VisibleSaveEffect(visible);
}

void Avatar::SetModelTag(std::string_view tag)
{
    m_model->GetSceneObject().SetTag(tag);
}

void Avatar::SetModelLayer(int layer)
{
    if (layer >= 0)
        m_model->GetSceneObject().SetLayer(layer);
}

void Avatar::UpdateMove(float input)
{
    m_inputValue = input;
    const float dt = Snow::Time::DeltaTime();

    m_currentCheckGroundTime += dt;
    if (m_currentCheckGroundTime >= m_checkGroundTime)
    {
        m_currentCheckGroundTime = 0.0f;
        m_isGrounded = Snow::Physics::CheckSphere(GroundCheckPoint(), 0.4f, m_groundMask);
    }

    ShowSnowTrail();

    Snow::Transform& t = GetTransform();
    // The root's world position does not depend on its own rotation, so it is read before the turn, from
    // the one placement worked out for the ground check and the heading.
    const Snow::Vector3 position = t.Position();
    // As t.EulerAngles() and t.SetEulerAngles(), through the conversions the crowd shares.
    const Snow::Vector3 e = g_headingEuler.Get(t.Rotation(), Snow::QuaternionToEuler);
    const Snow::Quaternion heading =
        g_headingRotation.Get(Snow::Vector3(e.x, m_inputValue * m_rotateAngle, e.z), Snow::EulerToQuaternion);
    if (const Snow::Transform* parent = t.GetParent())
    {
        // As t.SetRotation(heading) and t.Forward(), with the turn under the parent worked out once for the
        // crowd. A local rotation kept because it equals the new one but for the sign of a zero is the one
        // t.Forward() would turn, so then the forward is worked out from it.
        const Turn& turn = g_turn.Get(HeadingUnder{parent->Rotation(), heading},
                                      [](const HeadingUnder& h)
                                      {
                                          const auto local = Snow::Transform::LocalRotationUnder(h.parent, h.world);
                                          return Turn{local, Snow::Forward(Snow::Transform::WorldRotationUnder(
                                                                 h.parent, local))};
                                      });
        // The turn is written together with the move, so which rotation it keeps is decided here as
        // SetLocalRotation decides it: one equal to the rotation in place keeps that one, and t.Forward()
        // turns by it now as it would after.
        const Snow::Quaternion before = t.LocalRotation();
        const bool keptOther = before == turn.local && !SameBits(before, turn.local);
        m_movedTo = Moved(position, keptOther ? t.Forward() : turn.forward, dt);
        t.SetLocalRotationAndPosition(turn.local, m_movedTo);
        return;
    }
    t.SetRotation(heading);
    m_movedTo = Moved(position, t.Forward(), dt);
    t.SetPosition(m_movedTo);
}

Snow::Vector3 Avatar::Moved(const Snow::Vector3& position, const Snow::Vector3& forward, float dt) const
{
    Snow::Vector3 next = position + forward * m_speed * dt;
    // A bank takes the sideways part of the move and leaves the rest: the skier slides on down its face.
    next.x = std::clamp(next.x, m_bankMinX, m_bankMaxX);
    return next;
}

void Avatar::HoldAtBank(const SnowBank& bank)
{
    const float face = bank.InnerFaceX() - bank.m_side * kSkierRadius;
    if (bank.m_side > 0.0f)
        m_bankMaxX = std::min(m_bankMaxX, face);
    else
        m_bankMinX = std::max(m_bankMinX, face);
    Snow::Transform& t = GetTransform();
    Snow::Vector3 p = t.Position();
    p.x = std::clamp(p.x, m_bankMinX, m_bankMaxX);
    t.SetPosition(p);
}

Snow::Vector3 Avatar::GroundCheckPoint() const
{
    // The point's world position is its parent's placement applied to its local position, the very
    // expression Transform works out for it; asked of the model, it leaves out the point's own turn and
    // scale, which nobody reads.
    const Snow::Transform* parent = m_checkGroundTrans->GetParent();
    return parent ? parent->TransformPoint(m_checkGroundTrans->LocalPosition()) : m_checkGroundTrans->Position();
}

void Avatar::ShowSnowTrail()
{
    if (!m_leftBehind && m_isGrounded && m_trail)
        m_lastTrailId = m_trail->AddSkidMark(GroundCheckPoint(), Snow::Vector3(0, 1, 0),
                                             m_trailWidth, m_lastTrailId);
    else
        m_lastTrailId = -1;
}

void Avatar::IsEnterSlopePlatform(bool isEnter)
{
    if (!isEnter || m_isEnterSlope)
        return;
    m_isEnterSlope = true;
    StartToPlaySlopeAnim();
    SendGameEvent(EGameEventTypes::ON_SLOPE_JUMP, this);
}

void Avatar::StartToPlaySlopeAnim()
{
    Snow::Transform& model = m_model->GetTransform();
    Snow::Tweens::LocalMoveY(model, m_slopeUpDist, m_slopeUpTime)
        .SetEase(Snow::Ease::Linear)
        .OnComplete([this] { StartToPlaySlopeAnimStep2(); });
    Snow::Tweens::LocalRotate(model, Snow::Vector3(-m_slopeUpDeg, 0.0f, 0.0f), m_slopeUpRotateTime,
                              Snow::RotateMode::Fast)
        .SetEase(Snow::Ease::OutCubic);
}

void Avatar::StartToPlaySlopeAnimStep2()
{
    Snow::Transform& model = m_model->GetTransform();
    Snow::Tweens::LocalRotate(model, Snow::Vector3(m_slopeUpDeg + 360.0f, 0.0f, 0.0f), m_slopeDownRotateTime,
                              Snow::RotateMode::LocalAxisAdd);
    Snow::Tweens::LocalMoveY(model, m_modelRootInitHeight, m_slopeDownTime)
        .SetEase(Snow::Ease::InCirc)
        .OnComplete([this] { StartToPlaySlopeAnimStep3(); });
}

void Avatar::StartToPlaySlopeAnimStep3()
{
    Snow::Transform& model = m_model->GetTransform();
    if (Snow::SceneObject* fx = Pools().GetObject(LandingEffectName()))
    {
        const Snow::Vector3 p = model.Position();
        fx->GetTransform().SetPosition(Snow::Vector3(p.x, 0.0f, p.z));
    }
    model.SetLocalEulerAngles(Snow::Vector3(0.0f));
    m_isEnterSlope = false;
    SendGameEvent(EGameEventTypes::ON_SLOPE_LANDING, this);
    Snow::Tweens::ShakePosition(model, 0.2f, Snow::Vector3(0.0f, 0.3f, 0.0f), 40, 90.0f, false, true);
}

void Avatar::OnCollisionGrowthPlatform()
{
    if (Snow::SceneObject* fx = Pools().GetObject(DisappearEffectName()))
    {
        const Snow::Vector3 p = GetTransform().Position();
        fx->GetTransform().SetPosition(Snow::Vector3(p.x, 1.0f, p.z));
    }
    Pools().RecoverObject(&GetSceneObject());
}

void Avatar::OnCollisionObstacle(const Snow::Vector3& hitPos)
{
    // The flying parts belong to the physics step now; the pose player would pull them back every frame.
    m_anim->SetEnabled(false);
    // Where the camera has gone by, no one would see them fly: they lie as they are, colliders and all.
    PlayerController* ctrl = PlayerController::Instance();
    const bool fly = !ctrl || ctrl->KnockedOut().Add(*this, MainCamera::Instance());
    const Snow::Vector3 root = GetTransform().Position();
    // One skier's parts may knock into each other; two skiers' parts pass through each other.
    const auto group = static_cast<std::uint32_t>(GetSceneObject().GetInstanceID());
    const size_t n = std::min(m_levelTeamRigids.size(), m_levelTeamColliders.size());
    for (size_t i = 0; i < n; ++i)
    {
        m_levelTeamColliders[i]->SetEnabled(true);
        if (!fly)
            continue;
        Snow::Rigidbody* body = m_levelTeamRigids[i];
        body->SetContactGroup(group);
        body->SetEnabled(true);
        body->SetIsKinematic(false);
        if (i == 0)
            body->AddExplosionForce(200.0f, root + hitPos + Snow::Vector3(0, 1, 0), 5.0f);
        else
            body->AddExplosionForce(300.0f, body->GetTransform().Position(), 3.0f);
    }
}

void Avatar::FreezeBodyParts()
{
    // The colliders stay: the part still lies where it is for everything else that meets it, and the
    // world keeps the same colliders as it would have, so the game plays on exactly as before.
    for (Snow::Rigidbody* body : m_levelTeamRigids) body->SetEnabled(false);
}

void Avatar::LeaveBehindForGood()
{
    m_goneForGood = true;
    if (m_snowPs)
        m_snowPs->SetCulled(true);
    CullModel(true);
}

Snow::Vector3 Avatar::BodyPartsCentre() const
{
    if (m_levelTeamRigids.empty())
        return GetTransform().Position();
    return m_levelTeamRigids.front()->GetTransform().Position();
}
