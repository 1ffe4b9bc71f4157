#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

/// `value` on the grid of `step` (0 leaves it), as the float nearest to that decimal: -1.8, never
/// -1.8000001. [Units: world units]
float SnapToGrid(float value, float step);

namespace Snow
{
class Camera;
class Material;
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace Snow

class PatternEditor;

/// The authoring tool's top view: an orthographic camera straight above the pattern, turned as the game's
/// camera is (the course runs down the screen, +x on the left). Up/Down or W/S scroll along the pattern,
/// Left/Right or A/D pan across it (to see what lies under the panel); a click picks the nearest object and
/// dragging moves it across the snow. A ring marks the selection, and a disc in the colour of its kind lies
/// under every object, since skiers and animals are small from above.
class PatternEditorView : public Snow::Component
{
public:
    PatternEditor* editor = nullptr;
    Snow::Camera* camera = nullptr;
    /// Marks the selected object; follows it every frame.
    Snow::Transform* marker = nullptr;

    /// Scroll speed along the pattern. [Units: world units per second]
    float scrollSpeed = 40.0f;
    /// Positions dragged with the mouse snap to this grid. [Units: world units]
    float snap = 0.1f;
    /// How far the view may pan to either side of its resting place. [Units: world units]
    float maxPan = 12.0f;
    /// Distance within which a click picks an object. [Units: world units]
    float pickRadius = 1.5f;

    /// The pattern z at the centre of the view. [Units: world units]
    float ViewZ() const { return m_viewZ; }
    /// How far the view is panned toward world -x (screen right). [Units: world units]
    float Pan() const { return m_pan; }
    void SetViewZ(float z);
    /// The pattern z at the top and the bottom edge of the view.
    float ViewTop() const;
    float ViewBottom() const;
    /// The ground point under a screen pixel. [Units: pixels from the bottom-left corner]
    Snow::Vector3 GroundPoint(const Snow::Vector2& pixel) const;
    /// The object nearest to a ground point within `pickRadius`, or -1.
    int Pick(const Snow::Vector3& ground) const;

protected:
    void OnCreate() override;
    void Tick(float dt) override;
    void LateTick(float dt) override;

private:
    void PlaceCamera();
    void PlaceDiscs();

    std::shared_ptr<Snow::Mesh> m_discMesh;
    std::shared_ptr<Snow::Material> m_discMaterial;
    std::vector<Snow::MeshRenderer*> m_discs;
    float m_viewZ = 15.0f;
    float m_pan = 0.0f;
    int m_dragging = -1;
    Snow::Vector3 m_dragOffset{0.0f};
};
