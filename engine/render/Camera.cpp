/*
 * Keeps a list of the enabled cameras and converts points between world space, the viewport and
 * screen pixels. Enabling a camera appends it to the list and disabling it takes it out, and the
 * static lookups read that same list. The projection code and the point conversions all derive
 * from the transform, the lens settings and the current screen size at each call, so nothing is
 * cached and a resize needs no notification. World points go through the view matrix, then the
 * viewport, then pixels; the way back repeats the lens arithmetic in reverse, so a change to one
 * direction must be matched in the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/Log.h"
#include "engine/core/SessionState.h"
#include "engine/core/Trig.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

namespace Snow
{

namespace
{
std::vector<Camera*>& LiveCameras()
{
    static std::vector<Camera*> cameras;
    // A local static runs its initialiser once, so the list is handed to `SessionState` on the
    // first call only.
    [[maybe_unused]] static const bool kept = (SessionState::Keep(cameras), true);
    return cameras;
}
}  // namespace

Camera* Camera::Main()
{
    for (Camera* c : LiveCameras())
        if (c->GetSceneObject().CompareTag("MainCamera"))
            return c;
    return LiveCameras().empty() ? nullptr : LiveCameras().front();
}

int Camera::LiveCount()
{
    return static_cast<int>(LiveCameras().size());
}

Camera* Camera::Live(int index)
{
    auto& all = LiveCameras();
    return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
}

void Camera::OnEnable()
{
    LiveCameras().push_back(this);
    // A scene with a camera is drawn; making the render system here means nobody has to remember to.
    GetSceneObject().GetScene().GetSystem<RenderSystem>();
}

void Camera::OnDisable()
{
    auto& all = LiveCameras();
    // `std::remove` keeps the order of the rest, so the fallback in `Main` stays the oldest
    // remaining camera; later indices for `Live` move down by one.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Camera::SetOrthographicSize(float size)
{
    // Written as a negation so that NaN is rejected too.
    if (!(size > 0.0f))
    {
        Log::Warning("Camera: orthographic size {0} ignored (must be above 0)", size);
        return;
    }
    m_orthographicSize = size;
}

void Camera::SetFieldOfView(float degrees)
{
    // Half the angle stays within 0.5..89.5 degrees, where the tangent used by the point
    // conversions is positive and finite.
    m_fieldOfView = Mathf::Clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane)
{
    if (!(farPlane > nearPlane))
    {
        Log::Warning("Camera: clip planes {0}..{1} ignored (near must be below far)", nearPlane, farPlane);
        return;
    }
    m_near = nearPlane;
    m_far = farPlane;
}

Rect Camera::PixelRect() const
{
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    return {m_viewport.x * w, m_viewport.y * h, m_viewport.width * w, m_viewport.height * h};
}

float Camera::Aspect() const
{
    const Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4 Camera::ViewMatrix() const
{
    const Transform& t = GetTransform();
    const Quaternion q = t.Rotation();
    const Vector3 eye = t.Position();
    const Vector3 r = Snow::Right(q);
    const Vector3 u = Snow::Up(q);
    const Vector3 f = Snow::Forward(q);
    // Rows are the camera's axes: x right, y up, z forward, so depth grows away from the camera.
    Matrix4 v(1.0f);
    // GLM indexes column first, so `v[0][0]`, `v[1][0]`, `v[2][0]` form the first row.
    v[0][0] = r.x;
    v[1][0] = r.y;
    v[2][0] = r.z;
    v[0][1] = u.x;
    v[1][1] = u.y;
    v[2][1] = u.z;
    v[0][2] = f.x;
    v[1][2] = f.y;
    v[2][2] = f.z;
    // Moves the eye to the origin: unrotated at (0, 0, -10), the world origin gets depth 10.
    v[3][0] = -glm::dot(r, eye);
    v[3][1] = -glm::dot(u, eye);
    v[3][2] = -glm::dot(f, eye);
    return v;
}

Matrix4 Camera::ProjectionMatrix() const
{
    const float aspect = Aspect();
    if (Orthographic())
    {
        const float h = m_orthographicSize;
        // Size 9 on a full 1080 x 1920 screen has aspect 0.5625, so the half width is 5.0625.
        const float w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, m_near, m_far);
    }
    return glm::perspectiveLH_NO(m_fieldOfView * Mathf::Deg2Rad, aspect, m_near, m_far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    const Vector4 c = ViewMatrix() * Vector4(world, 1.0f);
    // Negative behind the camera; in perspective x and y then come out mirrored, so callers must
    // check the returned z.
    const float depth = c.z;
    float nx = 0.0f;
    float ny = 0.0f;
    if (Orthographic())
    {
        nx = c.x / (m_orthographicSize * Aspect());
        ny = c.y / m_orthographicSize;
    }
    else
    {
        const float t = Mathf::Tan(m_fieldOfView * Mathf::Deg2Rad * 0.5f);
        // A point at the camera's own plane has no projection; keep it finite rather than dividing by zero.
        const float z = std::fabs(depth) > 1e-6f ? depth : 1e-6f;
        nx = c.x / (z * t * Aspect());
        ny = c.y / (z * t);
    }
    // From -1..1 to 0..1: with size 9, a point 4.5 above the axis gives 0.5, then 0.75.
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, depth};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    const Rect r = PixelRect();
    // A viewport without area has no position to divide by, so its centre is used.
    const float vx = r.width > 0.0f ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0.0f ? (screen.y - r.y) / r.height : 0.5f;
    const float nx = vx * 2.0f - 1.0f;
    const float ny = vy * 2.0f - 1.0f;
    const float depth = screen.z;
    Vector3 local;
    if (Orthographic())
    {
        local = {nx * m_orthographicSize * Aspect(), ny * m_orthographicSize, depth};
    }
    else
    {
        const float t = Mathf::Tan(m_fieldOfView * Mathf::Deg2Rad * 0.5f);
        // At depth 0 every pixel gives the camera's own position.
        local = {nx * depth * t * Aspect(), ny * depth * t, depth};
    }
    const Transform& tr = GetTransform();
    return tr.Position() + tr.Rotation() * local;
}

}  // namespace Snow
