#include "tools/patterneditor/PatternEditorView.h"

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/course/CourseKinds.h"
#include "tools/patterneditor/PatternEditor.h"

#include <algorithm>
#include <cmath>

namespace
{
// High enough above the snow that no object reaches the near plane.
constexpr float kCameraHeight = 60.0f;
// The panel covers the right of the screen, so the course sits left of centre: its middle at this
// fraction of the width from the left edge.
constexpr float kCourseScreenX = 0.3f;

Snow::Color KindColor(const std::string& unitName)
{
    const CourseKindInfo* kind = FindCourseKind(unitName);
    return kind ? kind->paletteColor : CourseKindOf(CourseKind::End).paletteColor;
}
}  // namespace

float SnapToGrid(float value, float step)
{
    // A step of zero or less would give no usable grid, and NaN or infinity cannot be rounded to
    // one, so the value is returned as it came.
    if (step <= 0.0f || !std::isfinite(value))
        return value;
    // In double, and through the whole number of steps per unit where there is one (10 for 0.1): the float
    // 0.1f is a little more than a tenth, so -9 * 0.1f lands on -0.90000004 instead of -0.9.
    const double perUnit = 1.0 / static_cast<double>(step);
    const double wholePerUnit = std::round(perUnit);
    // For 0.1f, perUnit is just under 10 and passes: -1.84 becomes -18.4, rounds to -18, and -18 /
    // 10 gives -1.8. A step of 0.3 gives 3.33 and fails the test, so it takes the multiplication
    // below, as does a step of 2, where 3.3 becomes 4.
    if (std::fabs(perUnit - wholePerUnit) < 1e-4)
        return static_cast<float>(std::round(static_cast<double>(value) * wholePerUnit) / wholePerUnit);
    return static_cast<float>(std::round(static_cast<double>(value) / static_cast<double>(step)) *
                              static_cast<double>(step));
}

void PatternEditorView::SetViewZ(float z)
{
    // A NaN or infinity would stick, since Tick only adds to this value.
    if (std::isfinite(z))
        m_viewZ = z;
}

float PatternEditorView::ViewTop() const
{
    // The top edge has the smaller z because the course runs down the screen: with size 18 and
    // centre 15 the view spans z -3 to 33.
    return m_viewZ - (camera ? camera->OrthographicSize() : 0.0f);
}

float PatternEditorView::ViewBottom() const
{
    return m_viewZ + (camera ? camera->OrthographicSize() : 0.0f);
}

Snow::Vector3 PatternEditorView::GroundPoint(const Snow::Vector2& pixel) const
{
    if (!camera)
        return Snow::Vector3(0.0f);
    // The camera looks straight down, so a depth equal to its height lands on y 0. During Tick the
    // camera still stands where it was last placed, which matches the picture the author clicked
    // on.
    Snow::Vector3 p = camera->ScreenToWorldPoint({pixel.x, pixel.y, kCameraHeight});
    p.y = 0.0f;
    return p;
}

int PatternEditorView::Pick(const Snow::Vector3& ground) const
{
    if (!editor)
        return -1;
    int best = -1;
    // Distances are compared squared, and height is ignored. A radius of 1.5 gives 2.25: an object
    // off by (1, 1) has 2 and is picked, one off by (1.2, 1) has 2.44 and is not. On a tie the
    // later entry wins.
    float bestDist = pickRadius * pickRadius;
    const auto& entries = editor->Entries();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (!entries[i].object)
            continue;
        const Snow::Vector3 p = entries[i].object->GetTransform().Position();
        const float dx = p.x - ground.x;
        const float dz = p.z - ground.z;
        const float d = dx * dx + dz * dz;
        if (d <= bestDist)
        {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void PatternEditorView::OnCreate()
{
    // With size 18 this gives 15, so the top edge sits at z -3 and the pattern's start is just
    // inside the view.
    if (camera)
        m_viewZ = camera->OrthographicSize() - 3.0f;
    PlaceCamera();
}

void PatternEditorView::Tick(float dt)
{
    using Snow::Input;
    using Snow::KeyCode;
    float scroll = 0.0f;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W))
        scroll -= 1.0f;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S))
        scroll += 1.0f;
    m_viewZ += scroll * scrollSpeed * dt;
    float pan = 0.0f;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D))
        pan += 1.0f;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A))
        pan -= 1.0f;
    m_pan = std::clamp(m_pan + pan * scrollSpeed * dt, -maxPan, maxPan);

    if (!editor)
        return;
    const Snow::Vector3 ground = GroundPoint(Input::MousePosition());
    if (Input::GetMouseButtonDown(0))
    {
        // A click on empty snow yields -1, which also clears the selection.
        m_dragging = Pick(ground);
        editor->Select(m_dragging);
        if (m_dragging >= 0)
            m_dragOffset = editor->Entries()[static_cast<size_t>(m_dragging)].data.Pos - ground;
    }
    else if (Input::GetMouseButton(0) && m_dragging >= 0 && m_dragging == editor->Selected())
    {
        // Runs only while the grabbed index is still the selected one, so choosing another object
        // elsewhere keeps the mouse from moving the wrong one. The height y is carried over
        // unchanged.
        Snow::Vector3 pos = editor->Entries()[static_cast<size_t>(m_dragging)].data.Pos;
        const Snow::Vector3 wanted = ground + m_dragOffset;
        const float x = SnapToGrid(wanted.x, snap);
        const float z = SnapToGrid(wanted.z, snap);
        // Mouse movement that rounds to the same grid point sends no edit to the editor.
        if (x != pos.x || z != pos.z)
        {
            pos.x = x;
            pos.z = z;
            editor->SetPosition(m_dragging, pos);
        }
    }
    if (Input::GetMouseButtonUp(0))
        m_dragging = -1;
}

void PatternEditorView::LateTick(float /*dt*/)
{
    PlaceCamera();
    PlaceDiscs();
    if (!marker || !editor)
        return;
    const int sel = editor->Selected();
    // An element that is kept but not placed has no object, so selecting it hides the ring.
    Snow::SceneObject* obj = sel >= 0 ? editor->Entries()[static_cast<size_t>(sel)].object : nullptr;
    marker->GetSceneObject().SetActive(obj != nullptr);
    if (obj)
        marker->SetPosition(obj->GetTransform().Position() + Snow::Vector3(0.0f, 0.05f, 0.0f));
}

void PatternEditorView::PlaceCamera()
{
    if (!camera)
        return;
    // Half the visible width in world units. With size 18 and aspect 0.5 it is 9, so the unpanned
    // camera stands at x = -9 * 0.4 = -3.6; the course middle then appears (9 - 3.6) / 18 = 0.3 of
    // the way across.
    const float halfWidth = camera->OrthographicSize() * camera->Aspect();
    // Screen right is world -x, so shifting the camera toward -x moves the course left on screen.
    const float x = -halfWidth * (1.0f - 2.0f * kCourseScreenX) - m_pan;
    Snow::Transform& t = camera->GetTransform();
    t.SetPosition({x, kCameraHeight, m_viewZ});
    // Straight down, turned as the game's camera: the course runs down the screen with +x on the left.
    t.SetEulerAngles({90.0f, 180.0f, 0.0f});
}

void PatternEditorView::PlaceDiscs()
{
    if (!editor)
        return;
    // Made on first use and shared by all discs; the colour comes from a tint per renderer, and
    // the material is transparent because those tints have alpha below 255.
    if (!m_discMesh)
    {
        Snow::MeshBuilder b;
        b.AddCylinder(0.55f, 0.01f, 20, Snow::Color::White());
        m_discMesh = b.Build();
        m_discMaterial = std::make_shared<Snow::Material>(Snow::ShaderKind::UnlitTransparent);
    }
    const auto& entries = editor->Entries();
    Snow::Scene& scene = GetSceneObject().GetScene();
    // Discs are made as the pattern grows and kept when it shrinks, so edits rarely allocate.
    while (m_discs.size() < entries.size())
    {
        auto* r = scene.CreateObject("KindDisc", &GetTransform())->AddComponent<Snow::MeshRenderer>();
        r->SetMesh(m_discMesh);
        r->SetMaterial(m_discMaterial);
        m_discs.push_back(r);
    }
    // Walks all discs, not just the entries, so the surplus left by a removal or a smaller pattern
    // is hidden.
    for (size_t i = 0; i < m_discs.size(); ++i)
    {
        Snow::SceneObject& disc = m_discs[i]->GetSceneObject();
        const bool used = i < entries.size() && entries[i].object;
        if (disc.ActiveSelf() != used)
            disc.SetActive(used);
        if (!used)
            continue;
        const Snow::Vector3 p = entries[i].object->GetTransform().Position();
        // Takes x and z from the object but a fixed height, so the disc stays on the snow under a
        // raised object.
        disc.GetTransform().SetPosition({p.x, 0.005f, p.z});
        m_discs[i]->SetTint(KindColor(entries[i].data.UnitName));
    }
}
