#pragma once

#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace Snow
{

/// Shorthands for the tween system of the current scene, so content writes
/// `Tweens::LocalMoveY(popup, y + 1.5f, 0.5f).SetEase(Ease::OutQuint)`.
class Tweens
{
public:
    static TweenSystem& System() { return Scene::Current().GetSystem<TweenSystem>(); }

    static Tween Move(Transform& t, const Vector3& end, float duration)
    {
        return System().Move(t, end, duration);
    }
    static Tween LocalMove(Transform& t, const Vector3& end, float duration)
    {
        return System().LocalMove(t, end, duration);
    }
    static Tween LocalMoveX(Transform& t, float end, float duration)
    {
        return System().LocalMoveX(t, end, duration);
    }
    static Tween LocalMoveY(Transform& t, float end, float duration)
    {
        return System().LocalMoveY(t, end, duration);
    }
    static Tween LocalMoveZ(Transform& t, float end, float duration)
    {
        return System().LocalMoveZ(t, end, duration);
    }
    static Tween LocalRotate(Transform& t, const Vector3& endDegrees, float duration,
                             RotateMode mode = RotateMode::Fast)
    {
        return System().LocalRotate(t, endDegrees, duration, mode);
    }
    static Tween Scale(Transform& t, const Vector3& end, float duration)
    {
        return System().Scale(t, end, duration);
    }
    static Tween Scale(Transform& t, float end, float duration) { return System().Scale(t, end, duration); }
    static Tween PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f)
    {
        return System().PunchPosition(t, punch, duration, vibrato, elasticity);
    }
    static Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f)
    {
        return System().PunchScale(t, punch, duration, vibrato, elasticity);
    }
    static Tween PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f)
    {
        return System().PunchRotation(t, punch, duration, vibrato, elasticity);
    }
    static Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true)
    {
        return System().ShakePosition(t, duration, strength, vibrato, randomness, snapping, fadeOut);
    }
    static Tween ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true)
    {
        return System().ShakeScale(t, duration, strength, vibrato, randomness, fadeOut);
    }
    static Tween ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true)
    {
        return System().ShakeRotation(t, duration, strength, vibrato, randomness, fadeOut);
    }
    template <typename Get, typename Set>
    static Tween ToFloat(Get get, Set set, float end, float duration)
    {
        return System().ToFloat(std::move(get), std::move(set), end, duration);
    }
    template <typename Get, typename Set>
    static Tween ToInt(Get get, Set set, int end, float duration)
    {
        return System().ToInt(std::move(get), std::move(set), end, duration);
    }
    template <typename Get, typename Set>
    static Tween ToVector3(Get get, Set set, const Vector3& end, float duration)
    {
        return System().ToVector3(std::move(get), std::move(set), end, duration);
    }
    template <typename Get, typename Set>
    static Tween ToColor(Get get, Set set, const Color& end, float duration)
    {
        return System().ToColor(std::move(get), std::move(set), end, duration);
    }

    /// Ends every tween keyed by `target`; with `complete` each jumps to its end first. See
    /// `TweenSystem::Kill`.
    static int Kill(const void* target, bool complete = false) { return System().Kill(target, complete); }
    static bool IsTweening(const void* target) { return System().IsTweening(target); }
};

}  // namespace Snow
