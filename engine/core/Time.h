#pragma once

#include <cstdint>

namespace Snow
{

/// The frame clock. The engine writes it once per frame; everything else reads it.
class Time
{
public:
    /// Fixed physics step in seconds (0.02 s, 50 ticks a second).
    static constexpr float FixedDeltaTime = 0.02f;

    /// Scaled duration of the current frame in seconds (inside a physics tick: the scaled fixed step).
    static float DeltaTime() { return s_deltaTime; }
    /// Unscaled duration of the current frame in seconds.
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    /// Scaled seconds since the engine started.
    static double TimeSinceStart() { return s_time; }
    /// Frames completed since the engine started.
    static std::int64_t FrameCount() { return s_frameCount; }
    /// Multiplier of frame time; 0 pauses the game. [Limits: value >= 0]
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }

    /// Engine only: start of a frame with the unscaled frame duration in seconds.
    static void BeginFrame(float unscaledDt);
    /// Engine only: inside physics ticks DeltaTime answers the scaled fixed step.
    static void SetDeltaTimeOverride(float dt) { s_deltaTime = dt; }
    static void EndFrame() { ++s_frameCount; }
    /// Makes the clock part of the running session (see `SessionState`); at start-up.
    static void KeepPerSession();
    /// Engine only: back to time zero (a new engine instance).
    static void Reset();

private:
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline float s_frameDelta = 0.0f;
    static inline double s_time = 0.0;
    static inline std::int64_t s_frameCount = 0;
    static inline float s_timeScale = 1.0f;


public:
    /// Scaled duration of the whole frame, also while a physics tick overrides DeltaTime.
    static float FrameDeltaTime() { return s_frameDelta; }
};

}  // namespace Snow
