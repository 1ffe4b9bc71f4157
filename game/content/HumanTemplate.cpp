#include "engine/anim/Animator.h"
#include "engine/core/Trig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/base/Consts.h"
#include "game/content/ContentRegistry.h"
#include "game/content/ObjectTemplates.h"
#include "game/content/Palette.h"
#include "game/content/SkierParts.h"
#include "game/course/CourseTuning.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/AvatarModelRoot.h"
#include "game/crowd/Trail.h"
#include "game/objects/PlayOnceEffect.h"

#include <cmath>
#include <iterator>
#include <string>

using namespace ObjectTemplateParts;
using Snow::Color;
using Snow::MeshBuilder;
using Snow::Vector3;

namespace
{
const Color kSleeve = Color::FromBytes(236, 240, 248);
const Color kGlove = Color::FromBytes(34, 36, 48);
const Color kPole = Color::FromBytes(200, 206, 218);

// A flat ring lying on the snow, from `inner` to `outer` radius.
void AddRing(MeshBuilder& b, float inner, float outer, int segments, const Color& color)
{
    for (int i = 0; i < segments; ++i)
    {
        const float a0 = 2.0f * Snow::Mathf::Pi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * Snow::Mathf::Pi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 d0(Snow::Mathf::Cos(a0), 0.0f, Snow::Mathf::Sin(a0));
        const Vector3 d1(Snow::Mathf::Cos(a1), 0.0f, Snow::Mathf::Sin(a1));
        b.AddQuad(d0 * inner, d1 * inner, d1 * outer, d0 * outer, color);
    }
}

// Every skier shares these meshes and materials, so a crowd draws in a handful of instanced calls.
struct HumanLook
{
    // The body is drawn with one of the two jacket materials, `helpMat` or `skiMat`, and the ring
    // with `saveMat`; head, arms, legs and skis all use `parts`. The meshes carry no per-skier
    // data.
    std::shared_ptr<Snow::Mesh> body, head, arm, leg, board, ring;
    std::shared_ptr<Snow::Material> parts, skiMat, helpMat, saveMat, trailMat;

    HumanLook()
    {
        MeshBuilder b;
        // The jacket takes its colour from the material, which switches when a waiting skier joins.
        b.AddBox({0.38f, 0.4f, 0.26f}, Color::White(), MeshBuilder::Place({0.0f, 0.22f, 0.0f}));
        b.AddBox({0.3f, 0.07f, 0.24f}, Color::FromBytes(232, 232, 240),
                 MeshBuilder::Place({0.0f, 0.44f, 0.0f}));
        b.AddBox({0.06f, 0.3f, 0.02f}, Color::FromBytes(210, 210, 222),
                 MeshBuilder::Place({0.0f, 0.24f, 0.13f}));
        b.AddBox({0.39f, 0.05f, 0.27f}, kGlove, MeshBuilder::Place({0.0f, 0.03f, 0.0f}));
        body = b.Build();

        head = SkierParts::Head({});

        b.Clear();
        b.AddBox({0.1f, 0.32f, 0.11f}, kSleeve, MeshBuilder::Place({0.0f, -0.16f, 0.0f}));
        b.AddBox({0.11f, 0.08f, 0.12f}, kGlove, MeshBuilder::Place({0.0f, -0.35f, 0.0f}));
        // The pole leaves the glove pointing down and back, its basket just above the snow.
        b.AddCylinder(0.02f, 0.6f, 5, kPole,
                      MeshBuilder::Place({0.0f, -0.36f, 0.02f}, {-155.0f, 0.0f, 0.0f}));
        b.AddFrustum(0.06f, 0.06f, 0.02f, 6, kGlove,
                     MeshBuilder::Place({0.0f, -0.8f, -0.2f}, {-155.0f, 0.0f, 0.0f}));
        arm = b.Build();

        leg = SkierParts::Leg(Palette::kTrousers, Palette::kBoot);
        // White skis: each skier's renderer tints them with a colour of its own.
        board = SkierParts::Skis();

        b.Clear();
        AddRing(b, 0.34f, 0.44f, 20, Color::White());
        ring = b.Build();

        parts = Toon("AvatarParts", Color::White(), Color::FromBytes(184, 196, 228));
        skiMat = Toon("AvatarSki", Palette::kJacket, Palette::kJacketShade);
        helpMat = Toon("AvatarHelp", Palette::kWaiting, Palette::kWaitingShade);
        saveMat = Unlit("AvatarSaveRing", Color::FromBytes(150, 240, 255, 150), true);
        // Snow pressed by skis is a shade bluer than the snow around it; the marks' alpha says how much.
        trailMat = Unlit("SkidMarks", Color::FromBytes(196, 216, 246), true);
        trailMat->SetFloat("_VertexAlphaOnly", 1.0f);
    }
};

const HumanLook& Look()
{
    // Built on the first call rather than during static initialisation, when constants from other
    // source files might not be ready. Later calls return the same object, which lives until the
    // program ends.
    static const HumanLook look;
    return look;
}

// Poses are offsets from the rest pose; parts are listed in the order the samples index them.
// The arms hang from the body, so they lean and fly with it.
const std::vector<std::string> kParts = {"Body", "Head", "Body/ArmL", "Body/ArmR", "LegL", "LegR"};

// Wraps a pose function in a looping clip over `kParts`. Inside the function, index 0 is the body,
// 1 the head, 2 and 3 the left and right arms, 4 and 5 the left and right legs. The result is
// const because all skiers play the same clip objects.
std::shared_ptr<const Snow::AnimClip> MakeClip(float length,
                                               std::function<void(float, Snow::AnimPose&)> sample)
{
    auto clip = std::make_shared<Snow::AnimClip>();
    clip->parts = kParts;
    clip->length = length;
    clip->loop = true;
    clip->sample = std::move(sample);
    // A sample reads nothing but the time: a crowd that joined together shares its samples.
    clip->shareSamples = true;
    return clip;
}

void AddAvatarClips(Snow::Animator& anim)
{
    static const auto idle = MakeClip(2.0f,
                                      [](float t, Snow::AnimPose& pose)
                                      {
                                          const float s = Snow::Mathf::Sin(t / 2.0f * 2.0f * Snow::Mathf::Pi);
                                          pose.Move(0, {0.0f, 0.01f * s, 0.0f});
                                          pose.Move(1, {0.0f, 0.012f * s, 0.0f});
                                          pose.Rotate(2, {0.0f, 0.0f, -6.0f + 3.0f * s});
                                          pose.Rotate(3, {0.0f, 0.0f, 6.0f - 3.0f * s});
                                      });
    static const auto ski = MakeClip(0.8f,
                                     [](float t, Snow::AnimPose& pose)
                                     {
                                         const float s = Snow::Mathf::Sin(t / 0.8f * 2.0f * Snow::Mathf::Pi);
                                         const Vector3 crouch(0.0f, -0.07f + 0.02f * s, 0.0f);
                                         pose.Move(0, crouch);
                                         pose.Rotate(0, {18.0f, 0.0f, 3.0f * s});
                                         pose.Move(1, crouch + Vector3(0.0f, -0.02f, 0.1f));
                                         pose.Move(2, crouch);
                                         pose.Move(3, crouch);
                                         pose.Rotate(2, {-35.0f + 12.0f * s, 0.0f, -12.0f});
                                         pose.Rotate(3, {-35.0f - 12.0f * s, 0.0f, 12.0f});
                                         pose.Move(4, crouch * 0.5f);
                                         pose.Move(5, crouch * 0.5f);
                                         pose.Rotate(4, {20.0f, 0.0f, 0.0f});
                                         pose.Rotate(5, {20.0f, 0.0f, 0.0f});
                                     });
    static const auto win = MakeClip(0.6f,
                                     [](float t, Snow::AnimPose& pose)
                                     {
                                         const float hop =
                                             std::fabs(Snow::Mathf::Sin(t / 0.6f * Snow::Mathf::Pi)) * 0.12f;
                                         for (int i = 0; i < 6; ++i) pose.Move(i, {0.0f, hop, 0.0f});
                                         pose.Rotate(2, {0.0f, 0.0f, -160.0f});
                                         pose.Rotate(3, {0.0f, 0.0f, 160.0f});
                                     });
    anim.AddState("Idle", idle);
    anim.AddState("Ski", ski);
    anim.AddState("Win", win);
}

// A body part: its own rigid body (kinematic while intact) and a collider switched on at the knock-out.
// Spheres keep the debris cheap for the physics step (one contact each on the ground), and the damping
// lets it come to rest and sleep soon after it lands.
void AddBodyPart(Avatar& avatar, Snow::SceneObject& part, float radius, const Vector3& center)
{
    part.SetLayer(Layer("Debris"));
    auto* body = part.AddComponent<Snow::Rigidbody>();
    // While kinematic, the part follows the animation and its parent instead of gravity and
    // collisions.
    body->SetIsKinematic(true);
    body->SetMass(1.0f);
    body->SetDrag(0.8f);
    body->SetAngularDrag(2.0f);
    auto* sphere = part.AddComponent<Snow::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetCenter(center);
    sphere->SetEnabled(false);
    // The two lists grow together, so the same index in both means the same body part. Keep the
    // pushes paired.
    avatar.m_levelTeamRigids.push_back(body);
    avatar.m_levelTeamColliders.push_back(sphere);
}

Snow::SceneObject* BuildHuman(Snow::Scene& scene)
{
    const HumanLook& look = Look();
    Snow::SceneObject* root = scene.CreateObject(std::string(Consts::Resource::Human));
    auto* avatar = root->AddComponent<Avatar>();

    Snow::SceneObject* model = Child(scene, root->GetTransform(), "Model");
    model->SetTag(Consts::Tag::RescuePlayer);
    model->SetLayer(Layer("RescuePlayer"));
    auto* trigger = model->AddComponent<Snow::SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(CourseTuning::SkierRadius);
    trigger->SetCenter({0.0f, 0.25f, 0.0f});
    auto* modelRoot = model->AddComponent<AvatarModelRoot>();
    modelRoot->m_avatar = avatar;
    Snow::Transform& m = model->GetTransform();

    Snow::SceneObject* body = MeshChild(scene, m, "Body", look.body, look.helpMat, {0.0f, 0.45f, 0.0f});
    body->GetComponent<Snow::MeshRenderer>()->SetCastBlobShadow(true, 0.38f);
    Snow::SceneObject* head = MeshChild(scene, m, "Head", look.head, look.parts, {0.0f, 0.87f, 0.0f});
    MeshChild(scene, body->GetTransform(), "ArmL", look.arm, look.parts, {-0.22f, 0.39f, 0.0f});
    MeshChild(scene, body->GetTransform(), "ArmR", look.arm, look.parts, {0.22f, 0.39f, 0.0f});
    Snow::SceneObject* legL = MeshChild(scene, m, "LegL", look.leg, look.parts, {-0.09f, 0.45f, 0.0f});
    Snow::SceneObject* legR = MeshChild(scene, m, "LegR", look.leg, look.parts, {0.09f, 0.45f, 0.0f});
    // The first part is blown from a point ahead of the skier; the others from their own joints, so their
    // collider centres sit off the joint to give each a direction to fly.
    AddBodyPart(*avatar, *body, 0.2f, {0.0f, 0.21f, 0.0f});
    AddBodyPart(*avatar, *head, 0.14f, {0.0f, 0.14f, 0.0f});
    AddBodyPart(*avatar, *legL, 0.08f, {-0.04f, -0.18f, 0.04f});
    AddBodyPart(*avatar, *legR, 0.08f, {0.04f, -0.18f, 0.04f});

    Snow::SceneObject* board = MeshChild(scene, m, "Board", look.board, look.parts);
    board->GetComponent<Snow::MeshRenderer>()->SetTint(
        Palette::kSkis[static_cast<unsigned>(root->GetInstanceID()) % std::size(Palette::kSkis)]);
    Snow::SceneObject* save = MeshChild(scene, m, "SaveEffect", look.ring, look.saveMat, {0.0f, 0.02f, 0.0f});
    save->SetActive(false);

    Snow::SceneObject* help = Child(scene, m, "HelpTxt", {0.0f, 1.6f, 0.0f});
    auto* helpText = help->AddComponent<Snow::TextMesh>();
    helpText->SetText("HELP!");
    helpText->SetCharacterSize(0.42f);
    helpText->SetColor(Color::FromBytes(255, 60, 60));
    helpText->SetOutline(Color::White(), 0.14f);

    Snow::SceneObject* spray = Child(scene, m, "SnowSpray", {0.0f, 0.05f, -0.35f});
    auto* ps = spray->AddComponent<Snow::ParticleSystem>();
    Snow::ParticleSettings& s = ps->Settings();
    s.maxParticles = 6;
    s.lifetimeMin = 0.25f;
    s.lifetimeMax = 0.45f;
    s.speedMin = 0.6f;
    s.speedMax = 1.2f;
    s.sizeMin = 0.16f;
    s.sizeMax = 0.3f;
    s.sizeEnd = 1.8f;
    // A touch of blue keeps the spray visible against the white slope.
    s.colorA = Color::FromBytes(238, 246, 255);
    s.colorB = Color::FromBytes(192, 214, 250);
    s.gravity = 0.4f;
    s.shapeAngle = 35.0f;
    ps->Emission().SetRateOverTime(12.0f);

    Snow::SceneObject* ground = Child(scene, m, "CheckGround", {0.0f, 0.05f, 0.0f});

    auto* anim = model->AddComponent<Snow::Animator>();
    AddAvatarClips(*anim);
    // Crowd members share clips; an offset per object keeps them from moving in lockstep.
    anim->SetTimeOffset(static_cast<float>(root->GetInstanceID() % 17) * 0.047f);

    modelRoot->m_saveEffect = save;
    avatar->m_anim = anim;
    avatar->m_checkGroundTrans = &ground->GetTransform();
    avatar->m_groundMask = Snow::Layers::Mask({"Ground"});
    avatar->m_model = modelRoot;
    avatar->m_snowPs = ps;
    avatar->m_prefabTrail = "SkidTrail";
    avatar->m_skiBoard = board;
    avatar->m_helpTxt = help;
    avatar->m_render = body->GetComponent<Snow::MeshRenderer>();
    avatar->m_helpMat = look.helpMat;
    avatar->m_skiMat = look.skiMat;
    avatar->m_dress.m_head = head->GetComponent<Snow::MeshRenderer>();
    avatar->m_dress.m_legs[0] = legL->GetComponent<Snow::MeshRenderer>();
    avatar->m_dress.m_legs[1] = legR->GetComponent<Snow::MeshRenderer>();
    avatar->m_dress.m_board = board->GetComponent<Snow::MeshRenderer>();
    return root;
}

Snow::SceneObject* BuildTrail(Snow::Scene& scene)
{
    Snow::SceneObject* root = scene.CreateObject("SkidTrail");
    auto* trail = root->AddComponent<Trail>();
    trail->skidmarksMaterial = Look().trailMat;
    return root;
}

Snow::SceneObject* BuildBurst(Snow::Scene& scene, std::string name, int count, const Color& a, const Color& b,
                              bool squares, float gravity)
{
    Snow::SceneObject* root = scene.CreateObject(std::move(name));
    auto* ps = root->AddComponent<Snow::ParticleSystem>();
    Snow::ParticleSettings& s = ps->Settings();
    s.looping = false;
    s.duration = 0.6f;
    // The cap equals the burst size, so the whole burst fits.
    s.maxParticles = count;
    s.shape = Snow::ParticleShape::Sphere;
    s.shapeRadius = 0.3f;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.7f;
    s.speedMin = 1.5f;
    s.speedMax = 3.2f;
    s.sizeMin = 0.18f;
    s.sizeMax = 0.4f;
    s.sizeEnd = 0.4f;
    s.colorA = a;
    s.colorB = b;
    s.gravity = gravity;
    s.drag = 0.6f;
    s.squares = squares;
    // Only square particles spin, up to a full turn per second either way; the others keep a fixed
    // angle.
    s.spinMin = squares ? -360.0f : 0.0f;
    s.spinMax = squares ? 360.0f : 0.0f;
    ps->Emission().SetRateOverTime(0.0f);
    // With a zero rate, everything is emitted at time 0 and is gone by 0.7 seconds, the longest
    // lifetime. The 0.8 seconds set below therefore outlast the last particle; raise them if the
    // lifetimes grow.
    ps->Emission().AddBurst({0.0f, count});
    // The effect frees itself, so its pool never has to grow during a level.
    root->AddComponent<PlayOnceEffect>()->m_duration = 0.8f;
    return root;
}
}  // namespace

namespace ObjectTemplateParts
{
Snow::SceneObject* BuildSkierFigure(Snow::Scene& scene, Snow::Transform& parent, SkierDress& dress)
{
    const HumanLook& look = Look();
    Snow::SceneObject* root = Child(scene, parent, "Skier");
    Snow::Transform& m = root->GetTransform();
    Snow::SceneObject* body = MeshChild(scene, m, "Body", look.body, look.skiMat, {0.0f, 0.45f, 0.0f});
    Snow::SceneObject* head = MeshChild(scene, m, "Head", look.head, look.parts, {0.0f, 0.87f, 0.0f});
    // Arms a little out from the body and poles planted: a skier posing for the shop window.
    MeshChild(scene, body->GetTransform(), "ArmL", look.arm, look.parts, {-0.22f, 0.39f, 0.0f})
        ->GetTransform()
        .SetLocalEulerAngles({-20.0f, 0.0f, -10.0f});
    MeshChild(scene, body->GetTransform(), "ArmR", look.arm, look.parts, {0.22f, 0.39f, 0.0f})
        ->GetTransform()
        .SetLocalEulerAngles({-20.0f, 0.0f, 10.0f});
    Snow::SceneObject* legL = MeshChild(scene, m, "LegL", look.leg, look.parts, {-0.09f, 0.45f, 0.0f});
    Snow::SceneObject* legR = MeshChild(scene, m, "LegR", look.leg, look.parts, {0.09f, 0.45f, 0.0f});
    Snow::SceneObject* board = MeshChild(scene, m, "Board", look.board, look.parts);
    dress.m_jacket = body->GetComponent<Snow::MeshRenderer>();
    dress.m_head = head->GetComponent<Snow::MeshRenderer>();
    dress.m_legs[0] = legL->GetComponent<Snow::MeshRenderer>();
    dress.m_legs[1] = legR->GetComponent<Snow::MeshRenderer>();
    dress.m_board = board->GetComponent<Snow::MeshRenderer>();
    return root;
}

std::shared_ptr<Snow::Material> SkierJacket()
{
    return Look().skiMat;
}

void RegisterHumanTemplates()
{
    // Only the builders are stored here; no mesh or object is made until one of them runs.
    ContentRegistry::RegisterTemplate(std::string(Consts::Resource::Human), BuildHuman);
    ContentRegistry::RegisterTemplate("SkidTrail", BuildTrail);
    ContentRegistry::RegisterTemplate(std::string(Consts::Resource::LandingEffect),
                                      [](Snow::Scene& scene)
                                      {
                                          return BuildBurst(
                                              scene, std::string(Consts::Resource::LandingEffect), 16,
                                              Color::White(), Color::FromBytes(200, 230, 255), false, 0.5f);
                                      });
    ContentRegistry::RegisterTemplate(
        std::string(Consts::Resource::HumanDisappearEffect),
        [](Snow::Scene& scene)
        {
            // The negative gravity lets these squares drift upward, whereas the landing puff
            // falls.
            return BuildBurst(scene, std::string(Consts::Resource::HumanDisappearEffect), 20,
                              Color::FromBytes(255, 90, 160), Color::FromBytes(255, 230, 90), true, -0.2f);
        });
}
}  // namespace ObjectTemplateParts
