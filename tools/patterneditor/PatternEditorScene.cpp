/*
 * Registers a scene whose builder sets up a top-down camera, a painted ground with a z ruler, a
 * hidden selection ring and one tool object. That object carries the editor, the view and the
 * panel, which are joined by plain pointers: the view and the panel both work on the editor, and
 * the panel also steers the view. The starting pattern is loaded last, once the build scope has
 * closed.
 */
#include "tools/patterneditor/PatternEditorScene.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "tools/patterneditor/PatternEditor.h"
#include "tools/patterneditor/PatternEditorPanel.h"
#include "tools/patterneditor/PatternEditorView.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

using Snow::Color;
using Snow::MeshBuilder;
using Snow::Vector3;

namespace
{
// Longer than the longest stored course, so every pattern lies on snow.
constexpr float kGroundStart = -20.0f;
constexpr float kGroundEnd = 340.0f;

std::shared_ptr<Snow::Material> Flat(const Color& color, bool transparent = false)
{
    auto m = std::make_shared<Snow::Material>(transparent ? Snow::ShaderKind::UnlitTransparent
                                                          : Snow::ShaderKind::Unlit);
    m->SetColor("_Color", color);
    return m;
}

// Turns all shapes collected in `b` into one mesh on one new object, so the whole set of lane and
// ruler lines needs a single renderer.
void Draw(Snow::Scene& scene, const char* name, MeshBuilder& b, const std::shared_ptr<Snow::Material>& m)
{
    auto* r = scene.CreateObject(name)->AddComponent<Snow::MeshRenderer>();
    r->SetMesh(b.Build());
    r->SetMaterial(m);
}

// Snow, the lanes the course objects keep to (x within 4), the banks at the screen edges (x at 5) and a
// ruler every 10 units of z, so the author can place objects as the game will show them.
void BuildGrid(Snow::Scene& scene)
{
    // From -20 to 340 this is 360 long with its middle at z 160; the long shapes are placed by
    // their middle, so both values are needed.
    const float length = kGroundEnd - kGroundStart;
    const float mid = (kGroundStart + kGroundEnd) * 0.5f;
    MeshBuilder snow;
    // Lies 0.01 below zero so the snow does not share a plane with the lines, which are placed at
    // height 0 and would flicker against it.
    snow.AddPlane(24.0f, length, Color::FromBytes(246, 249, 255), MeshBuilder::Place({0.0f, -0.01f, mid}));
    Draw(scene, "Snow", snow, Flat(Color::White()));

    MeshBuilder lines;
    for (float x : {-4.0f, 4.0f})
        lines.AddBox({0.05f, 0.01f, length}, Color::FromBytes(120, 170, 230),
                     MeshBuilder::Place({x, 0.0f, mid}));
    lines.AddBox({0.03f, 0.01f, length}, Color::FromBytes(190, 210, 236),
                 MeshBuilder::Place({0.0f, 0.0f, mid}));
    // Strips 1 wide centred on 5.5 have their inner edge at x 5, where the banks begin.
    for (float x : {-5.5f, 5.5f})
        lines.AddBox({1.0f, 0.01f, length}, Color::FromBytes(206, 220, 240),
                     MeshBuilder::Place({x, 0.0f, mid}));
    for (int z = 0; z <= static_cast<int>(kGroundEnd); z += 10)
    {
        // Multiples of 50 get a thicker line reaching the banks at x 5; the others, 10 wide steps
        // apart, stop at the lanes at x 4.
        const bool major = z % 50 == 0;
        lines.AddBox({major ? 10.0f : 8.0f, 0.01f, major ? 0.08f : 0.04f}, Color::FromBytes(150, 180, 220),
                     MeshBuilder::Place({0.0f, 0.0f, static_cast<float>(z)}));
        Snow::SceneObject* label = scene.CreateObject(fmt::format("z{0}", z));
        // Flat on the snow, reading across the screen as the top camera sees it.
        label->GetTransform().SetPosition({5.6f, 0.02f, static_cast<float>(z)});
        label->GetTransform().SetEulerAngles({90.0f, 180.0f, 0.0f});
        auto* text = label->AddComponent<Snow::TextMesh>();
        text->SetText(fmt::format("{0}", z));
        text->SetCharacterSize(major ? 0.9f : 0.6f);
        text->SetColor(Color::FromBytes(70, 100, 150));
        // Keeps the flat rotation set above; a label that turned to the camera would lose it.
        text->SetFacesCamera(false);
    }
    Draw(scene, "Lanes", lines, Flat(Color::White()));
}

Snow::Transform* BuildMarker(Snow::Scene& scene)
{
    MeshBuilder ring;
    for (int i = 0; i < 16; ++i)
    {
        const float a = static_cast<float>(i) * 22.5f;
        // The right-hand placement applies first: a box is moved 1.2 out along z, then turned
        // about y. Sixteen turns of 22.5 degrees close the circle, and with about 0.47 between
        // centres the 0.34 long boxes leave small gaps.
        ring.AddBox(
            {0.34f, 0.04f, 0.12f}, Color::FromBytes(255, 140, 30),
            MeshBuilder::Place({0.0f, 0.0f, 0.0f}, {0.0f, a, 0.0f}) * MeshBuilder::Place({0.0f, 0.0f, 1.2f}));
    }
    Snow::SceneObject* marker = scene.CreateObject("Selection");
    auto* r = marker->AddComponent<Snow::MeshRenderer>();
    r->SetMesh(ring.Build());
    r->SetMaterial(Flat(Color::White()));
    // Hidden until PatternEditorView::LateTick finds a selected element that has an object.
    marker->SetActive(false);
    return &marker->GetTransform();
}

void BuildPatternEditorScene(Snow::Scene& scene, int startPattern)
{
    PatternEditor* editor = nullptr;
    {
        Snow::Scene::BuildScope build(scene);
        Snow::RenderSettings& look = scene.GetSystem<Snow::RenderSystem>().Settings();
        // Seen from straight above everything is at one depth; fog would only grey it all.
        look.fog = false;

        Snow::SceneObject* cam = scene.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<Snow::Camera>();
        camera->SetOrthographicSize(18.0f);
        // The view holds the camera 60 above the snow, so the ground falls well inside the range
        // of 1 to 200. No position is set here because the view places the camera itself.
        camera->SetClipPlanes(1.0f, 200.0f);
        camera->SetBackgroundColor(Color::FromBytes(214, 226, 240));

        BuildGrid(scene);
        Snow::SceneObject* tool = scene.CreateObject("PatternEditor");
        editor = tool->AddComponent<PatternEditor>();
        auto* view = tool->AddComponent<PatternEditorView>();
        // Linked while the scope is still open; the view's OnCreate reads `camera` to choose its
        // starting z and skips that step when it is null.
        view->editor = editor;
        view->camera = camera;
        view->marker = BuildMarker(scene);
        auto* panel = tool->AddComponent<PatternEditorPanel>();
        panel->editor = editor;
        panel->view = view;
    }
    // The pattern's objects are built after the scene's own, so their creation hooks have run.
    editor->Load(std::max(startPattern, 1));
}
}  // namespace

void RegisterPatternEditorScene(int startPattern)
{
    // Captures the number by value, because the builder can run long after this function has
    // returned.
    Snow::Scene::RegisterScene("PatternEditor", [startPattern](Snow::Scene& scene)
                               { BuildPatternEditorScene(scene, startPattern); });
}
