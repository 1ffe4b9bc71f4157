/*
 * Assembles a fixed ski scene out of generated meshes, the same on each call with the same
 * arguments, since nothing in it is random. One mesh builder is filled, built and cleared for each
 * mesh in turn, and a helper places the results as objects with a mesh renderer. Repeated things
 * share their meshes and materials and differ only in transform or tint. The camera, trees, gate,
 * crowd and spray are placed relative to crowdZ, while the ground and the banks stay where they
 * are. The returned struct gives tests the camera and the skiers to look at.
 */
#include "tests/engine/window/DemoScene.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

#include <cmath>
#include <memory>

namespace SnowTest
{

using namespace Snow;

namespace
{
// Makes a new material on each call. Objects meant to share one must be given the same returned
// pointer, as the banks and trees are.
std::shared_ptr<Material> Toon(const Color& lit, const Color& shade)
{
    auto m = std::make_shared<Material>(ShaderKind::Toon);
    m->SetColor("_Color", lit);
    m->SetColor("_SColor", shade);
    return m;
}

// The position is local to the parent if one is given. Mesh and material are shared pointers, so
// placing the same pair many times adds objects but no geometry.
SceneObject* Place(Scene& scene, const char* name, const Vector3& pos, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& mat, Transform* parent = nullptr)
{
    SceneObject* o = scene.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(pos);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetMaterial(mat);
    return o;
}
}  // namespace

DemoScene BuildDemoScene(Scene& scene, int crowd, float crowdZ)
{
    DemoScene out;
    // Lasts until the function returns, so the objects below are created inside this scope.
    Scene::BuildScope build(scene);

    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<Camera>();
    c->SetOrthographicSize(9.0f);
    c->SetClipPlanes(0.3f, 200.0f);
    // 16 above the ground with a 55 degree pitch, the view's axis meets the snow about 16 / tan 55
    // = 11.2 away. Half turned, the camera looks back along z, so that is near crowdZ + 4.8,
    // between the crowd and the gate.
    cam->GetTransform().SetPosition({0.0f, 16.0f, crowdZ + 16.0f});
    cam->GetTransform().SetEulerAngles({55.0f, 180.0f, 0.0f});
    out.camera = cam;

    MeshBuilder b;
    b.AddPlane(30.0f, 400.0f, Color::White(), MeshBuilder::Place({0, 0, 100}), 6, 80);
    Place(scene, "Ground", {0, 0, 0}, b.Build(),
          Toon(Color::FromBytes(250, 252, 255), Color::FromBytes(206, 220, 240)));

    // The builder keeps adding to the same geometry until cleared. Without this, the bank would
    // contain the ground as well.
    b.Clear();
    // The 40 mounds go into one mesh, so a whole bank is a single renderer. Their centres run from
    // z -30 to 39 * 2.2 - 30 = 55.8, whatever crowdZ is.
    for (int i = 0; i < 40; ++i)
        b.AddSphere(1.3f, 8, Color::White(),
                    MeshBuilder::Place({0, 0.1f, static_cast<float>(i) * 2.2f - 30.0f}, {0, 20.0f * i, 0},
                                       {1.0f, 0.7f, 1.3f}));
    auto bank = b.Build();
    auto snowMat = Toon(Color::FromBytes(250, 252, 255), Color::FromBytes(190, 208, 236));
    Place(scene, "BankLeft", {-5.6f, 0, 0}, bank, snowMat);
    Place(scene, "BankRight", {5.6f, 0, 0}, bank, snowMat);

    b.Clear();
    b.AddCylinder(0.14f, 0.6f, 6, Color::White());
    auto trunk = b.Build();
    b.Clear();
    // Four cones stacked into one mesh, each higher and narrower than the one below.
    b.AddCone(0.95f, 1.2f, 7, Color::White(), MeshBuilder::Place({0, 0.45f, 0}));
    b.AddCone(0.75f, 1.0f, 7, Color::White(), MeshBuilder::Place({0, 1.05f, 0}, {0, 25, 0}));
    b.AddCone(0.5f, 0.85f, 7, Color::White(), MeshBuilder::Place({0, 1.6f, 0}, {0, 50, 0}));
    b.AddCone(0.28f, 0.4f, 7, Color::FromBytes(255, 255, 255), MeshBuilder::Place({0, 2.15f, 0}));
    auto leaves = b.Build();
    auto trunkMat = Toon(Color::FromBytes(140, 92, 60), Color::FromBytes(96, 60, 44));
    auto treeMat = Toon(Color::FromBytes(72, 178, 110), Color::FromBytes(34, 112, 92));
    // One x for each tree; the loop below must not run past these ten entries.
    const float treeX[] = {-3.4f, 2.8f, -1.2f, 3.6f, -3.0f, 1.5f, -2.2f, 3.1f, 0.4f, -3.6f};
    for (int i = 0; i < 10; ++i)
    {
        // The trees start 4 beyond crowdZ, 2.6 apart, with odd ones pulled back by 0.7. The
        // offsets run 4, 5.9, 9.2 and so on, so the gaps alternate between 1.9 and 3.3.
        const Vector3 p(treeX[i], 0.0f, crowdZ + 4.0f + static_cast<float>(i) * 2.6f - (i % 2) * 0.7f);
        SceneObject* t = Place(scene, "Tree", p, trunk, trunkMat);
        // Cycles through 0.9, 1.15 and 1.4. The leaves are a child of the trunk, so they take the
        // same scale without being told.
        const float s = 0.9f + 0.25f * static_cast<float>(i % 3);
        t->GetTransform().SetLocalScale(Vector3(s));
        t->GetComponent<MeshRenderer>()->SetCastBlobShadow(true, 0.7f);
        Place(scene, "Leaves", {0, 0, 0}, leaves, treeMat, &t->GetTransform());
    }

    // A gate: a translucent panel with its number.
    b.Clear();
    b.AddBox({3.0f, 1.6f, 0.08f}, Color::White());
    auto panelMat = std::make_shared<Material>(ShaderKind::UnlitTransparent);
    panelMat->SetColor("_Color", Color{0.25f, 0.55f, 1.0f, 0.45f});
    // The 1.6 tall box is centred on its object, so y 0.8 stands it on the snow. The posts below
    // have their height in the mesh instead, so their object sits at y 0.
    SceneObject* gate = Place(scene, "Gate", {-1.5f, 0.8f, crowdZ + 9.0f}, b.Build(), panelMat);
    b.Clear();
    b.AddBox({0.12f, 1.8f, 0.12f}, Color::White(), MeshBuilder::Place({-1.5f, 0.9f, 0}));
    b.AddBox({0.12f, 1.8f, 0.12f}, Color::White(), MeshBuilder::Place({1.5f, 0.9f, 0}));
    // Kept apart from the panel because the posts are opaque and need another material. They stand
    // at 1.5 to each side, half the panel's width.
    Place(scene, "GateFrame", {-1.5f, 0.0f, crowdZ + 9.0f}, b.Build(),
          Toon(Color::FromBytes(90, 150, 255), Color::FromBytes(50, 90, 200)));
    SceneObject* label = scene.CreateObject("GateLabel", &gate->GetTransform());
    label->GetTransform().SetLocalPosition({0, 0.2f, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->SetText("x2");
    text->SetCharacterSize(1.4f);
    text->SetOutline(Color::FromBytes(20, 70, 180), 0.12f);

    // The crowd: bodies, heads and skis, each part shared by every skier.
    b.Clear();
    b.AddCapsule(0.2f, 0.75f, 8, Color::White());
    auto body = b.Build();
    b.Clear();
    b.AddSphere(0.16f, 8, Color::White(), Matrix4(1.0f), true);
    auto head = b.Build();
    b.Clear();
    // Both skis are in one mesh, so a skier is three renderers: body, head and skis.
    b.AddBox({0.08f, 0.04f, 0.9f}, Color::White(), MeshBuilder::Place({-0.12f, 0.02f, 0.1f}));
    b.AddBox({0.08f, 0.04f, 0.9f}, Color::White(), MeshBuilder::Place({0.12f, 0.02f, 0.1f}));
    auto skis = b.Build();
    // White, since the colour comes from a tint on each renderer. Five colours of skier thus need
    // only this one material, which matters to the test that expects draw calls to stay flat as
    // the crowd grows.
    auto bodyMat = Toon(Color::White(), Color::FromBytes(170, 170, 200));
    auto headMat = Toon(Color::FromBytes(255, 214, 180), Color::FromBytes(220, 160, 140));
    auto skiMat = Toon(Color::FromBytes(40, 44, 60), Color::FromBytes(20, 22, 34));
    // Strong colours on purpose: the drawn-frame test tells skiers from the pale snow by their
    // saturation.
    const Color vivid[] = {Color::FromBytes(255, 70, 70), Color::FromBytes(255, 180, 30),
                           Color::FromBytes(60, 200, 255), Color::FromBytes(180, 90, 255),
                           Color::FromBytes(60, 220, 120)};
    // The square root rounded to the nearest whole number, at least 1 so that the divisions below
    // hold. 20 skiers give 4 to a row, 300 give 17.
    const int perRow = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(crowd)) + 0.5f));
    for (int i = 0; i < crowd; ++i)
    {
        const float x = (static_cast<float>(i % perRow) - 0.5f * static_cast<float>(perRow - 1)) * 0.5f;
        // Rows run back from the front in steps of 0.5, shifted to lie around crowdZ. With 20
        // skiers there are 5 rows, at 1.25, 0.75, 0.25, -0.25 and -0.75 from it.
        const float z =
            crowdZ - static_cast<float>(i / perRow) * 0.5f + 0.5f * static_cast<float>(crowd / perRow) * 0.5f;
        SceneObject* root = scene.CreateObject("Human");
        // The sideways shift of 0, 0.08 or 0.16 keeps the columns from being perfectly straight.
        // The root stands on the ground and draws nothing itself.
        root->GetTransform().SetPosition({x + 0.08f * static_cast<float>(i % 3), 0.0f, z});
        SceneObject* bodyObj = Place(scene, "Body", {0, 0.6f, 0}, body, bodyMat, &root->GetTransform());
        auto* br = bodyObj->GetComponent<MeshRenderer>();
        br->SetTint(vivid[i % 5]);
        // Only the body casts a shadow, so there is one for each skier instead of three.
        br->SetCastBlobShadow(true, 0.35f);
        Place(scene, "Head", {0, 1.1f, 0}, head, headMat, &root->GetTransform());
        Place(scene, "Skis", {0, 0, 0}, skis, skiMat, &root->GetTransform());
        // The root is handed out, not the body. A test that wants the body's centre has to add its
        // height of 0.6.
        out.skiers.push_back(root);
    }
    out.crowdCentre = {0.0f, 0.0f, crowdZ};

    // Snow spray behind the leader.
    SceneObject* spray = scene.CreateObject("Spray");
    spray->GetTransform().SetPosition({0.0f, 0.1f, crowdZ - 0.4f});
    auto* ps = spray->AddComponent<ParticleSystem>();
    // Settings() returns a reference, so these assignments change the component itself.
    ps->Settings().gravity = 0.4f;
    ps->Settings().speedMin = 1.0f;
    ps->Settings().speedMax = 2.5f;
    ps->Settings().colorA = Color{1, 1, 1, 0.9f};
    ps->Settings().colorB = Color{0.85f, 0.92f, 1.0f, 0.9f};
    ps->Emission().SetRateOverTime(40.0f);
    return out;
}

}  // namespace SnowTest
