#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/scene/Component.h"
#include "game/crowd/SkierDress.h"

#include <memory>

namespace Snow
{
class Camera;
class Material;
class Transform;
}  // namespace Snow

struct SkierLook;

/// The shop's turning skier: a model of one skier standing far off the course, seen by a camera of its own
/// that draws into the shop window's preview frame. Sits on the model's root; the camera and the dress's
/// renderers are set by the template. Off (camera and all) while the shop is closed.
class ShopPreview : public Snow::Component
{
public:
    Snow::Camera* m_camera = nullptr;
    /// The part that turns (the skier stands on it).
    Snow::Transform* m_turntable = nullptr;
    SkierDress m_dress;
    /// The jacket a look without one leaves on (the crowd's own).
    std::shared_ptr<Snow::Material> m_ownJacket;
    /// [Units: degrees per second]
    float m_turnSpeed = 60.0f;

    /// Shows `look` turning inside `screenRect` (pixels, origin bottom-left).
    void Show(const SkierLook* look, const Snow::Rect& screenRect);
    void Hide();

protected:
    void Tick(float dt) override;

private:
    float m_angle = 0.0f;
};
