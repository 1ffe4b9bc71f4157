#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/System.h"
#include "engine/tween/Tween.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Snow
{

class Transform;

/// Runs every tween of its scene on scaled frame time (the frame calls `Update` after the frame ticks).
/// Tween records are pooled: once the pool has grown to the busiest moment, making a tween allocates
/// nothing (callbacks that capture more than two pointers may still allocate inside std::function).
/// Tweens created by a tween's callback during an update get their first update in the next frame.
/// Reach it with `Scene::Current().GetSystem<TweenSystem>()`, or use the `Tweens` shorthands.
class TweenSystem : public System
{
public:
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;

    /// World position to `end` over `duration` seconds.
    Tween Move(Transform& t, const Vector3& end, float duration);
    /// Local position to `end`.
    Tween LocalMove(Transform& t, const Vector3& end, float duration);
    /// Only the local x (or y, z) to `end`; the other two axes stay free for other tweens and code.
    Tween LocalMoveX(Transform& t, float end, float duration) { return LocalMoveAxis(t, 0, end, duration); }
    Tween LocalMoveY(Transform& t, float end, float duration) { return LocalMoveAxis(t, 1, end, duration); }
    Tween LocalMoveZ(Transform& t, float end, float duration) { return LocalMoveAxis(t, 2, end, duration); }
    /// Local rotation toward Euler angles `endDegrees`, turning as `mode` says.
    Tween LocalRotate(Transform& t, const Vector3& endDegrees, float duration,
                      RotateMode mode = RotateMode::Fast);
    /// Local scale to `end`.
    Tween Scale(Transform& t, const Vector3& end, float duration);
    /// Local scale to the uniform `end`.
    Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vector3(end), duration); }

    /// Punches the local position by `punch` and springs back; it ends exactly where it started.
    /// `vibrato` is the number of swings, `elasticity` (0..1) how far it swings past the start.
    Tween PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    /// Punches the local scale by `punch` (added to the start scale) and springs back.
    Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    /// Punches the local rotation by Euler angles `punch` (degrees) and springs back.
    Tween PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    /// Shakes the local position within `strength` per axis: `vibrato` shakes over `duration`, each new
    /// direction within `randomness` degrees of the reverse of the last; with `fadeOut` the strength falls
    /// to zero. It always ends with no offset. Random draws come from the shared `Random` source.
    Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    /// Shakes the local scale (offsets added to the start scale); ends at the start scale.
    Tween ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);
    /// Shakes the local rotation by Euler offsets in degrees; ends at the start rotation.
    Tween ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);

    /// A float from `get()` to `end`, written through `set(value)`. Key it with `SetTarget` and tie it to
    /// its owner with `SetLink` so that a kill finds it and a destroyed owner ends it.
    template <typename Get, typename Set>
    Tween ToFloat(Get get, Set set, float end, float duration)
    {
        return MakeGeneric(
            ValueKind::Float, [get]() mutable { return Vector4(static_cast<float>(get()), 0, 0, 0); },
            [set](const Vector4& v) mutable { set(v.x); }, Vector4(end, 0, 0, 0), duration);
    }
    /// An integer from `get()` to `end`, each written value rounded to the nearest whole number.
    template <typename Get, typename Set>
    Tween ToInt(Get get, Set set, int end, float duration)
    {
        return MakeGeneric(
            ValueKind::Int, [get]() mutable { return Vector4(static_cast<float>(get()), 0, 0, 0); },
            [set](const Vector4& v) mutable { set(static_cast<int>(std::lround(v.x))); },
            Vector4(static_cast<float>(end), 0, 0, 0), duration);
    }
    /// A 3-vector from `get()` to `end`.
    template <typename Get, typename Set>
    Tween ToVector3(Get get, Set set, const Vector3& end, float duration)
    {
        return MakeGeneric(
            ValueKind::Vector3, [get]() mutable { return Vector4(Vector3(get()), 0); },
            [set](const Vector4& v) mutable { set(Vector3(v)); }, Vector4(end, 0), duration);
    }
    /// A colour from `get()` to `end`, all four channels.
    template <typename Get, typename Set>
    Tween ToColor(Get get, Set set, const Color& end, float duration)
    {
        return MakeGeneric(
            ValueKind::Color,
            [get]() mutable
            {
                const Color c = get();
                return Vector4(c.r, c.g, c.b, c.a);
            },
            [set](const Vector4& v) mutable {
                set(Color{v.x, v.y, v.z, v.w});
            },
            Vector4(end.r, end.g, end.b, end.a), duration);
    }

    /// Ends every tween keyed by `target` (a transform, or what `SetTarget` gave); with `complete` each
    /// first jumps to its final value and calls its completion callback. Answers how many ended.
    int Kill(const void* target, bool complete = false);
    /// Ends every tween.
    int KillAll(bool complete = false);
    /// Whether some running tween is keyed by `target`.
    bool IsTweening(const void* target) const;
    /// Running tweens.
    int ActiveCount() const { return m_aliveCount; }

    /// Advances every tween by `dt` scaled seconds; the frame calls it after the frame ticks.
    void Update(float dt) override;

private:
    friend class Tween;

    enum class ValueKind : std::uint8_t
    {
        Position,
        LocalPosition,
        LocalAxis,
        LocalRotation,
        Scale,
        Punch,
        Shake,
        Float,
        Int,
        Vector3,
        Color,
    };
    // What a punch or shake moves.
    enum class Channel : std::uint8_t
    {
        LocalPosition,
        LocalScale,
        LocalRotation,
    };

    struct Record
    {
        std::uint32_t generation = 1;
        bool alive = false;
        bool started = false;
        bool linked = false;
        bool relative = false;
        bool snapping = false;
        bool fadeOut = true;
        ValueKind kind = ValueKind::Float;
        Channel channel = Channel::LocalPosition;
        RotateMode rotateMode = RotateMode::Fast;
        LoopType loopType = LoopType::Restart;
        Ease ease = DefaultEase;
        int axis = 0;
        int loops = 1;
        int vibrato = 10;
        float amount = 1.0f;  // punch elasticity or shake randomness
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        Transform* transform = nullptr;
        const void* target = nullptr;
        std::weak_ptr<char> link;
        Vector4 from{0.0f};
        Vector4 to{0.0f};
        Quaternion fromRotation{1, 0, 0, 0};
        Quaternion toRotation{1, 0, 0, 0};
        int loopIndex = 0;
        int shakeSegment = -1;
        Vector3 shakeFrom{0.0f};
        Vector3 shakeTo{0.0f};
        std::function<Vector4()> get;
        std::function<void(const Vector4&)> set;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
    };

    Tween LocalMoveAxis(Transform& t, int axis, float end, float duration);
    Tween MakeTransform(ValueKind kind, Transform& t, const Vector4& end, float duration);
    Tween MakeVibration(ValueKind kind, Channel channel, Transform& t, const Vector3& amount, float duration,
                        int vibrato, float shape, bool fadeOut);
    Tween MakeGeneric(ValueKind kind, std::function<Vector4()> get, std::function<void(const Vector4&)> set,
                      const Vector4& end, float duration);
    std::uint32_t Acquire();
    void Release(std::uint32_t index);
    Record* Resolve(std::uint32_t index, std::uint32_t generation);
    Tween HandleOf(std::uint32_t index);
    bool TargetAlive(const Record& r) const;
    void Step(std::uint32_t index, float dt);
    void StartUp(Record& r);
    void Apply(Record& r, float t, bool backward);
    void ApplyProgress(Record& r, float p);
    void ApplyFinal(Record& r);
    Vector3 VibrationOffset(Record& r, float t);
    void WriteVibration(Record& r, const Vector3& offset);
    void Finish(std::uint32_t index, bool complete, bool writeFinal = true);
    static void Invoke(std::function<void()>& callback);

    // A deque keeps records in place while callbacks make new tweens during an update.
    std::deque<Record> m_records;
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_active;
    std::vector<std::uint32_t> m_pending;
    int m_aliveCount = 0;
    bool m_updating = false;
    std::shared_ptr<char> m_life;
};

}  // namespace Snow
