#include "engine/physics/BoxCollider.h"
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
#include "game/course/CourseTuning.h"
#include "game/crowd/RideWithCamera.h"
#include "game/objects/FinalReward.h"
#include "game/objects/FinishLine.h"

#include <string>

using namespace ObjectTemplateParts;
using Snow::Color;
using Snow::MeshBuilder;
using Snow::Vector3;

namespace
{
struct FinishLook
{
    std::shared_ptr<Snow::Mesh> arch, groundLine, block, lastBlock;
    std::shared_ptr<Snow::Material> parts, blockMat;

    FinishLook()
    {
        MeshBuilder b;
        const Color dark = Color::FromBytes(30, 30, 44);
        const Color red = Color::FromBytes(255, 62, 80);
        // Two striped pillars carry a chequered arch that rises toward the middle; a flag tops each pillar.
        for (float x : {-4.7f, 4.7f})
        {
            for (int i = 0; i < 6; ++i)
                b.AddCylinder(0.3f, 0.7f, 10, i % 2 == 0 ? red : Color::White(),
                              MeshBuilder::Place({x, 0.7f * static_cast<float>(i), 0.0f}));
            b.AddFrustum(0.45f, 0.32f, 0.25f, 10, Color::FromBytes(200, 210, 228),
                         MeshBuilder::Place({x, 0.0f, 0.0f}));
            b.AddCylinder(0.04f, 1.4f, 5, Color::FromBytes(200, 206, 218),
                          MeshBuilder::Place({x, 4.2f, 0.0f}));
            b.AddBox({0.03f, 0.42f, 0.7f}, Color::FromBytes(255, 214, 40),
                     MeshBuilder::Place({x, 5.35f, 0.36f}));
        }
        const int columns = 20;
        const int rows = 3;
        const float cell = 9.0f / columns;
        for (int c = 0; c < columns; ++c)
        {
            const float x = -4.5f + cell * (static_cast<float>(c) + 0.5f);
            const float k = x / 4.7f;
            const float top = 4.55f + 0.7f * (1.0f - k * k);
            for (int row = 0; row < rows; ++row)
            {
                const bool black = (row + c) % 2 == 0;
                b.AddBox({cell, cell, 0.3f}, black ? dark : Color::White(),
                         MeshBuilder::Place({x, top - cell * (static_cast<float>(row) + 0.5f), 0.0f}));
            }
            b.AddBox({cell + 0.01f, 0.1f, 0.36f}, red, MeshBuilder::Place({x, top + 0.05f, 0.0f}));
            b.AddBox({cell + 0.01f, 0.1f, 0.36f}, red,
                     MeshBuilder::Place({x, top - cell * static_cast<float>(rows) - 0.05f, 0.0f}));
        }
        arch = b.Build();

        b.Clear();
        const int stripes = 20;
        const float w = 10.0f / stripes;
        for (int row = 0; row < 2; ++row)
            for (int c = 0; c < stripes; ++c)
            {
                const bool black = (row + c) % 2 == 0;
                b.AddPlane(w, 0.4f, black ? dark : Color::White(),
                           MeshBuilder::Place({-5.0f + w * (static_cast<float>(c) + 0.5f), 0.015f,
                                               -0.2f + 0.4f * static_cast<float>(row)}));
            }
        groundLine = b.Build();

        b.Clear();
        // White, so each block's tint is its colour: a body with a lighter slab on top and a dark foot.
        b.AddBox({2.4f, 0.86f, 1.0f}, Color::FromBytes(236, 236, 242),
                 MeshBuilder::Place({0.0f, 0.47f, 0.0f}));
        b.AddBox({2.5f, 0.14f, 1.08f}, Color::White(), MeshBuilder::Place({0.0f, 0.93f, 0.0f}));
        b.AddBox({2.46f, 0.08f, 1.04f}, Color::FromBytes(150, 150, 170),
                 MeshBuilder::Place({0.0f, 0.04f, 0.0f}));
        block = b.Build();

        b.Clear();
        b.AddBox({8.4f, 1.36f, 1.4f}, Color::FromBytes(236, 236, 242),
                 MeshBuilder::Place({0.0f, 0.68f, 0.0f}));
        b.AddBox({8.6f, 0.16f, 1.5f}, Color::White(), MeshBuilder::Place({0.0f, 1.42f, 0.0f}));
        lastBlock = b.Build();

        parts = Toon("FinishParts", Color::White(), Color::FromBytes(170, 180, 210));
        blockMat = Toon("BonusBlock", Color::White(), Color::FromBytes(150, 140, 190));
    }
};

const FinishLook& Look()
{
    static const FinishLook look;
    return look;
}

// Confetti in a run of colours from `a` to `b`; the finish fires two runs, so it shows four hues.
Snow::SceneObject* Confetti(Snow::Scene& scene, Snow::Transform& parent, const Vector3& at, int count,
                            const Color& a = Color::FromBytes(255, 60, 140),
                            const Color& b = Color::FromBytes(255, 220, 40))
{
    Snow::SceneObject* fx = Child(scene, parent, "Confetti", at);
    auto* ps = fx->AddComponent<Snow::ParticleSystem>();
    Snow::ParticleSettings& s = ps->Settings();
    s.looping = false;
    s.duration = 1.0f;
    s.maxParticles = count;
    s.lifetimeMin = 1.0f;
    s.lifetimeMax = 1.8f;
    s.speedMin = 5.0f;
    s.speedMax = 9.0f;
    s.sizeMin = 0.15f;
    s.sizeMax = 0.3f;
    s.colorA = a;
    s.colorB = b;
    s.gravity = 0.6f;
    s.drag = 0.4f;
    s.squares = true;
    s.spinMin = -540.0f;
    s.spinMax = 540.0f;
    s.shapeAngle = 30.0f;
    ps->Emission().SetRateOverTime(0.0f);
    ps->Emission().AddBurst({0.0f, count});
    fx->SetActive(false);
    return fx;
}

Snow::SceneObject* BuildFinishLine(Snow::Scene& scene)
{
    const FinishLook& look = Look();
    Snow::SceneObject* root = scene.CreateObject(std::string(Consts::Resource::FinishLine));
    auto* line = root->AddComponent<FinishLine>();
    auto* trigger = root->AddComponent<Snow::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({10.0f, 2.0f, 0.5f});
    trigger->SetCenter({0.0f, 1.0f, 0.0f});
    MeshChild(scene, root->GetTransform(), "Arch", look.arch, look.parts);
    MeshChild(scene, root->GetTransform(), "Line", look.groundLine, look.parts);

    // The banner shows ahead of the crowd, in the middle of the screen, and rides there with the camera
    // while the crowd runs on into the bonus row, clear of the HUD and of the crowd's own number; it has
    // been read before the camera closes in on the last block.
    Snow::SceneObject* banner = Child(scene, root->GetTransform(), "Banner", {0.0f, 0.5f, 5.0f});
    banner->AddComponent<RideWithCamera>()->m_showFor = 2.2f;
    auto* text = banner->AddComponent<Snow::TextMesh>();
    text->SetCharacterSize(1.0f);
    text->SetColor(Color::FromBytes(255, 230, 80));
    text->SetOutline(Color::FromBytes(120, 40, 20), 0.14f);
    text->SetAlwaysOnTop(true);

    line->m_levelCompletedTxt = text;
    // The crowd is past the line in a moment, so the confetti bursts a little beyond it, over the snow
    // the crowd skis onto, and drifts down there while the crowd runs through it.
    line->m_victoryEffects = {Confetti(scene, root->GetTransform(), {-2.4f, 4.5f, 7.0f}, 90),
                              Confetti(scene, root->GetTransform(), {2.4f, 4.5f, 7.0f}, 90,
                                       Color::FromBytes(40, 200, 255), Color::FromBytes(120, 240, 90))};
    for (Snow::SceneObject* fx : line->m_victoryEffects)
    {
        Snow::ParticleSettings& s = fx->GetComponent<Snow::ParticleSystem>()->Settings();
        s.shapeRadius = 2.2f;
        s.shapeAngle = 50.0f;
        s.speedMin = 3.0f;
        s.speedMax = 7.0f;
        s.sizeMin = 0.22f;
        s.sizeMax = 0.42f;
        s.lifetimeMin = 1.8f;
        s.lifetimeMax = 2.6f;
        s.gravity = 0.25f;
        s.drag = 0.6f;
    }
    return root;
}

Snow::SceneObject* BuildReward(Snow::Scene& scene, bool last)
{
    const FinishLook& look = Look();
    Snow::SceneObject* root = scene.CreateObject(
        std::string(last ? Consts::Resource::FinalLastReward : Consts::Resource::FinalReward));
    auto* reward = root->AddComponent<FinalReward>();
    auto* trigger = root->AddComponent<Snow::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize(last ? CourseTuning::LastBonusBlockSize : CourseTuning::BonusBlockSize);
    trigger->SetCenter(last ? Vector3(0.0f, 0.75f, 0.0f) : Vector3(0.0f, 0.5f, 0.0f));

    Snow::SceneObject* model = Child(scene, root->GetTransform(), "Model");
    Snow::SceneObject* block =
        MeshChild(scene, model->GetTransform(), "Block", last ? look.lastBlock : look.block, look.blockMat);
    // The value is painted on the block's top, read by the camera looking back up the slope.
    Snow::SceneObject* label =
        Child(scene, model->GetTransform(), "Value", {0.0f, last ? 1.52f : 1.02f, 0.0f});
    label->GetTransform().SetLocalEulerAngles(Vector3(90.0f, 180.0f, 0.0f));
    auto* text = label->AddComponent<Snow::TextMesh>();
    text->SetFacesCamera(false);
    text->SetCharacterSize(last ? 1.1f : 0.75f);
    text->SetColor(Color::White());
    text->SetOutline(Color::FromBytes(40, 30, 70), 0.12f);

    Snow::SceneObject* effect = Confetti(scene, root->GetTransform(), {0.0f, 1.0f, 0.0f}, last ? 50 : 24);

    reward->m_rewardTxt = text;
    reward->m_render = block->GetComponent<Snow::MeshRenderer>();
    reward->m_effect = effect;
    reward->m_modelRoot = &model->GetTransform();
    // "+N" for each skier the block takes: one popup that pops again for each, so a stream of skiers into
    // one block reads as a beat of the same number rather than a pile of them.
    Snow::SceneObject* popup = Child(scene, root->GetTransform(), "AddPopup", {0.0f, 1.6f, 0.0f});
    popup->AddComponent<RideWithCamera>();
    auto* add = popup->AddComponent<Snow::TextMesh>();
    add->SetCharacterSize(0.8f);
    add->SetColor(Color::FromBytes(255, 236, 90));
    add->SetOutline(Color::FromBytes(110, 40, 20), 0.14f);
    add->SetAlwaysOnTop(true);
    popup->SetActive(false);
    reward->m_addPopups.push_back(add);
    return root;
}
}  // namespace

namespace ObjectTemplateParts
{
void RegisterFinishTemplates()
{
    ContentRegistry::RegisterTemplate(std::string(Consts::Resource::FinishLine), BuildFinishLine);
    ContentRegistry::RegisterTemplate(std::string(Consts::Resource::FinalReward),
                                      [](Snow::Scene& scene) { return BuildReward(scene, false); });
    ContentRegistry::RegisterTemplate(std::string(Consts::Resource::FinalLastReward),
                                      [](Snow::Scene& scene) { return BuildReward(scene, true); });
}
}  // namespace ObjectTemplateParts
