#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Snow
{

class Lifetime;
class TweenSystem;

/// How a tween with more than one loop runs its later loops.
enum class LoopType
{
    /// Every loop runs from the start value to the end value again.
    Restart,
    /// Loops alternate direction: start to end, then end back to start, and so on.
    Yoyo,
};

/// How a local-rotation tween turns toward its angles.
enum class RotateMode
{
    /// The shortest way from the current rotation to the rotation of the given Euler angles.
    Fast,
    /// Interpolates Euler angles from the current ones to the given ones, so 360 and more make full turns.
    FastBeyond360,
    /// Turns by the given Euler angles about the object's own axes, relative to where it stands.
    LocalAxisAdd,
};

/// A handle to a running tween, returned by the tween factories (`Tweens`, `TweenSystem`). Its setters
/// chain: `Tweens::Scale(t, 1.2f, 0.1f).SetEase(Ease::InOutCubic).SetLoops(2, LoopType::Yoyo)`.
/// Settings take effect when given before the tween's first update, i.e. in the frame that made it.
/// A handle is safe to keep after its tween ended (or its system went away): every call then does nothing.
class Tween
{
public:
    Tween() = default;

    /// Whether the tween still runs (waiting out its delay counts as running).
    bool IsActive() const;

    /// Easing curve of each loop; the default is `DefaultEase` (OutQuad).
    Tween& SetEase(Ease ease);
    /// Number of loops, -1 for endless; 0 and 1 both mean one run. [Limits: value >= -1]
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds of scaled time before the tween starts; the start value is read when the delay is over.
    Tween& SetDelay(float seconds);
    /// The end value is an offset from the start value rather than an absolute value.
    Tween& SetRelative(bool relative = true);
    /// Rounds written values to whole numbers (off by default).
    Tween& SetSnapping(bool snapping);
    /// Called once when the tween finishes all its loops or is completed by a kill.
    /// It is not called when the tween is killed without completing or its target is destroyed.
    Tween& OnComplete(std::function<void()> callback);
    /// Called after every update that wrote a value.
    Tween& OnUpdate(std::function<void()> callback);
    /// The key that `Kill(target)` finds the tween by; transform tweens are keyed by their transform.
    Tween& SetTarget(const void* target);
    /// Ties the tween to a scene object's or component's life: it dies silently once that one is destroyed.
    /// Transform tweens are tied to their object already.
    Tween& SetLink(const Lifetime& life);

    /// Ends the tween; with `complete` it first jumps to its final value and calls its completion callback.
    /// The final value is the end value, or the start value after an even number of yoyo loops; an endless
    /// tween completes at its end value, and a punch or shake at its start.
    void Kill(bool complete = false);
    /// Same as `Kill(true)`.
    void Complete() { Kill(true); }

    /// Length of one loop. [Units: seconds]
    float Duration() const;
    /// Scaled seconds since the tween started, delay excluded, over all loops so far.
    float Elapsed() const;

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::weak_ptr<const char> systemLife, std::uint32_t index,
          std::uint32_t generation)
        : m_system(system), m_systemLife(std::move(systemLife)), m_index(index), m_generation(generation)
    {
    }
    TweenSystem* System() const;

    TweenSystem* m_system = nullptr;
    std::weak_ptr<const char> m_systemLife;
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

}  // namespace Snow
