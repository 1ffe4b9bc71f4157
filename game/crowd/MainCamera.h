#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/base/Wired.h"

namespace Snow
{
class Camera;
class Transform;
}  // namespace Snow

/// The follow camera: keeps one target (an avatar of the crowd) and follows its progress along z and its
/// height, never its sideways movement. At the bonus finish it slides to the chosen block and zooms in.
class MainCamera : public Snow::Component, public Wired
{
public:
    /// The camera component of the loaded scene, set when it is created; null when there is none.
    static MainCamera* Instance() { return s_instance.Get(); }

    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override { refs.Need("m_camera", m_camera); }

    /// The orthographic camera this component drives; set by the scene.
    Snow::Camera* m_camera = nullptr;

    /// The driven camera.
    Snow::Camera* Camera() const { return m_camera; }
    /// Sets the orthographic size and keeps it as the size restored on reset. [Units: world units]
    void SetSize(float size);
    /// Back to the creation position and rotation and the size of `SetSize`; stops the win zoom.
    void Reset();
    /// Follows `newTarget` (may be null) from the camera's current place on: no jump.
    void SetTarget(Snow::Transform* newTarget);
    /// The followed transform, or null.
    Snow::Transform* GetTarget() const { return m_target.Get() ? m_targetTransform : nullptr; }
    /// Whether `avatar` is the current target (two nulls are the same).
    bool IsTheSameTarget(const Snow::Transform* avatar) const { return GetTarget() == avatar; }
    /// Screen pixels (x, y, origin bottom-left) and depth (z) of a world point.
    Snow::Vector3 GetScreenPos(const Snow::Vector3& worldPos) const;
    /// Slides over 0.4 s to the x of `focusPos` and 5 units back in z, and eases the size toward 5 less.
    void FocusOnWinAvatar(const Snow::Vector3& focusPos);

    float InitCamSize() const { return m_initCamSize; }
    float TargetInitHeight() const { return m_targetInitHeight; }
    bool IsUpdateSize() const { return m_isUpdateSize; }

protected:
    void OnCreate() override;
    void Tick(float dt) override;
    void LateTick(float dt) override;
    void OnDestroy() override;

private:
    void UpdateTarget();

    static inline Snow::Ref<MainCamera> s_instance;

    // The target's object is watched so a destroyed target reads as none.
    Snow::Ref<Snow::SceneObject> m_target;
    Snow::Transform* m_targetTransform = nullptr;
    Snow::Vector3 m_targetLastPos{0.0f};
    float m_targetInitHeight = 0.0f;
    Snow::Vector3 m_initPos{0.0f};
    Snow::Vector3 m_initRotate{0.0f};
    float m_initCamSize = 0.0f;
    bool m_isUpdateSize = false;
    float m_targetSize = 0.0f;
};
