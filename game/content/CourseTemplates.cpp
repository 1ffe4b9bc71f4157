#include "engine/anim/Animator.h"
#include "engine/core/Trig.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/base/Consts.h"
#include "game/content/ContentRegistry.h"
#include "game/content/ObjectTemplates.h"
#include "game/content/Palette.h"
#include "game/content/Scenery.h"
#include "game/course/CourseTuning.h"
#include "game/crowd/RideWithCamera.h"
#include "game/objects/Animal.h"
#include "game/objects/GrowthPlatform.h"
#include "game/objects/SlopePlatformEntry.h"
#include "game/objects/TreeObj.h"

#include <cmath>
#include <string>

using namespace ObjectTemplateParts;
using Snow::Color;
using Snow::MeshBuilder;
using Snow::Vector3;

namespace
{
struct CourseLook
{
    std::shared_ptr<Snow::Mesh> leaves, trunk, ramp, gatePosts, gatePanel, animalBody, animalHead, animalLeg,
        warning;
    std::shared_ptr<Snow::Material> parts, rampMat, panelMat, animalMat, warningMat;

    CourseLook()
    {
        MeshBuilder b, painted;
        // At scale 1 a tree is about 2 tall and 1.3 across; the largest placed trees (scale 2.5) fill the
        // scoring volume of radius 1.5.
        Scenery::AddConifer(b, painted, Snow::Matrix4(1.0f));
        leaves = b.Build();
        trunk = painted.Build();

        b.Clear();
        // A wedge 2.5 wide and 3 long rising to 1 at its far end (+z): glassy ice in bands, darker sides, a
        // snow lip along the top and chevrons that point the way up.
        const float w = 1.25f, l = 1.5f, h = 1.0f;
        const int bands = 6;
        for (int i = 0; i < bands; ++i)
        {
            const float t0 = static_cast<float>(i) / bands, t1 = static_cast<float>(i + 1) / bands;
            const float z0 = -l + 2.0f * l * t0, z1 = -l + 2.0f * l * t1;
            const Color ice = i % 2 == 0 ? Palette::kIce : Color::FromBytes(176, 228, 255);
            b.AddQuad({-w, h * t0, z0}, {-w, h * t1, z1}, {w, h * t1, z1}, {w, h * t0, z0}, ice);
        }
        const Color side = Color::FromBytes(120, 186, 240);
        b.AddQuad({-w, 0, l}, {w, 0, l}, {w, h, l}, {-w, h, l}, side);
        b.AddTriangle({-w, 0, -l}, {-w, 0, l}, {-w, h, l}, side);
        b.AddTriangle({w, 0, -l}, {w, h, l}, {w, 0, l}, side);
        b.AddBox({2.6f, 0.1f, 0.24f}, Color::White(), MeshBuilder::Place({0.0f, h + 0.02f, l - 0.1f}));
        const float slope = Snow::Mathf::Atan2(h, 2.0f * l) * Snow::Mathf::Rad2Deg;
        for (int i = 0; i < 2; ++i)
        {
            const float t = 0.3f + 0.3f * static_cast<float>(i);
            const Vector3 at(0.0f, h * t + 0.012f, -l + 2.0f * l * t);
            for (float s : {-1.0f, 1.0f})
                b.AddBox({0.5f, 0.02f, 0.14f}, Color::FromBytes(70, 150, 235),
                         MeshBuilder::Place(at + Vector3(s * 0.2f, 0.0f, -0.12f), {-slope, s * 35.0f, 0.0f}));
        }
        ramp = b.Build();

        b.Clear();
        const Color post = Color::FromBytes(240, 244, 252);
        const Color knob = Color::FromBytes(255, 210, 50);
        for (float x : {-1.5f, 1.5f})
        {
            b.AddCylinder(0.11f, 2.3f, 8, post, MeshBuilder::Place({x, 0.0f, 0.0f}));
            b.AddSphere(0.17f, 8, knob, MeshBuilder::Place({x, 2.42f, 0.0f}));
            b.AddFrustum(0.22f, 0.14f, 0.12f, 8, Color::FromBytes(200, 210, 228),
                         MeshBuilder::Place({x, 0.0f, 0.0f}));
        }
        b.AddBox({3.1f, 0.18f, 0.2f}, post, MeshBuilder::Place({0.0f, 2.3f, 0.0f}));
        gatePosts = b.Build();

        b.Clear();
        b.AddBox({2.9f, 2.1f, 0.06f}, Color::White(), MeshBuilder::Place({0.0f, 1.2f, 0.0f}));
        gatePanel = b.Build();

        b.Clear();
        // A blocky reindeer: brown coat, cream belly and scut, branching antlers and a red nose.
        const Color fur = Color::FromBytes(150, 96, 58);
        const Color belly = Color::FromBytes(240, 222, 190);
        const Color antler = Color::FromBytes(236, 214, 170);
        const Color dark = Color::FromBytes(28, 22, 26);
        b.AddBox({0.55f, 0.45f, 0.95f}, fur, MeshBuilder::Place({0.0f, 0.0f, 0.0f}));
        b.AddBox({0.47f, 0.12f, 0.8f}, belly, MeshBuilder::Place({0.0f, -0.19f, 0.0f}));
        b.AddBox({0.46f, 0.3f, 0.22f}, belly, MeshBuilder::Place({0.0f, 0.02f, 0.4f}));
        b.AddBox({0.16f, 0.14f, 0.12f}, belly,
                 MeshBuilder::Place({0.0f, 0.14f, -0.52f}, {-30.0f, 0.0f, 0.0f}));
        animalBody = b.Build();

        b.Clear();
        b.AddBox({0.38f, 0.34f, 0.36f}, fur);
        b.AddBox({0.24f, 0.18f, 0.2f}, belly, MeshBuilder::Place({0.0f, -0.06f, 0.24f}));
        b.AddBox({0.1f, 0.08f, 0.06f}, Color::FromBytes(230, 40, 50),
                 MeshBuilder::Place({0.0f, -0.01f, 0.35f}));
        for (float x : {-1.0f, 1.0f})
        {
            b.AddBox({0.14f, 0.06f, 0.1f}, fur,
                     MeshBuilder::Place({x * 0.24f, 0.13f, -0.02f}, {0.0f, 0.0f, x * 25.0f}));
            b.AddBox({0.07f, 0.07f, 0.02f}, dark, MeshBuilder::Place({x * 0.1f, 0.07f, 0.185f}));
            // Antler: a beam up and out, with two tines.
            b.AddBox({0.05f, 0.36f, 0.05f}, antler,
                     MeshBuilder::Place({x * 0.14f, 0.34f, -0.04f}, {-10.0f, 0.0f, x * -25.0f}));
            b.AddBox({0.04f, 0.16f, 0.04f}, antler,
                     MeshBuilder::Place({x * 0.2f, 0.42f, 0.06f}, {40.0f, 0.0f, x * -10.0f}));
            b.AddBox({0.04f, 0.14f, 0.04f}, antler,
                     MeshBuilder::Place({x * 0.3f, 0.48f, -0.06f}, {0.0f, 0.0f, x * -60.0f}));
        }
        animalHead = b.Build();

        b.Clear();
        b.AddBox({0.14f, 0.3f, 0.14f}, Color::FromBytes(120, 76, 48),
                 MeshBuilder::Place({0.0f, -0.15f, 0.0f}));
        b.AddBox({0.15f, 0.08f, 0.16f}, dark, MeshBuilder::Place({0.0f, -0.33f, 0.01f}));
        animalLeg = b.Build();

        b.Clear();
        // Drawn at 1/30 scale: the sign's resting scale is 0.03, so its punch to 0.036 is a 20 % swell.
        b.AddBox({30.0f, 30.0f, 2.0f}, Color::FromBytes(255, 210, 40));
        b.AddBox({6.0f, 16.0f, 3.0f}, Color::FromBytes(200, 30, 30), MeshBuilder::Place({0.0f, 4.0f, 0.0f}));
        b.AddBox({6.0f, 5.0f, 3.0f}, Color::FromBytes(200, 30, 30), MeshBuilder::Place({0.0f, -9.0f, 0.0f}));
        warning = b.Build();

        parts = Toon("CourseParts", Color::White(), Color::FromBytes(170, 185, 215));
        rampMat = Toon("IceRamp", Color::White(), Palette::kIceShade);
        rampMat->SetColor("_RimColor", Color::FromBytes(60, 70, 90));
        panelMat = Unlit("GatePanel", Color::FromBytes(255, 255, 255, 140), true);
        animalMat = Toon("AnimalFur", Color::White(), Color::FromBytes(150, 140, 170));
        warningMat = Unlit("WarningSign", Color::White(), false);
        warningMat->SetDepthTest(false);
    }
};

const CourseLook& Look()
{
    static const CourseLook look;
    return look;
}

Snow::SceneObject* BuildTree(Snow::Scene& scene)
{
    const CourseLook& look = Look();
    Snow::SceneObject* root = scene.CreateObject(std::string(Consts::Resource::TreeRoot));
    auto* tree = root->AddComponent<TreeObj>();
    auto* score = root->AddComponent<Snow::SphereCollider>();
    score->SetIsTrigger(true);
    score->SetRadius(CourseTuning::TreeScoreRadius);
    score->SetCenter({0.0f, 0.5f, 0.0f});

    Snow::SceneObject* model = Child(scene, root->GetTransform(), "Model");
    MeshChild(scene, model->GetTransform(), "Trunk", look.trunk, Palette::PaintedMaterial());
    auto* leaves = MeshChild(scene, model->GetTransform(), "Leaves", look.leaves, SharedTreeMaterial());
    leaves->GetComponent<Snow::MeshRenderer>()->SetCastBlobShadow(true, 0.55f);

    // The trunk knocks skiers out; it keeps its size whatever the model's scale.
    Snow::SceneObject* hit = Child(scene, root->GetTransform(), "TrunkCollider");
    hit->SetTag(Consts::Tag::Obstacle);
    hit->SetLayer(Layer("Obstacle"));
    auto* trunk = hit->AddComponent<Snow::CapsuleCollider>();
    trunk->SetRadius(CourseTuning::TrunkRadius);
    trunk->SetHeight(2.0f);
    trunk->SetCenter({0.0f, 1.0f, 0.0f});

    Snow::SceneObject* popup = Child(scene, root->GetTransform(), "ScorePopup", {0.0f, 2.6f, 0.0f});
    // Rides with the camera while it rises and fades, so it never scrolls up onto the HUD's score.
    popup->AddComponent<RideWithCamera>();
    auto* text = popup->AddComponent<Snow::TextMesh>();
    text->SetCharacterSize(0.7f);
    text->SetOutline(Color::FromBytes(40, 30, 60), 0.12f);
    text->SetAlwaysOnTop(true);
    popup->SetActive(false);

    tree->m_treeModel = &model->GetTransform();
    tree->m_scoreCanvas = popup;
    tree->m_scoreTxt = text;
    tree->m_scoreColors = {Color::FromBytes(255, 236, 90), Color::FromBytes(255, 150, 40),
                           Color::FromBytes(255, 70, 170)};
    return root;
}

Snow::SceneObject* BuildRamp(Snow::Scene& scene)
{
    const CourseLook& look = Look();
    Snow::SceneObject* root = scene.CreateObject(std::string(Consts::Resource::SlopePlatform));
    auto* entry = root->AddComponent<SlopePlatformEntry>();
    auto* trigger = root->AddComponent<Snow::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize(CourseTuning::RampSize);
    trigger->SetCenter({0.0f, 0.5f, 0.0f});
    Snow::SceneObject* model = MeshChild(scene, root->GetTransform(), "Model", look.ramp, look.rampMat);
    entry->m_slopeModel = &model->GetTransform();
    return root;
}

Snow::SceneObject* BuildGate(Snow::Scene& scene)
{
    const CourseLook& look = Look();
    Snow::SceneObject* root = scene.CreateObject(std::string(Consts::Resource::GrowthPlatform));
    auto* gate = root->AddComponent<GrowthPlatform>();
    auto* trigger = root->AddComponent<Snow::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize(CourseTuning::GateSize);
    trigger->SetCenter({0.0f, 0.75f, 0.0f});

    Snow::SceneObject* model = Child(scene, root->GetTransform(), "Model");
    MeshChild(scene, model->GetTransform(), "Posts", look.gatePosts, look.parts);
    Snow::SceneObject* panel =
        MeshChild(scene, model->GetTransform(), "Panel", look.gatePanel, look.panelMat);
    Snow::SceneObject* label = Child(scene, model->GetTransform(), "Label", {0.0f, 1.25f, -0.1f});
    auto* text = label->AddComponent<Snow::TextMesh>();
    text->SetCharacterSize(1.5f);
    text->SetColor(Color::White());
    text->SetOutline(Palette::kGateBlueInk, 0.08f);
    text->SetShadow(Palette::kGateBlueInk, 0.05f);

    gate->m_modelRoot = &model->GetTransform();
    gate->m_growthImg = panel->GetComponent<Snow::MeshRenderer>();
    gate->m_multipleColor = Palette::kGateBlue;
    gate->m_subColor = Palette::kGateRed;
    gate->m_growthTxt = text;
    gate->m_multipleTxtColor = Palette::kGateBlueInk;
    gate->m_subTxtColor = Palette::kGateRedInk;
    return root;
}

std::shared_ptr<const Snow::AnimClip> AnimalClip(float length, bool loop,
                                                 std::function<void(float, Snow::AnimPose&)> sample)
{
    auto clip = std::make_shared<Snow::AnimClip>();
    clip->parts = {"Model/Body", "Model/Head", "Model/LegFL", "Model/LegFR", "Model/LegBL", "Model/LegBR"};
    clip->length = length;
    clip->loop = loop;
    clip->sample = std::move(sample);
    return clip;
}

void Gait(float t, float length, float swing, float bob, Snow::AnimPose& pose)
{
    const float s = Snow::Mathf::Sin(t / length * 2.0f * Snow::Mathf::Pi);
    pose.Move(0, {0.0f, bob * std::fabs(s), 0.0f});
    pose.Move(1, {0.0f, bob * std::fabs(s), 0.0f});
    pose.Rotate(2, {swing * s, 0.0f, 0.0f});
    pose.Rotate(3, {-swing * s, 0.0f, 0.0f});
    pose.Rotate(4, {-swing * s, 0.0f, 0.0f});
    pose.Rotate(5, {swing * s, 0.0f, 0.0f});
}

void AddAnimalClips(Snow::Animator& anim)
{
    static const auto idle = AnimalClip(
        1.6f, true,
        [](float t, Snow::AnimPose& pose) {
            pose.Rotate(1, {8.0f * Snow::Mathf::Sin(t / 1.6f * 2.0f * Snow::Mathf::Pi), 0.0f, 0.0f});
        });
    static const auto walk =
        AnimalClip(0.7f, true, [](float t, Snow::AnimPose& pose) { Gait(t, 0.7f, 25.0f, 0.03f, pose); });
    static const auto run =
        AnimalClip(0.35f, true, [](float t, Snow::AnimPose& pose) { Gait(t, 0.35f, 45.0f, 0.1f, pose); });
    static const auto hit =
        AnimalClip(0.5f, false,
                   [](float t, Snow::AnimPose& pose)
                   {
                       const float k = Snow::Mathf::Sin(Snow::Mathf::Clamp01(t / 0.5f) * Snow::Mathf::Pi);
                       pose.Rotate(0, {-25.0f * k, 0.0f, 0.0f});
                       pose.Rotate(1, {-35.0f * k, 0.0f, 0.0f});
                       pose.Rotate(2, {-40.0f * k, 0.0f, 0.0f});
                       pose.Rotate(3, {-40.0f * k, 0.0f, 0.0f});
                   });
    anim.AddState("Idle", idle);
    anim.AddState("Walk", walk);
    anim.AddState("Run", run);
    anim.AddState("Hit", hit);
}

Snow::SceneObject* BuildAnimal(Snow::Scene& scene)
{
    const CourseLook& look = Look();
    Snow::SceneObject* root = scene.CreateObject(std::string(Consts::Resource::Animal));
    auto* animal = root->AddComponent<Animal>();
    auto* agent = root->AddComponent<Snow::NavMeshAgent>();
    agent->SetRadius(0.45f);
    agent->SetHeight(1.0f);
    agent->SetAcceleration(40.0f);
    agent->SetAngularSpeed(540.0f);
    agent->SetEnabled(false);
    auto* detect = root->AddComponent<Snow::SphereCollider>();
    detect->SetIsTrigger(true);
    detect->SetRadius(CourseTuning::AnimalNoticeRadius);

    Snow::SceneObject* model = Child(scene, root->GetTransform(), "Model");
    Snow::Transform& m = model->GetTransform();
    auto* body = MeshChild(scene, m, "Body", look.animalBody, look.animalMat, {0.0f, 0.55f, 0.0f});
    body->GetComponent<Snow::MeshRenderer>()->SetCastBlobShadow(true, 0.6f);
    MeshChild(scene, m, "Head", look.animalHead, look.animalMat, {0.0f, 0.8f, 0.6f});
    MeshChild(scene, m, "LegFL", look.animalLeg, look.animalMat, {-0.18f, 0.38f, 0.32f});
    MeshChild(scene, m, "LegFR", look.animalLeg, look.animalMat, {0.18f, 0.38f, 0.32f});
    MeshChild(scene, m, "LegBL", look.animalLeg, look.animalMat, {-0.18f, 0.38f, -0.32f});
    MeshChild(scene, m, "LegBR", look.animalLeg, look.animalMat, {0.18f, 0.38f, -0.32f});

    // The body is what knocks skiers out; the contact looks up its parent for the animal.
    Snow::SceneObject* hit = Child(scene, root->GetTransform(), "HitBody");
    hit->SetTag(Consts::Tag::Animal);
    auto* hitCollider = hit->AddComponent<Snow::SphereCollider>();
    hitCollider->SetRadius(CourseTuning::AnimalBodyRadius);
    hitCollider->SetCenter({0.0f, 0.55f, 0.0f});
    hitCollider->SetIsTrigger(true);

    Snow::SceneObject* warning =
        MeshChild(scene, root->GetTransform(), "Warning", look.warning, look.warningMat, {0.0f, 2.0f, 0.0f});
    warning->GetTransform().SetLocalScale(Vector3(0.03f));
    warning->SetActive(false);

    auto* anim = root->AddComponent<Snow::Animator>();
    AddAnimalClips(*anim);

    animal->m_agent = agent;
    animal->m_anim = anim;
    animal->m_warningObj = warning;
    return root;
}
}  // namespace

namespace ObjectTemplateParts
{
void RegisterCourseTemplates()
{
    ContentRegistry::RegisterTemplate(std::string(Consts::Resource::TreeRoot), BuildTree);
    ContentRegistry::RegisterTemplate(std::string(Consts::Resource::SlopePlatform), BuildRamp);
    ContentRegistry::RegisterTemplate(std::string(Consts::Resource::GrowthPlatform), BuildGate);
    ContentRegistry::RegisterTemplate(std::string(Consts::Resource::Animal), BuildAnimal);
}
}  // namespace ObjectTemplateParts
