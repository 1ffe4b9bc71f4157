#pragma once

namespace Snow
{

/// Easing curves of tweens: each maps the normalised time 0..1 of one loop to progress (0 at the start,
/// 1 at the end; OutBack overshoots past 1 on the way).
enum class Ease
{
    Linear,
    InCirc,
    OutCubic,
    InOutCubic,
    OutQuint,
    OutBack,
    OutQuad,
};

/// The ease a tween gets when none is set.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// Progress of `ease` at normalised time `t`. [Limits: t is clamped to 0..1]
float EaseValue(Ease ease, float t);

}  // namespace Snow
