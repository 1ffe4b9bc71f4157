#pragma once

#include "engine/core/Math.h"

#include <array>
#include <string_view>

namespace Snow
{

enum class KeyCode
{
    None,
    Space,
    Escape,
    Return,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    D,
    W,
    S,
    F1,
    F2,
    // Codes are stored in replays: new keys go at the end.
    R,
    Count,
};

/// Sees every raw input write and every frame's latch, in the order they happen: what a replay records.
class InputObserver
{
public:
    virtual ~InputObserver() = default;
    virtual void OnRawPointer(const Vector2& position) = 0;
    virtual void OnRawButton(int button, bool pressed) = 0;
    virtual void OnRawKey(KeyCode key, bool pressed) = 0;
    /// The frame latches what was written since the last one. [Units: seconds of unscaled frame time]
    virtual void OnLatch(float dt) = 0;
};

/// Input as the game reads it: the primary pointer (mouse or touch), keys and named axes.
/// Platforms and the autoplay bot write the raw state; `BeginFrame` latches it once per frame, so
/// "down" and "up" are true for exactly one frame. Pointer positions are pixels with the origin at the
/// bottom-left corner of the screen.
class Input
{
public:
    static constexpr int kButtons = 3;

    /// Pressed in this frame. [Limits: 0 <= button < 3; 0 is the primary button and touch]
    static bool GetMouseButtonDown(int button);
    /// Held in this frame.
    static bool GetMouseButton(int button);
    /// Released in this frame.
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition() { return s_pointer; }

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    /// Smoothed axis in -1..1; "Horizontal" is driven by the arrow keys and A/D. Unknown names give 0.
    static float GetAxis(std::string_view name);
    /// Unsmoothed axis: -1, 0 or 1.
    static float GetAxisRaw(std::string_view name);

    /// Platform or bot: raw state, applied at the next `BeginFrame`.
    static void SetRawButton(int button, bool pressed);
    static void SetRawPointer(const Vector2& position);
    static void SetRawKey(KeyCode key, bool pressed);
    /// One observer at most (null: none); it must outlive its registration.
    static void SetObserver(InputObserver* observer) { s_observer = observer; }
    /// While blocked, raw writes are dropped unless made inside a `Feed`: a replay alone drives the game,
    /// whatever the mouse does meanwhile.
    static void SetLiveInputBlocked(bool blocked) { s_liveBlocked = blocked; }
    /// Lets raw writes through while live input is blocked, for as long as it lives.
    class Feed
    {
    public:
        Feed() { ++s_feeding; }
        ~Feed() { --s_feeding; }
        Feed(const Feed&) = delete;
        Feed& operator=(const Feed&) = delete;
    };
    /// Engine only: latch the raw state for this frame. [Units: seconds of unscaled frame time]
    static void BeginFrame(float dt);
    /// Engine only: release everything (new engine, lost focus).
    static void Reset();

private:
    static inline std::array<bool, kButtons> s_rawButtons{};
    static inline std::array<bool, kButtons> s_buttons{};
    static inline std::array<bool, kButtons> s_prevButtons{};
    static inline Vector2 s_rawPointer{0.0f};
    static inline Vector2 s_pointer{0.0f};
    static inline std::array<bool, static_cast<size_t>(KeyCode::Count)> s_rawKeys{};
    static inline std::array<bool, static_cast<size_t>(KeyCode::Count)> s_keys{};
    static inline std::array<bool, static_cast<size_t>(KeyCode::Count)> s_prevKeys{};
    static inline float s_horizontal = 0.0f;
    static inline InputObserver* s_observer = nullptr;
    static inline bool s_liveBlocked = false;
    static inline int s_feeding = 0;
    static bool Accepts() { return !s_liveBlocked || s_feeding > 0; }
};

enum class ScreenOrientation
{
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
};

/// Pixel rectangle, origin bottom-left.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Rect&) const = default;
    bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

/// The screen the game draws to: size in pixels, safe area and orientation. Written by the platform.
class Screen
{
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    /// The part of the screen free of notches and rounded corners; the whole screen by default.
    static Rect SafeArea() { return s_hasSafeArea ? s_safeArea : Rect{0, 0, float(s_width), float(s_height)}; }
    static ScreenOrientation Orientation() { return s_orientation; }

    /// Platform or tests.
    static void SetSize(int width, int height)
    {
        s_width = width;
        s_height = height;
    }
    static void SetSafeArea(const Rect& r)
    {
        s_safeArea = r;
        s_hasSafeArea = true;
    }
    static void ClearSafeArea() { s_hasSafeArea = false; }
    static void SetOrientation(ScreenOrientation o) { s_orientation = o; }

private:
    static inline int s_width = 1080;
    static inline int s_height = 1920;
    static inline Rect s_safeArea{};
    static inline bool s_hasSafeArea = false;
    static inline ScreenOrientation s_orientation = ScreenOrientation::Portrait;
};

}  // namespace Snow
