#include "tests/support/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Snow;

namespace
{

float AngleBetween(const Quaternion& a, const Quaternion& b)
{
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

// A clip that holds one fixed pose: body leaned by `lean` degrees about z, legs lowered by `drop`.
std::shared_ptr<AnimClip> PoseClip(float lean, float drop, bool loop = true, float length = 1.0f)
{
    auto clip = std::make_shared<AnimClip>();
    clip->parts = {"Model/Body", "Model/Legs"};
    clip->loop = loop;
    clip->length = length;
    clip->sample = [lean, drop](float, AnimPose& pose)
    {
        pose.Rotate(0, {0, 0, lean});
        pose.Move(1, {0, -drop, 0});
    };
    return clip;
}

class AnimatorTest : public SnowTest::EngineTest
{
protected:
    AnimatorTest()
    {
        SceneObject* root = GetScene().CreateObject("Skier");
        Transform* model = &GetScene().CreateObject("Model", &root->GetTransform())->GetTransform();
        m_body = &GetScene().CreateObject("Body", model)->GetTransform();
        m_legs = &GetScene().CreateObject("Legs", model)->GetTransform();
        m_body->SetLocalPosition({0, 1, 0});
        m_body->SetLocalEulerAngles({0, 90, 0});
        m_legs->SetLocalPosition({0, 0.5f, 0});
        m_anim = root->AddComponent<Animator>();
    }

    float BodyLean() const
    {
        const Quaternion rest = EulerToQuaternion({0, 90, 0});
        return AngleBetween(m_body->LocalRotation(), rest);
    }

    Transform* m_body = nullptr;
    Transform* m_legs = nullptr;
    Animator* m_anim = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, TheFirstStatePlaysOnTheRestPose)
{
    m_anim->AddState("Idle", PoseClip(10.0f, 0.2f));
    m_anim->AddState("Ski", PoseClip(30.0f, 0.0f));
    EXPECT_EQ(m_anim->CurrentState(), "Idle");
    RunFrames(1);
    EXPECT_NEAR(BodyLean(), 10.0f, 0.01f);
    EXPECT_NEAR(m_legs->LocalPosition().y, 0.3f, 1e-5f);
    // Offsets apply after the rest rotation: the lean is about the body's own z.
    const Quaternion expected = EulerToQuaternion({0, 90, 0}) * EulerToQuaternion({0, 0, 10});
    EXPECT_LT(AngleBetween(m_body->LocalRotation(), expected), 0.01f);
}

// Pose rotations skip the axes at zero; every mix of axes must still turn in the engine's Euler order.
TEST_F(AnimatorTest, PoseRotationsOfEveryMixOfAxesTurnInEulerOrder)
{
    const Vector3 cases[] = {{0, 0, 0},     {35, 0, 0},   {0, -50, 0},     {0, 0, 160},
                             {35, -50, 0},  {35, 0, 160}, {0, -50, 160},   {35, -50, 160},
                             {-0.0f, 0, 0}, {270, 0, -90}};
    for (const Vector3& degrees : cases)
    {
        auto clip = std::make_shared<AnimClip>();
        clip->parts = {"Model/Body"};
        clip->sample = [degrees](float, AnimPose& pose) { pose.Rotate(0, degrees); };
        m_anim->AddState("Hold", clip);
        m_anim->Evaluate(0.0f);
        const Quaternion expected = EulerToQuaternion({0, 90, 0}) * EulerToQuaternion(degrees);
        // A wrong order is off by tens of degrees; the tolerance is the angle measure's own float noise.
        EXPECT_LT(AngleBetween(m_body->LocalRotation(), expected), 0.1f)
            << degrees.x << ", " << degrees.y << ", " << degrees.z;
    }
}

TEST_F(AnimatorTest, PlayBlendsBrieflyIntoTheNewState)
{
    m_anim->AddState("Idle", PoseClip(0.0f, 0.0f));
    m_anim->AddState("Ski", PoseClip(30.0f, 0.4f));
    m_anim->SetBlendTime(0.2f);
    RunFrames(1);
    m_anim->Play("Ski");
    EXPECT_EQ(m_anim->CurrentState(), "Ski");
    m_anim->Evaluate(0.1f);
    EXPECT_NEAR(BodyLean(), 15.0f, 0.05f);
    EXPECT_NEAR(m_legs->LocalPosition().y, 0.3f, 1e-5f);
    m_anim->Evaluate(0.1f);
    EXPECT_NEAR(BodyLean(), 30.0f, 0.05f);
    EXPECT_NEAR(m_legs->LocalPosition().y, 0.1f, 1e-5f);
    // Parts the new state does not drive go back to rest.
    m_anim->AddState("Stand", std::make_shared<AnimClip>());
    m_anim->Play("Stand");
    m_anim->Evaluate(0.2f);
    EXPECT_NEAR(BodyLean(), 0.0f, 0.05f);
    EXPECT_NEAR(m_legs->LocalPosition().y, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, AnUnknownStateWarnsAndKeepsTheCurrentOne)
{
    m_anim->AddState("Idle", PoseClip(10.0f, 0.0f));
    RunFrames(1);
    m_anim->Play("Dance");
    EXPECT_EQ(m_anim->CurrentState(), "Idle");
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 1);
    RunFrames(1);
    EXPECT_NEAR(BodyLean(), 10.0f, 0.01f);
}

TEST_F(AnimatorTest, LoopingAndOneShotStates)
{
    auto swing = std::make_shared<AnimClip>();
    swing->parts = {"Model/Body"};
    swing->length = 1.0f;
    swing->sample = [](float t, AnimPose& pose) { pose.Rotate(0, {0, 0, 40.0f * t}); };
    auto hit = std::make_shared<AnimClip>(*swing);
    hit->loop = false;
    hit->next = "Idle";
    m_anim->AddState("Idle", PoseClip(0.0f, 0.0f));
    m_anim->AddState("Swing", swing);
    m_anim->AddState("Hit", hit);
    m_anim->SetBlendTime(0.0f);

    m_anim->Play("Swing");
    m_anim->Evaluate(1.25f);
    EXPECT_NEAR(BodyLean(), 10.0f, 0.05f);  // wrapped into the second cycle
    m_anim->Play("Swing");                  // already playing: goes on, no restart
    EXPECT_NEAR(m_anim->StateTime(), 1.25f, 1e-5f);

    m_anim->Play("Hit");
    m_anim->Evaluate(0.5f);
    EXPECT_FALSE(m_anim->IsStateFinished());
    m_anim->Evaluate(0.6f);  // the one-shot ended and hands over to its next state
    EXPECT_EQ(m_anim->CurrentState(), "Idle");
    EXPECT_NEAR(BodyLean(), 0.0f, 0.05f);
}

TEST_F(AnimatorTest, AFinishedOneShotHoldsItsLastPoseAndReplays)
{
    auto wave = std::make_shared<AnimClip>();
    wave->parts = {"Model/Body"};
    wave->loop = false;
    wave->length = 0.5f;
    wave->sample = [](float t, AnimPose& pose) { pose.Rotate(0, {0, 0, 60.0f * t}); };
    m_anim->AddState("Win", wave);
    m_anim->Evaluate(2.0f);
    EXPECT_TRUE(m_anim->IsStateFinished());
    EXPECT_NEAR(BodyLean(), 30.0f, 0.05f);
    m_anim->SetBlendTime(0.0f);
    m_anim->Play("Win");
    EXPECT_FALSE(m_anim->IsStateFinished());
    m_anim->Evaluate(0.25f);
    EXPECT_NEAR(BodyLean(), 15.0f, 0.05f);
}

TEST_F(AnimatorTest, AMissingPartWarnsOnceAndTheOthersStillMove)
{
    auto clip = std::make_shared<AnimClip>();
    clip->parts = {"Model/Tail", "Model/Body"};
    clip->sample = [](float, AnimPose& pose)
    {
        pose.Rotate(0, {0, 0, 45});
        pose.Rotate(1, {0, 0, 20});
        pose.Rotate(7, {0, 0, 99});  // out of range: ignored
    };
    m_anim->AddState("A", clip);
    m_anim->AddState("B", clip);
    RunFrames(1);
    EXPECT_NEAR(BodyLean(), 20.0f, 0.01f);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 1);
}

TEST_F(AnimatorTest, OneClipServesModelsWithDifferentRestPoses)
{
    auto clip = PoseClip(20.0f, 0.1f);
    m_anim->AddState("Ski", clip);
    SceneObject* other = GetScene().CreateObject("Other");
    Transform* model = &GetScene().CreateObject("Model", &other->GetTransform())->GetTransform();
    Transform* body = &GetScene().CreateObject("Body", model)->GetTransform();
    GetScene().CreateObject("Legs", model)->GetTransform().SetLocalPosition({0, 2, 0});
    auto* otherAnim = other->AddComponent<Animator>();
    otherAnim->AddState("Ski", clip);
    RunFrames(2);
    EXPECT_NEAR(BodyLean(), 20.0f, 0.01f);
    EXPECT_LT(AngleBetween(body->LocalRotation(), EulerToQuaternion({0, 0, 20})), 0.01f);
    EXPECT_NEAR(model->Find("Legs")->LocalPosition().y, 1.9f, 1e-5f);
}

TEST_F(AnimatorTest, ASteadyFrameAllocatesNothing)
{
    auto swing = std::make_shared<AnimClip>();
    swing->parts = {"Model/Body", "Model/Legs"};
    swing->length = 0.8f;
    swing->sample = [](float t, AnimPose& pose)
    {
        pose.Rotate(0, {0, 0, 10.0f * std::sin(t * 7.85f)});
        pose.Move(1, {0, 0.05f * std::cos(t * 7.85f), 0});
    };
    m_anim->AddState("Ski", swing);
    m_anim->AddState("Idle", PoseClip(5.0f, 0.0f));
    m_anim->Evaluate(0.016f);
    const std::int64_t before = SnowTest::AllocationCount();
    for (int i = 0; i < 600; ++i)
    {
        if (i % 50 == 0)
            m_anim->Play(i % 100 == 0 ? "Idle" : "Ski");  // blends included
        m_anim->Evaluate(1.0f / 60.0f);
    }
    EXPECT_EQ(SnowTest::AllocationCount() - before, 0);
}

TEST_F(AnimatorTest, ReenablingRewritesPartsThatOthersMoved)
{
    m_anim->AddState("Hold", PoseClip(10.0f, 0.1f));  // a still pose: written once, then left alone
    RunFrames(2);
    m_anim->SetEnabled(false);
    m_body->SetLocalRotation(EulerToQuaternion({70, 0, 0}));  // knocked about while off
    m_legs->SetLocalPosition({3, 3, 3});
    RunFrames(2);
    EXPECT_NEAR(m_legs->LocalPosition().x, 3.0f, 1e-5f);
    m_anim->SetEnabled(true);
    RunFrames(1);
    EXPECT_NEAR(BodyLean(), 10.0f, 0.01f);
    EXPECT_NEAR(m_legs->LocalPosition().y, 0.4f, 1e-5f);
    EXPECT_NEAR(m_legs->LocalPosition().x, 0.0f, 1e-5f);
}

namespace
{

struct Skier
{
    Animator* anim;
    Transform* body;
    Transform* legs;
};

// A model like the fixture's, with a swinging and a one-shot state over a time-varying pose.
Skier AddSkier(Scene& scene, const char* name, const std::shared_ptr<const AnimClip>& swing,
               const std::shared_ptr<const AnimClip>& hit)
{
    SceneObject* root = scene.CreateObject(name);
    Transform* model = &scene.CreateObject("Model", &root->GetTransform())->GetTransform();
    Skier s{nullptr, &scene.CreateObject("Body", model)->GetTransform(),
            &scene.CreateObject("Legs", model)->GetTransform()};
    s.body->SetLocalPosition({0, 1, 0});
    s.body->SetLocalEulerAngles({0, 90, 0});
    s.legs->SetLocalPosition({0, 0.5f, 0});
    s.anim = root->AddComponent<Animator>();
    s.anim->AddState("Swing", swing);
    s.anim->AddState("Hit", hit);
    return s;
}

std::shared_ptr<AnimClip> SwingClip(bool loop, bool share)
{
    auto clip = std::make_shared<AnimClip>();
    clip->parts = {"Model/Body", "Model/Legs"};
    clip->length = 0.8f;
    clip->loop = loop;
    clip->next = loop ? "" : "Swing";
    clip->shareSamples = share;
    clip->sample = [](float t, AnimPose& pose)
    {
        pose.Rotate(0, {25.0f * std::sin(t * 7.85f), 0, 10.0f * t});
        pose.Move(1, {0, 0.05f * std::cos(t * 7.85f), 0.1f * t});
    };
    return clip;
}

bool SamePose(const Skier& a, const Skier& b)
{
    return a.body->LocalPosition() == b.body->LocalPosition() &&
           a.body->LocalRotation() == b.body->LocalRotation() &&
           a.legs->LocalPosition() == b.legs->LocalPosition() &&
           a.legs->LocalRotation() == b.legs->LocalRotation();
}

}  // namespace

// Culling only puts off the writing: the pose written when shown again or handed over is, to the bit,
// the one an animator never culled has, through state changes and blends made while culled.
TEST_F(AnimatorTest, ACulledModelGetsExactlyTheUnculledPoseWhenShownOrDisabled)
{
    const auto swing = SwingClip(true, false);
    const auto hit = SwingClip(false, false);
    const Skier seen = AddSkier(GetScene(), "Seen", swing, hit);
    const Skier culled = AddSkier(GetScene(), "Culled", swing, hit);
    RunFrames(3);
    ASSERT_TRUE(SamePose(seen, culled));

    culled.anim->SetCulled(true);
    const Vector3 held = culled.body->LocalPosition();
    const Quaternion heldRotation = culled.body->LocalRotation();
    RunFrames(10);
    EXPECT_EQ(culled.body->LocalPosition(), held);
    EXPECT_EQ(culled.body->LocalRotation(), heldRotation);
    EXPECT_FALSE(SamePose(seen, culled));
    // A one-shot that blends in, ends and hands back to the loop, all out of sight.
    for (const Skier* s : {&seen, &culled}) s->anim->Play("Hit");
    RunFrames(52);  // into the blend back to the loop
    culled.anim->SetCulled(false);
    EXPECT_TRUE(SamePose(seen, culled));

    culled.anim->SetCulled(true);
    for (const Skier* s : {&seen, &culled}) s->anim->Play("Hit");
    RunFrames(5);
    culled.anim->SetEnabled(false);  // what a knock-out does before physics takes the parts
    EXPECT_TRUE(SamePose(seen, culled));
}

// Animators that play a sharing clip at the same time take one sample between them; the poses are, to
// the bit, those of a clip that samples for each, blends included, and other times are not mixed in.
TEST_F(AnimatorTest, SharedSamplesPoseExactlyAsOwnSamples)
{
    const auto shared = SwingClip(true, true);
    const auto sharedHit = SwingClip(false, true);
    const Skier a = AddSkier(GetScene(), "A", shared, sharedHit);
    const Skier b = AddSkier(GetScene(), "B", shared, sharedHit);
    const Skier offset = AddSkier(GetScene(), "Offset", shared, sharedHit);
    const Skier own = AddSkier(GetScene(), "Own", SwingClip(true, false), SwingClip(false, false));
    offset.anim->SetTimeOffset(0.3f);
    for (int frame = 0; frame < 40; ++frame)
    {
        if (frame == 12)
            for (const Skier* s : {&a, &b, &offset, &own}) s->anim->Play("Hit");
        RunFrames(1);
        ASSERT_TRUE(SamePose(a, own)) << "frame " << frame;
        ASSERT_TRUE(SamePose(b, own)) << "frame " << frame;
        if (frame < 12)  // the one-shot plays from its start, whatever the offset
        {
            EXPECT_FALSE(SamePose(offset, own)) << "frame " << frame;
        }
    }
    // A time offset only shifts the clip: played from the same point, it matches its own-sampling twin.
    const Skier ownOffset = AddSkier(GetScene(), "OwnOffset", SwingClip(true, false), SwingClip(false, false));
    const Skier sharedOffset = AddSkier(GetScene(), "SharedOffset", shared, sharedHit);
    for (const Skier* s : {&ownOffset, &sharedOffset}) s->anim->SetTimeOffset(0.3f);
    RunFrames(5);
    EXPECT_TRUE(SamePose(ownOffset, sharedOffset));
}

// A part keeps the half turns of the angles it last used: an axis that holds, changes, leaves zero or
// goes back to it must give, to the bit, what an animator turning that pose for the first time gives.
TEST_F(AnimatorTest, HeldAndChangedAnglesTurnAsAFreshAnimatorTurnsThem)
{
    auto degrees = std::make_shared<Vector3>(0.0f);
    auto clip = std::make_shared<AnimClip>();
    clip->parts = {"Model/Body", "Model/Legs"};
    clip->sample = [degrees](float, AnimPose& pose)
    {
        pose.Rotate(0, *degrees);
        pose.Rotate(1, -*degrees);
    };
    const Skier held = AddSkier(GetScene(), "Held", clip, clip);
    const Vector3 poses[] = {{18, 0, 5},  {18, 0, 7},  {25, 0, 7}, {25, -3, 7},
                             {0, -3, 7},  {0, -3, 0},  {7, 7, 7},  {18, 0, 5}};
    for (const Vector3& d : poses)
    {
        *degrees = d;
        held.anim->Evaluate(0.0f);
        const Skier fresh = AddSkier(GetScene(), "Fresh", clip, clip);
        fresh.anim->Evaluate(0.0f);
        EXPECT_TRUE(SamePose(held, fresh)) << d.x << ", " << d.y << ", " << d.z;
    }
}

// A shared clip that leaves a part alone puts it back at rest, as a clip sampled for each animator does,
// also for a part that a later state bound.
TEST_F(AnimatorTest, ASharedClipLeavesThePartsItDoesNotPoseAtRest)
{
    const auto bodyOnly = [](bool share)
    {
        auto clip = std::make_shared<AnimClip>();
        clip->parts = {"Model/Body"};
        clip->shareSamples = share;
        clip->sample = [](float t, AnimPose& pose) { pose.Rotate(0, {0, 0, 40.0f * t}); };
        return clip;
    };
    const Skier shared = AddSkier(GetScene(), "Shared", bodyOnly(true), SwingClip(false, true));
    const Skier own = AddSkier(GetScene(), "Own", bodyOnly(false), SwingClip(false, false));
    for (const Skier* s : {&shared, &own}) s->anim->Play("Hit");
    RunFrames(10);
    for (const Skier* s : {&shared, &own}) s->anim->Play("Swing");
    for (int frame = 0; frame < 20; ++frame)
    {
        RunFrames(1);
        ASSERT_TRUE(SamePose(shared, own)) << "frame " << frame;
    }
    EXPECT_EQ(shared.legs->LocalPosition(), Vector3(0, 0.5f, 0));
}
