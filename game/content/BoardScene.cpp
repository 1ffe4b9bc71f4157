#include "game/content/BoardScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Trig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "game/base/Consts.h"
#include "game/content/ObjectTemplates.h"
#include "game/crowd/Controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace ObjectTemplateParts;
using Snow::Color;
using Snow::MeshBuilder;
using Snow::Vector3;

namespace
{
// Steep enough that the board outruns snow friction; drag from speed then holds it near 22 units/s.
constexpr float kSlopeDegrees = 28.0f;
constexpr float kSlopeLength = 900.0f;
constexpr float kRunHalfWidth = 12.0f;
constexpr float kStartS = 6.0f;
// The ray origins sit this high above the board's sole: well under the 0.2 that counts as on the ground.
constexpr float kRayHeight = 0.1f;
// The layer that never meets rays cast with the default mask, so the board's rays see only the snow.
constexpr int kIgnoreRaycastLayer = 2;

const Color kSnow = Color::FromBytes(250, 252, 255);
const Color kSnowShade = Color::FromBytes(196, 212, 238);

// A point of the slope surface: `s` units down the fall line, `x` across it, `h` above the snow.
Vector3 OnSlope(float x, float s, float h = 0.0f)
{
    const float a = kSlopeDegrees * Snow::Mathf::Deg2Rad;
    return {x, -s * Snow::Mathf::Sin(a) + h * Snow::Mathf::Cos(a),
            s * Snow::Mathf::Cos(a) + h * Snow::Mathf::Sin(a)};
}

// A fixed scatter, so the slope looks the same on every run whatever the game's seed.
float Scatter(std::uint32_t i, std::uint32_t salt)
{
    std::uint32_t h = i * 0x9E3779B1u ^ salt * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Keeps the run going: a board that reaches the bottom, leaves the slope or gets stuck (in a hollow, or
// sideways against a bank, where the damping of sideways drift holds it for good) drops in at the top
// again, a little above the snow, so its skid marks start a new strip rather than joining the old one.
class BoardRun : public Snow::Component
{
public:
    Controller* board = nullptr;
    /// A board that stays within this distance of one point for `stuckSeconds` is stuck. [Units: world units]
    float stuckDistance = 1.5f;
    /// [Units: seconds of game time]
    float stuckSeconds = 3.0f;

protected:
    void Tick(float dt) override
    {
        Snow::Transform& t = board->GetTransform();
        const Vector3 p = t.Position();
        const float s = p.z / Snow::Mathf::Cos(kSlopeDegrees * Snow::Mathf::Deg2Rad);
        if (s > kSlopeLength - 40.0f || p.y < OnSlope(0.0f, s).y - 5.0f)
        {
            Restart();
            return;
        }
        // Distance from a point rather than speed: a board rocking in a hollow has speed but goes nowhere.
        if (glm::length(p - m_anchor) > stuckDistance)
        {
            m_anchor = p;
            m_stillFor = 0.0f;
        }
        else if ((m_stillFor += dt) >= stuckSeconds)
            Restart();
    }

private:
    void Restart()
    {
        Snow::Transform& t = board->GetTransform();
        t.SetPosition(OnSlope(0.0f, kStartS, 1.0f));
        t.SetEulerAngles({kSlopeDegrees, 0.0f, 0.0f});
        if (Snow::Rigidbody* body = board->GetRigidbody())
        {
            body->SetVelocity(OnSlope(0.0f, 1.0f) * 2.0f);
            body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
        }
        m_anchor = t.Position();
        m_stillFor = 0.0f;
    }

    Vector3 m_anchor{0.0f};
    float m_stillFor = 0.0f;
};

// The part of a mogul's sphere that stands out of the slope, drawn with rings fine enough that the drawn
// hump lies on the collision sphere (a whole sphere of the same vertex count leaves flat facets up to 7 cm
// under it on a hump this low, so the board rode above or into the snow it showed). The last ring dips just
// under the snow, so no seam opens where the hump meets the slope.
void AddMogulCap(MeshBuilder& snow, float radius, float rise, const Vector3& centre)
{
    constexpr int kRings = 8;
    constexpr int kSegments = 36;
    const float edge = Snow::Mathf::Acos(std::clamp((radius - rise) / radius, -1.0f, 1.0f)) * 1.04f;
    Snow::Mesh cap;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> indices;
    positions.push_back({0.0f, radius, 0.0f});
    normals.push_back({0.0f, 1.0f, 0.0f});
    for (int r = 1; r <= kRings; ++r)
    {
        const float phi = edge * static_cast<float>(r) / static_cast<float>(kRings);
        for (int k = 0; k < kSegments; ++k)
        {
            const float theta =
                2.0f * Snow::Mathf::Pi * static_cast<float>(k) / static_cast<float>(kSegments);
            const Vector3 n(Snow::Mathf::Sin(phi) * Snow::Mathf::Cos(theta), Snow::Mathf::Cos(phi),
                            Snow::Mathf::Sin(phi) * Snow::Mathf::Sin(theta));
            positions.push_back(n * radius);
            normals.push_back(n);
        }
    }
    auto ringVertex = [](int ring, int k)
    { return static_cast<std::uint32_t>(1 + (ring - 1) * kSegments + (k % kSegments)); };
    for (int k = 0; k < kSegments; ++k)
        indices.insert(indices.end(), {0u, ringVertex(1, k + 1), ringVertex(1, k)});
    for (int r = 1; r < kRings; ++r)
        for (int k = 0; k < kSegments; ++k)
        {
            const std::uint32_t a = ringVertex(r, k), b = ringVertex(r, k + 1);
            const std::uint32_t c = ringVertex(r + 1, k), d = ringVertex(r + 1, k + 1);
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    cap.SetVertices(positions);
    cap.SetNormals(normals);
    cap.SetColors(std::vector<Snow::Color32>(positions.size(), Snow::Color32::From(kSnow)));
    cap.SetIndices(indices);
    snow.AddMesh(cap, MeshBuilder::Place(centre));
}

// A chase camera behind and above the rider, easing after it so the 50 Hz physics steps do not judder.
class BoardCamera : public Snow::Component
{
public:
    Snow::Transform* target = nullptr;

protected:
    void OnStart() override { Place(1.0f); }
    void LateTick(float dt) override { Place(1.0f - std::exp(-12.0f * dt)); }

private:
    void Place(float follow)
    {
        // Six units up the fall line and three above the snow, looking at a point down the slope.
        const Vector3 focus = target->Position() + OnSlope(0.0f, 7.0f) - OnSlope(0.0f, 0.0f);
        const Vector3 wanted = target->Position() + OnSlope(0.0f, -6.0f, 3.2f) - OnSlope(0.0f, 0.0f);
        Snow::Transform& t = GetTransform();
        t.SetPosition(t.Position() + (wanted - t.Position()) * follow);
        t.SetRotation(Snow::LookRotation(focus - t.Position()));
    }
};

void BuildSlope(Snow::Scene& scene)
{
    Snow::SceneObject* slope = scene.CreateObject("Slope");
    slope->GetTransform().SetEulerAngles({kSlopeDegrees, 0.0f, 0.0f});
    Snow::Transform& st = slope->GetTransform();
    auto* surface = slope->AddComponent<Snow::BoxCollider>();
    surface->SetSize({80.0f, 2.0f, kSlopeLength + 40.0f});
    surface->SetCenter({0.0f, -1.0f, kSlopeLength * 0.5f});

    MeshBuilder snow;
    snow.AddPlane(120.0f, kSlopeLength + 80.0f, kSnow, MeshBuilder::Place({0.0f, 0.0f, kSlopeLength * 0.5f}),
                  12, 90);
    // Moguls: large spheres sunk into the slope leave gentle humps, under one edge of the board or both.
    for (std::uint32_t i = 0; i < 110; ++i)
    {
        const float s = 25.0f + Scatter(i, 1) * (kSlopeLength - 80.0f);
        // None straight down the middle, so a board left alone keeps its line until it is steered.
        const float across = Scatter(i, 2) * 2.0f - 1.0f;
        const float x = (across < 0.0f ? -4.0f : 4.0f) + across * (kRunHalfWidth - 6.0f);
        const float radius = 7.0f + Scatter(i, 3) * 4.0f;
        const float rise = 0.15f + Scatter(i, 4) * 0.25f;
        const Vector3 centre(x, rise - radius, s);
        Snow::SceneObject* bump = Child(scene, st, "Bump", centre);
        bump->AddComponent<Snow::SphereCollider>()->SetRadius(radius);
        AddMogulCap(snow, radius, rise, centre);
    }
    // Banks along both edges keep the board on the run.
    for (float side : {-1.0f, 1.0f})
    {
        Snow::SceneObject* bank = Child(scene, st, side < 0.0f ? "BankL" : "BankR",
                                        {side * (kRunHalfWidth + 1.0f), 0.8f, kSlopeLength * 0.5f});
        bank->AddComponent<Snow::BoxCollider>()->SetSize({2.0f, 3.0f, kSlopeLength + 40.0f});
        for (int i = 0; i < static_cast<int>(kSlopeLength / 2.5f); ++i)
        {
            const float s = static_cast<float>(i) * 2.5f;
            const float wobble = Scatter(static_cast<std::uint32_t>(i), side < 0.0f ? 5u : 6u);
            snow.AddSphere(
                1.6f + wobble * 0.6f, 14, kSnow,
                MeshBuilder::Place({side * (kRunHalfWidth + 1.4f + wobble * 0.5f), -0.2f, s},
                                   {0.0f, 37.0f * static_cast<float>(i), 0.0f}, {1.0f, 0.55f, 1.6f}),
                true);
        }
    }
    auto* r = slope->AddComponent<Snow::MeshRenderer>();
    r->SetMesh(snow.Build());
    r->SetMaterial(Toon("BoardSlopeSnow", Color::White(), kSnowShade));

    // Pines beyond the banks, thicker further out.
    for (std::uint32_t i = 0; i < 260; ++i)
    {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const float spread = Scatter(i, 7);
        const float x = side * (kRunHalfWidth + 2.5f + spread * spread * 26.0f);
        const float s = Scatter(i, 8) * (kSlopeLength - 20.0f);
        if (Snow::SceneObject* tree = scene.Instantiate(Consts::Resource::TreeRoot))
        {
            tree->GetTransform().SetPosition(OnSlope(x, s, -0.2f));
            tree->GetTransform().SetEulerAngles({0.0f, Scatter(i, 9) * 360.0f, 0.0f});
            tree->GetTransform().SetLocalScale(Vector3(1.2f + Scatter(i, 10) * 1.3f));
        }
    }

    // Slalom flags down the run, only to look at: the board passes through them.
    MeshBuilder flags;
    const Color red = Color::FromBytes(235, 60, 70);
    const Color blue = Color::FromBytes(40, 110, 230);
    for (int i = 0; i < static_cast<int>(kSlopeLength / 28.0f) - 1; ++i)
    {
        const float s = 30.0f + static_cast<float>(i) * 28.0f;
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const Color c = i % 2 == 0 ? red : blue;
        for (float dx : {-0.9f, 0.9f})
        {
            const Vector3 foot = OnSlope(side * 3.0f + dx, s, -0.1f);
            flags.AddCylinder(0.04f, 1.7f, 6, Color::White(), MeshBuilder::Place(foot));
            flags.AddBox({0.03f, 0.5f, 0.02f}, c, MeshBuilder::Place(foot + Vector3(0.0f, 1.4f, 0.0f)));
        }
        flags.AddBox({1.8f, 0.45f, 0.02f}, c,
                     MeshBuilder::Place(OnSlope(side * 3.0f, s) + Vector3(0.0f, 1.35f, 0.0f)));
    }
    auto* fr = scene.CreateObject("Slalom")->AddComponent<Snow::MeshRenderer>();
    fr->SetMesh(flags.Build());
    fr->SetMaterial(Toon("BoardSlalom", Color::White(), Color::FromBytes(180, 180, 200)));
}

std::shared_ptr<Snow::Mesh> RiderMesh()
{
    const Color deck = Color::FromBytes(255, 70, 120);
    const Color stripe = Color::FromBytes(255, 220, 60);
    const Color jacket = Color::FromBytes(30, 190, 200);
    const Color pants = Color::FromBytes(44, 52, 96);
    const Color dark = Color::FromBytes(30, 30, 40);
    const Color skin = Color::FromBytes(255, 210, 170);

    MeshBuilder b;
    // The deck points down the fall line (+z) with its tips turned up; the rider stands across it.
    b.AddBox({0.32f, 0.04f, 1.3f}, deck, MeshBuilder::Place({0.0f, 0.02f, 0.0f}));
    b.AddBox({0.1f, 0.045f, 1.0f}, stripe, MeshBuilder::Place({0.0f, 0.025f, 0.0f}));
    for (float end : {-1.0f, 1.0f})
        b.AddBox({0.32f, 0.04f, 0.2f}, deck,
                 MeshBuilder::Place({0.0f, 0.06f, end * 0.73f}, {end * -25.0f, 0.0f, 0.0f}));
    for (float foot : {-1.0f, 1.0f})
    {
        b.AddBox({0.16f, 0.1f, 0.14f}, dark, MeshBuilder::Place({0.0f, 0.09f, foot * 0.24f}));
        b.AddBox({0.13f, 0.42f, 0.13f}, pants,
                 MeshBuilder::Place({0.0f, 0.34f, foot * 0.22f}, {foot * 12.0f, 0, 0}));
        b.AddBox({0.14f, 0.4f, 0.14f}, pants,
                 MeshBuilder::Place({0.02f, 0.72f, foot * 0.14f}, {foot * -8.0f, 0, 0}));
    }
    b.AddBox({0.26f, 0.5f, 0.4f}, jacket, MeshBuilder::Place({0.02f, 1.12f, 0.0f}, {0.0f, 0.0f, -8.0f}));
    b.AddBox({0.28f, 0.08f, 0.42f}, Color::White(), MeshBuilder::Place({0.02f, 0.9f, 0.0f}));
    for (float arm : {-1.0f, 1.0f})
    {
        b.AddBox({0.11f, 0.11f, 0.46f}, jacket,
                 MeshBuilder::Place({0.02f, 1.22f, arm * 0.4f}, {arm * 18.0f, 0.0f, 0.0f}));
        b.AddBox({0.12f, 0.12f, 0.1f}, dark, MeshBuilder::Place({0.02f, 1.14f, arm * 0.64f}));
    }
    b.AddSphere(0.15f, 10, skin, MeshBuilder::Place({0.04f, 1.52f, 0.0f}));
    b.AddFrustum(0.16f, 0.06f, 0.16f, 10, stripe, MeshBuilder::Place({0.04f, 1.56f, 0.0f}));
    b.AddSphere(0.055f, 6, deck, MeshBuilder::Place({0.04f, 1.75f, 0.0f}));
    b.AddBox({0.05f, 0.07f, 0.24f}, Color::FromBytes(40, 200, 255), MeshBuilder::Place({0.17f, 1.53f, 0.0f}));
    return b.Build();
}

Snow::ParticleSystem* Spray(Snow::Scene& scene, Snow::Transform& board)
{
    Snow::SceneObject* obj = Child(scene, board, "Spray", {0.0f, 0.05f, -0.55f});
    obj->GetTransform().SetLocalEulerAngles({-60.0f, 0.0f, 0.0f});
    auto* ps = obj->AddComponent<Snow::ParticleSystem>();
    Snow::ParticleSettings& s = ps->Settings();
    s.maxParticles = 400;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.8f;
    s.speedMin = 1.5f;
    s.speedMax = 3.5f;
    s.sizeMin = 0.08f;
    s.sizeMax = 0.22f;
    s.sizeEnd = 2.2f;
    s.colorA = Color::White();
    s.colorB = Color::FromBytes(214, 232, 255);
    s.gravity = 0.35f;
    s.drag = 0.6f;
    s.shapeRadius = 0.15f;
    s.shapeAngle = 35.0f;
    ps->Emission().SetRateOverTime(0.0f);
    return ps;
}

Snow::Transform* Snowfall(Snow::Scene& scene)
{
    Snow::SceneObject* obj = scene.CreateObject("Snowfall");
    auto* ps = obj->AddComponent<Snow::ParticleSystem>();
    Snow::ParticleSettings& s = ps->Settings();
    s.maxParticles = 3000;
    s.shape = Snow::ParticleShape::Box;
    s.shapeBox = {50.0f, 0.0f, 90.0f};
    s.lifetimeMin = 8.0f;
    s.lifetimeMax = 10.0f;
    s.speedMin = 0.0f;
    s.speedMax = 0.3f;
    s.sizeMin = 0.18f;
    s.sizeMax = 0.32f;
    s.colorEnd = Color::White();
    s.gravity = 0.15f;
    s.drag = 0.2f;
    ps->Emission().SetRateOverTime(320.0f);
    return &obj->GetTransform();
}

Controller* BuildBoard(Snow::Scene& scene)
{
    Snow::SceneObject* root = scene.CreateObject("Snowboarder");
    root->SetLayer(kIgnoreRaycastLayer);
    Snow::Transform& t = root->GetTransform();
    t.SetPosition(OnSlope(0.0f, kStartS, 0.3f));
    t.SetEulerAngles({kSlopeDegrees, 0.0f, 0.0f});

    // A capsule along the deck rests on both ends, so contacts keep it level with the snow instead of
    // rolling it over as a ball would.
    auto* body = root->AddComponent<Snow::Rigidbody>();
    body->SetMass(70.0f);
    auto* sole = root->AddComponent<Snow::CapsuleCollider>();
    sole->SetDirection(Snow::CapsuleAxis::Z);
    sole->SetRadius(0.12f);
    sole->SetHeight(1.4f);
    sole->SetCenter({0.0f, 0.12f, 0.0f});

    // No blob shadow: it lies on a level ground, and this one is a slope.
    MeshChild(scene, t, "Rider", RiderMesh(),
              Toon("BoardRider", Color::White(), Color::FromBytes(170, 180, 210)));

    auto* controller = root->AddComponent<Controller>();
    // The roll target turns the board by (right - left) distances about its forward axis, which tips +x up;
    // the right ray therefore sits at -x, so the board leans with the snow rather than against it.
    controller->R = &Child(scene, t, "R", {-0.16f, kRayHeight, 0.0f})->GetTransform();
    controller->L = &Child(scene, t, "L", {0.16f, kRayHeight, 0.0f})->GetTransform();
    controller->ps = Spray(scene, t);
    controller->snowParticle = Snowfall(scene);
    controller->prefabTrail = "SkidTrail";

    auto* noise = root->AddComponent<Snow::AudioSource>();
    noise->SetClip(Snow::AudioClip::SnowScrape());
    noise->SetLoop(true);
    noise->SetVolume(0.0f);
    auto* wind = root->AddComponent<Snow::AudioSource>();
    wind->SetClip(Snow::AudioClip::Wind());
    wind->SetLoop(true);
    wind->SetVolume(0.2f);
    controller->_boardNoise = noise;
    controller->_windNoise = wind;
    return controller;
}
}  // namespace

void BuildBoardScene(Snow::Scene& scene)
{
    Snow::Scene::BuildScope build(scene);
    BuildSlope(scene);
    Controller* board = BuildBoard(scene);
    scene.CreateObject("BoardRun")->AddComponent<BoardRun>()->board = board;

    Snow::SceneObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Snow::Camera>();
    camera->SetProjection(Snow::Camera::Projection::Perspective);
    camera->SetFieldOfView(58.0f);
    camera->SetClipPlanes(0.3f, 400.0f);
    cam->AddComponent<BoardCamera>()->target = &board->GetTransform();

    Snow::RenderSettings& look = scene.GetSystem<Snow::RenderSystem>().Settings();
    look.fogStart = 25.0f;
    look.fogEnd = 140.0f;
    look.lightDirection = {0.65f, -0.6f, 0.3f};
}
