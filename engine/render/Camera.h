#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Snow
{

/// A view of the scene. The camera looks along its transform's forward (+z), with its up (+y) up on
/// the screen and its right (+x) to the right. Screen points are pixels with the origin at the bottom-left
/// corner of the screen; their z is the depth in world units in front of the camera.
class Camera : public Component
{
public:
    enum class Projection
    {
        Orthographic,
        Perspective,
    };

    /// The first live camera tagged "MainCamera", else the first live camera; null when there is none.
    static Camera* Main();
    /// Every live camera, in the order they came alive.
    static int LiveCount();
    static Camera* Live(int index);

    Projection GetProjection() const { return m_projection; }
    void SetProjection(Projection p) { m_projection = p; }
    bool Orthographic() const { return m_projection == Projection::Orthographic; }
    void SetOrthographic(bool ortho)
    {
        m_projection = ortho ? Projection::Orthographic : Projection::Perspective;
    }

    /// Half the visible height in world units (orthographic). [Limits: > 0; typical 9]
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size);
    /// Vertical field of view in degrees (perspective). [Limits: 1..179]
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    /// Clip planes in world units in front of the camera. [Limits: near < far]
    float NearClipPlane() const { return m_near; }
    float FarClipPlane() const { return m_far; }
    void SetClipPlanes(float nearPlane, float farPlane);

    /// Part of the screen drawn to, in 0..1 of the screen's width and height; the whole screen by default.
    Rect Viewport() const { return m_viewport; }
    void SetViewport(const Rect& normalized) { m_viewport = normalized; }
    /// The viewport in pixels of the current screen.
    Rect PixelRect() const;
    /// Viewport width over height.
    float Aspect() const;

    /// Colour the viewport is cleared to before drawing (the sky).
    Color BackgroundColor() const { return m_background; }
    void SetBackgroundColor(const Color& c) { m_background = c; }
    /// Whether this camera clears colour and depth first (a second camera drawn over the first may not).
    bool ClearsColor() const { return m_clearColor; }
    void SetClearsColor(bool clear) { m_clearColor = clear; }
    /// Cameras are drawn in increasing depth.
    int Depth() const { return m_depth; }
    void SetDepth(int depth) { m_depth = depth; }
    /// Bit i set draws objects on layer i; every layer by default.
    std::uint32_t CullingMask() const { return m_cullingMask; }
    void SetCullingMask(std::uint32_t mask) { m_cullingMask = mask; }

    /// World point to screen pixels (x, y, origin bottom-left) and depth in front of the camera (z).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// Screen pixels (x, y) at depth z in front of the camera to a world point; inverse of the above.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// World point to viewport coordinates (0..1 across the viewport) and depth.
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    /// World to camera space: x right, y up, z forward (depth).
    Matrix4 ViewMatrix() const;
    /// Camera space to OpenGL clip space for the current viewport aspect.
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Projection m_projection = Projection::Orthographic;
    float m_orthographicSize = 9.0f;
    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    Rect m_viewport{0.0f, 0.0f, 1.0f, 1.0f};
    Color m_background = Color::FromBytes(196, 222, 246);
    bool m_clearColor = true;
    int m_depth = 0;
    std::uint32_t m_cullingMask = 0xFFFFFFFFu;
};

}  // namespace Snow
