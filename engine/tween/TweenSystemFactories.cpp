#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace Snow
{

namespace
{

// Durations come from content; a negative or NaN one finishes at the first update.
float SaneDuration(float duration)
{
    return duration > 0.0f ? duration : 0.0f;
}

}  // namespace

Tween TweenSystem::MakeTransform(ValueKind kind, Transform& t, const Vector4& end, float duration)
{
    const std::uint32_t index = Acquire();
    Record& r = m_records[index];
    r.kind = kind;
    r.transform = &t;
    r.target = &t;
    r.linked = true;
    r.link = t.GetSceneObject().GetLifetime().Watch();
    r.to = end;
    r.duration = SaneDuration(duration);
    return HandleOf(index);
}

Tween TweenSystem::MakeVibration(ValueKind kind, Channel channel, Transform& t, const Vector3& amount,
                                 float duration, int vibrato, float shape, bool fadeOut)
{
    Tween handle = MakeTransform(kind, t, Vector4(amount, 0), duration);
    Record& r = m_records[handle.m_index];
    r.channel = channel;
    r.vibrato = std::max(vibrato, 1);
    r.amount = shape;
    r.fadeOut = fadeOut;
    r.ease = Ease::Linear;
    return handle;
}

Tween TweenSystem::MakeGeneric(ValueKind kind, std::function<Vector4()> get,
                               std::function<void(const Vector4&)> set, const Vector4& end, float duration)
{
    const std::uint32_t index = Acquire();
    Record& r = m_records[index];
    r.kind = kind;
    r.get = std::move(get);
    r.set = std::move(set);
    r.to = end;
    r.duration = SaneDuration(duration);
    return HandleOf(index);
}

Tween TweenSystem::Move(Transform& t, const Vector3& end, float duration)
{
    return MakeTransform(ValueKind::Position, t, Vector4(end, 0), duration);
}

Tween TweenSystem::LocalMove(Transform& t, const Vector3& end, float duration)
{
    return MakeTransform(ValueKind::LocalPosition, t, Vector4(end, 0), duration);
}

Tween TweenSystem::LocalMoveAxis(Transform& t, int axis, float end, float duration)
{
    Tween handle = MakeTransform(ValueKind::LocalAxis, t, Vector4(end, 0, 0, 0), duration);
    m_records[handle.m_index].axis = axis;
    return handle;
}

Tween TweenSystem::LocalRotate(Transform& t, const Vector3& endDegrees, float duration, RotateMode mode)
{
    Tween handle = MakeTransform(ValueKind::LocalRotation, t, Vector4(endDegrees, 0), duration);
    m_records[handle.m_index].rotateMode = mode;
    return handle;
}

Tween TweenSystem::Scale(Transform& t, const Vector3& end, float duration)
{
    return MakeTransform(ValueKind::Scale, t, Vector4(end, 0), duration);
}

Tween TweenSystem::PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato,
                                 float elasticity)
{
    return MakeVibration(ValueKind::Punch, Channel::LocalPosition, t, punch, duration, vibrato,
                         Mathf::Clamp01(elasticity), true);
}

Tween TweenSystem::PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato,
                              float elasticity)
{
    return MakeVibration(ValueKind::Punch, Channel::LocalScale, t, punch, duration, vibrato,
                         Mathf::Clamp01(elasticity), true);
}

Tween TweenSystem::PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato,
                                 float elasticity)
{
    return MakeVibration(ValueKind::Punch, Channel::LocalRotation, t, punch, duration, vibrato,
                         Mathf::Clamp01(elasticity), true);
}

Tween TweenSystem::ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut)
{
    Tween handle = MakeVibration(ValueKind::Shake, Channel::LocalPosition, t, strength, duration, vibrato,
                                 randomness, fadeOut);
    m_records[handle.m_index].snapping = snapping;
    return handle;
}

Tween TweenSystem::ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato,
                              float randomness, bool fadeOut)
{
    return MakeVibration(ValueKind::Shake, Channel::LocalScale, t, strength, duration, vibrato, randomness,
                         fadeOut);
}

Tween TweenSystem::ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato,
                                 float randomness, bool fadeOut)
{
    return MakeVibration(ValueKind::Shake, Channel::LocalRotation, t, strength, duration, vibrato, randomness,
                         fadeOut);
}

}  // namespace Snow
