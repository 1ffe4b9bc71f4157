#pragma once

namespace Snow
{

/// The device's one-shot vibration. On desktops this is a rumble of the first haptic device SDL finds
/// (a game controller, say); without one the request is written to the log at debug level.
/// Main thread only.
class Haptics
{
public:
    /// Plays the standard short vibration; true when a haptic device rumbled. Never fails loudly: a
    /// missing haptic subsystem or device only leaves a debug line.
    static bool VibrateOnce();
    /// Whether a rumble-capable device is open (opens the subsystem on first use).
    static bool HasDevice();
    /// One-shot requests made since start, played or not (for tests and tools).
    static int RequestCount();
    /// Closes the device and the haptic subsystem; the next request opens them again.
    static void Shutdown();

    /// Strength and length of the one-shot rumble. [Limits: 0..1; milliseconds]
    static constexpr float RumbleStrength = 0.75f;
    static constexpr unsigned RumbleMilliseconds = 200;
};

}  // namespace Snow
