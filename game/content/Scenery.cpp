#include "game/content/Scenery.h"

#include "engine/core/Trig.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/content/ObjectTemplates.h"
#include "game/content/Palette.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using Snow::Color;
using Snow::MeshBuilder;
using Snow::Vector3;

namespace
{
// Long enough that a screen shows about two of them per side, short enough that the rest are culled.
constexpr float kChunkLength = 40.0f;
constexpr float kStationStep = 2.0f;

// The dressing has its own dice: it must never draw from the game's seeded source, or the course would
// change with the look.
class Dice
{
public:
    explicit Dice(std::uint32_t seed) : m_state(seed * 2654435761u + 0x9E3779B9u) {}

    float Next01()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state & 0xFFFFFFu) / static_cast<float>(0x1000000);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

private:
    std::uint32_t m_state;
};

// A drift's cross-section at one station, by distance out from the screen edge (u, negative is on the slope)
// and height. The jitter comes from the station's own number, so neighbouring chunks meet without a seam.
struct Profile
{
    float u[5];
    float y[5];
};

Profile ProfileAt(int station, float side)
{
    Dice d(static_cast<std::uint32_t>(station * 7 + (side > 0.0f ? 3 : 11)));
    Profile p{};
    p.u[0] = -1.0f + d.Range(-0.15f, 0.2f);
    p.u[1] = -0.55f + d.Range(-0.1f, 0.1f);
    p.u[2] = -0.1f + d.Range(-0.1f, 0.1f);
    p.u[3] = 0.7f;
    p.u[4] = 3.5f;
    p.y[0] = 0.0f;
    p.y[1] = 0.32f + d.Range(-0.08f, 0.12f);
    p.y[2] = 0.7f + d.Range(-0.12f, 0.18f);
    p.y[3] = 0.95f + d.Range(-0.05f, 0.1f);
    p.y[4] = 1.0f;
    return p;
}

float HeightAt(const Profile& p, float u)
{
    if (u <= p.u[0])
        return 0.0f;
    for (int i = 1; i < 5; ++i)
        if (u <= p.u[i])
            return p.y[i - 1] + (p.y[i] - p.y[i - 1]) * (u - p.u[i - 1]) / (p.u[i] - p.u[i - 1]);
    return p.y[4];
}

// Adds a quad that faces up whatever the side, since the right bank is the left one's mirror.
void UpQuad(MeshBuilder& b, const Vector3& a, const Vector3& c1, const Vector3& c2, const Vector3& d,
            const Color& color)
{
    if (glm::cross(c1 - a, d - a).y >= 0.0f)
        b.AddQuad(a, c1, c2, d, color);
    else
        b.AddQuad(a, d, c2, c1, color);
}

void AddDrift(MeshBuilder& b, float side, float z0, float z1)
{
    const int first = static_cast<int>(std::floor(z0 / kStationStep));
    const int last = static_cast<int>(std::ceil(z1 / kStationStep));
    Profile prev = ProfileAt(first, side);
    for (int s = first + 1; s <= last; ++s)
    {
        const Profile cur = ProfileAt(s, side);
        const float za = static_cast<float>(s - 1) * kStationStep - z0;
        const float zb = static_cast<float>(s) * kStationStep - z0;
        for (int i = 0; i < 4; ++i)
        {
            // The foot of the drift takes the blue of packed snow in the shade of the bank.
            const Color c = i == 0 ? Palette::kSnowEdge : Color::White();
            UpQuad(b, {side * prev.u[i], prev.y[i], za}, {side * prev.u[i + 1], prev.y[i + 1], za},
                   {side * cur.u[i + 1], cur.y[i + 1], zb}, {side * cur.u[i], cur.y[i], zb}, c);
        }
        prev = cur;
    }
}

void AddRock(MeshBuilder& painted, Dice& d, const Vector3& at)
{
    const float r = d.Range(0.25f, 0.45f);
    const float turn = d.Range(0.0f, 360.0f);
    const Vector3 squash(d.Range(1.0f, 1.4f), 1.0f, 1.0f);
    const Color stone = d.Next01() < 0.5f ? Palette::kRock : Palette::kRockDark;
    // A faceted boulder with a slab of snow on its top.
    painted.AddFrustum(r, r * 0.62f, r * 0.9f, 6, stone, MeshBuilder::Place(at, {0.0f, turn, 0.0f}, squash));
    painted.AddFrustum(r * 0.66f, r * 0.36f, r * 0.2f, 6, Color::White(),
                       MeshBuilder::Place(at + Vector3(0.0f, r * 0.88f, 0.0f), {0.0f, turn, 0.0f}, squash));
}

// One stretch of a bank: its drift, the conifers along its crest and the odd rock on its face.
void BuildChunk(float side, float z0, MeshBuilder& painted, MeshBuilder& leaves)
{
    const float z1 = z0 + kChunkLength;
    AddDrift(painted, side, z0, z1);
    Dice d(static_cast<std::uint32_t>(z0 * 13.0f) + (side > 0.0f ? 101u : 707u));
    // Trees stand back on the crest, their branches reaching to the face and no further: a skier pressed
    // against the bank stays in sight, and every tree that stands on the slope itself is one that knocks
    // skiers out.
    for (float z = z0 + d.Range(0.0f, 1.5f); z < z1; z += d.Range(1.5f, 2.8f))
    {
        const bool front = d.Next01() < 0.22f;
        const float u = front ? d.Range(0.45f, 0.75f) : d.Range(0.9f, 1.8f);
        const float scale = front ? d.Range(0.55f, 0.8f) : d.Range(0.95f, 1.5f);
        const int station = static_cast<int>(std::round(z / kStationStep));
        const float ground = HeightAt(ProfileAt(station, side), u) - 0.08f;
        Scenery::AddConifer(leaves, painted,
                            MeshBuilder::Place({side * u, ground, z - z0},
                                               {0.0f, d.Range(0.0f, 360.0f), 0.0f}, Vector3(scale)));
    }
    // Rocks lie on the bank's face, not on the slope, for the same reason.
    for (float z = z0 + d.Range(2.0f, 8.0f); z < z1; z += d.Range(6.0f, 13.0f))
    {
        const float u = d.Range(0.05f, 0.45f);
        const int station = static_cast<int>(std::round(z / kStationStep));
        const float ground = HeightAt(ProfileAt(station, side), u) - 0.05f;
        AddRock(painted, d, {side * u, ground, z - z0});
    }
}

struct BankMeshes
{
    float length = 0.0f;
    std::vector<std::shared_ptr<Snow::Mesh>> painted;
    std::vector<std::shared_ptr<Snow::Mesh>> leaves;
};

const BankMeshes& MeshesFor(float side, float length)
{
    static BankMeshes cache[2];
    BankMeshes& m = cache[side > 0.0f ? 0 : 1];
    if (m.length == length && !m.painted.empty())
        return m;
    m = BankMeshes{};
    m.length = length;
    MeshBuilder painted, leaves;
    for (float z0 = 0.0f; z0 < length; z0 += kChunkLength)
    {
        painted.Clear();
        leaves.Clear();
        BuildChunk(side, z0, painted, leaves);
        m.painted.push_back(painted.Build());
        m.leaves.push_back(leaves.Build());
    }
    return m;
}

void Draw(Snow::SceneObject& obj, const std::shared_ptr<Snow::Mesh>& mesh,
          const std::shared_ptr<Snow::Material>& material)
{
    auto* r = obj.AddComponent<Snow::MeshRenderer>();
    r->SetMesh(mesh);
    r->SetMaterial(material);
}
}  // namespace

namespace Scenery
{
void ApplySlopeLook(Snow::Scene& scene)
{
    Snow::RenderSettings& look = scene.GetSystem<Snow::RenderSystem>().Settings();
    // A sun low over the left shoulder of the slope: the banks' inner faces split into lit and shaded
    // sides, and the skiers' fronts stay in the light.
    look.lightDirection = Vector3(-0.5f, -0.78f, -0.38f);
    look.fog = true;
    look.fogColor = Palette::kFog;
    // The crowd stays clear; only the slope far up the screen fades into the haze.
    look.fogStart = 29.0f;
    look.fogEnd = 52.0f;
    look.fogMax = 0.55f;
    look.blobShadowStrength = 0.34f;
    look.blobShadowColor = Color::FromBytes(70, 96, 160);
}

std::shared_ptr<Snow::Mesh> SnowGroundMesh(float width, float length, float centerZ)
{
    const float half = width * 0.5f;
    // Columns close in on the banks, where the shade changes; elsewhere the snow is one colour.
    const float xs[] = {-half, -6.0f, -5.0f, -4.2f, -3.0f, 0.0f, 3.0f, 4.2f, 5.0f, 6.0f, half};
    constexpr int columns = static_cast<int>(std::size(xs));
    const int rows = std::max(2, static_cast<int>(length / 4.0f) + 1);
    std::vector<Vector3> positions, normals;
    std::vector<Snow::Color32> colors;
    std::vector<std::uint32_t> indices;
    positions.reserve(static_cast<size_t>(rows * columns));
    for (int r = 0; r < rows; ++r)
    {
        const float z =
            centerZ - length * 0.5f + length * static_cast<float>(r) / static_cast<float>(rows - 1);
        // Soft drifts down the slope break the long even fade of the fog.
        const float drift =
            0.5f + 0.25f * Snow::Mathf::Sin(z * 0.11f) + 0.25f * Snow::Mathf::Sin(z * 0.047f + 1.3f);
        for (float x : xs)
        {
            const float edge = std::clamp((std::fabs(x) - 3.0f) / 2.0f, 0.0f, 1.0f);
            const float k = std::clamp(edge * 0.85f + drift * 0.15f, 0.0f, 1.0f);
            const Color c{1.0f + (Palette::kSnowEdge.r - 1.0f) * k, 1.0f + (Palette::kSnowEdge.g - 1.0f) * k,
                          1.0f + (Palette::kSnowEdge.b - 1.0f) * k, 1.0f};
            positions.emplace_back(x, 0.0f, z);
            normals.emplace_back(0.0f, 1.0f, 0.0f);
            colors.push_back(Snow::Color32::From(c));
        }
    }
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c)
        {
            const auto i = static_cast<std::uint32_t>(r * columns + c);
            const auto below = i + static_cast<std::uint32_t>(columns);
            indices.insert(indices.end(), {i, below, i + 1, i + 1, below, below + 1});
        }
    auto mesh = std::make_shared<Snow::Mesh>();
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetColors(colors);
    mesh->SetIndices(indices);
    return mesh;
}

void DressBank(Snow::Scene& scene, Snow::Transform& bank, float side, float height, float length)
{
    const BankMeshes& meshes = MeshesFor(side, length);
    Snow::SceneObject* root = scene.CreateObject("Scenery", &bank);
    root->GetTransform().SetLocalPosition(Vector3(0.0f, -height, 0.0f));
    for (size_t i = 0; i < meshes.painted.size(); ++i)
    {
        Snow::SceneObject* chunk = scene.CreateObject(fmt::format("Drift{0}", i), &root->GetTransform());
        chunk->GetTransform().SetLocalPosition(Vector3(0.0f, 0.0f, static_cast<float>(i) * kChunkLength));
        Draw(*chunk, meshes.painted[i], Palette::PaintedMaterial());
        Snow::SceneObject* trees = scene.CreateObject("Trees", &chunk->GetTransform());
        Draw(*trees, meshes.leaves[i], SharedTreeMaterial());
    }
}

void AddConifer(MeshBuilder& leaves, MeshBuilder& painted, const Snow::Matrix4& placement)
{
    struct Tier
    {
        float radius, height, base, turn, snow;
    };
    // Three tiers, each turned a little so their facets do not line up; snow lies on the tip of each.
    static constexpr Tier kTiers[] = {{0.66f, 0.9f, 0.32f, 0.0f, 0.34f},
                                      {0.52f, 0.8f, 0.78f, 22.0f, 0.38f},
                                      {0.38f, 0.74f, 1.22f, 45.0f, 0.5f}};
    painted.AddCylinder(0.11f, 0.45f, 6, Palette::kBark, placement);
    for (const Tier& t : kTiers)
    {
        leaves.AddCone(t.radius, t.height, 8, Color::White(),
                       placement * MeshBuilder::Place({0.0f, t.base, 0.0f}, {0.0f, t.turn, 0.0f}));
        // The cap is a hair wider than the tier at every height, so it covers the tip without flicker.
        painted.AddCone(t.radius * (t.snow + 0.025f), t.height * t.snow, 8, Palette::kSnow,
                        placement * MeshBuilder::Place({0.0f, t.base + t.height * (1.0f - t.snow), 0.0f},
                                                       {0.0f, t.turn, 0.0f}));
    }
}
}  // namespace Scenery
