#pragma once

#include "engine/core/Math.h"

#include <array>
#include <span>
#include <string>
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
    Backspace,
    M,
    // Codes are stored in replays: new keys go at the end.
    R,
    P,
    /// A game controller's face buttons: A (bottom), B (right) and Start.
    PadA,
    PadB,
    PadStart,
    Count,
};

/// A press or a release of a pointer button, where the pointer was at that moment.
struct ButtonChange
{
    int button = 0;
    bool pressed = false;
    /// [Units: pixels, origin bottom-left]
    Vector2 position{0.0f};
};

/// Sees every raw input write and every frame's latch, in the order they happen: what a replay records.
class InputObserver
{
public:
    virtual ~InputObserver() = default;
    virtual void OnRawPointer(const Vector2& position) = 0;
    virtual void OnRawButton(int button, bool pressed) = 0;
    virtual void OnRawKey(KeyCode key, bool pressed) = 0;
    virtual void OnRawText(std::string_view typed) = 0;
    virtual void OnRawStick(float x) = 0;
    virtual void OnRawFocus(bool focused) = 0;
    /// The frame latches what was written since the last one. [Units: seconds of unscaled frame time]
    virtual void OnLatch(float dt) = 0;
};

/// Input as the game reads it: the primary pointer (mouse or touch), keys, named axes and typed text.
/// Platforms and the autoplay bot write the raw state; `BeginFrame` latches it once per frame, so
/// "down" and "up" are true for exactly one frame. Button changes are queued in between, so a press and
/// a release that both fall between two frames still make one frame in which the button went down and
/// came up (`GetMouseButtonDown` and `GetMouseButtonUp` both true, in the order `ButtonChanges` lists).
/// Pointer positions are pixels with the origin at the bottom-left corner of the screen.
class Input
{
public:
    static constexpr int kButtons = 3;
    /// Button changes one frame keeps; more between two frames are dropped (the held state stays right).
    static constexpr int kMaxButtonChanges = 16;

    /// Pressed in this frame. [Limits: 0 <= button < 3; 0 is the primary button and touch]
    static bool GetMouseButtonDown(int button);
    /// Held at the end of this frame's input.
    static bool GetMouseButton(int button);
    /// Released in this frame.
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition() { return s_pointer; }
    /// This frame's presses and releases, oldest first.
    static std::span<const ButtonChange> ButtonChanges()
    {
        return {s_changes.data(), static_cast<size_t>(s_changeCount)};
    }

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    /// Axis in -1..1; "Horizontal" is the arrow keys and A/D, smoothed (a held key reaches 1 in a third
    /// of a second), plus a game controller's stick as it stands. Unknown names give 0.
    static float GetAxis(std::string_view name);
    /// The keys alone, unsmoothed: -1, 0 or 1.
    static float GetAxisRaw(std::string_view name);
    /// A game controller's stick across, past its dead zone and rescaled to -1..1 (0 without one).
    static float Stick() { return s_stick; }
    /// Whether the window had the player's attention this frame (a window in the background does not).
    static bool HasFocus() { return s_focus; }

    /// Text typed in this frame, UTF-8, in the order it was typed; Backspace is '\b' and Return '\n'.
    /// Empty unless a text field asked for typing (`SetTextInputWanted`).
    static std::string_view InputString() { return s_text; }
    /// Whether a text field has the keyboard: the platform then delivers typed text (and a phone shows
    /// its keyboard). Text fields set it as they gain and lose focus.
    static bool TextInputWanted() { return s_textInputWanted; }
    static void SetTextInputWanted(bool wanted) { s_textInputWanted = wanted; }

    /// Platform or bot: raw state, applied at the next `BeginFrame`. A button that changes is queued
    /// with the raw pointer position of that moment, so set the pointer first.
    static void SetRawButton(int button, bool pressed);
    static void SetRawPointer(const Vector2& position);
    static void SetRawKey(KeyCode key, bool pressed);
    /// Platform: a game controller's stick across, as read (-1 left .. 1 right, dead zone included).
    static void SetRawStick(float x);
    /// Platform: the window gained or lost focus.
    static void SetRawFocus(bool focused);
    /// Platform: typed text (UTF-8, '\b' and '\n' for Backspace and Return), shown at the next frame.
    static void AddRawText(std::string_view typed);
    /// One observer at most (null: none); it must outlive its registration.
    static void SetObserver(InputObserver* observer) { s_observer = observer; }
    /// While blocked, raw writes are dropped unless made inside a `Feed`: a replay alone drives the game,
    /// whatever the mouse does meanwhile.
    static void SetLiveInputBlocked(bool blocked);
    /// Live presses (pointer buttons and keys going down; a held key's repeats are one) dropped while
    /// blocked, counted up from the program's start: a replay on screen skips ahead when the player taps.
    static int BlockedPresses() { return s_blockedPresses; }
    /// Whether a live pointer button or key pressed while blocked is still held: a replay on screen runs
    /// fast while the player holds a press. False once live input is let through again.
    static bool BlockedHeld();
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
    /// Makes all of this input state part of the running session (see `SessionState`); at start-up.
    static void KeepPerSession();

private:
    static inline std::array<bool, kButtons> s_rawButtons{};
    static inline std::array<bool, kButtons> s_buttons{};
    static inline std::array<bool, kButtons> s_down{};
    static inline std::array<bool, kButtons> s_up{};
    static inline std::array<ButtonChange, kMaxButtonChanges> s_rawChanges{};
    static inline std::array<ButtonChange, kMaxButtonChanges> s_changes{};
    static inline int s_rawChangeCount = 0;
    static inline int s_changeCount = 0;
    static inline std::string s_rawText;
    static inline std::string s_text;
    static inline bool s_textInputWanted = false;
    static inline Vector2 s_rawPointer{0.0f};
    static inline Vector2 s_pointer{0.0f};
    static inline std::array<bool, static_cast<size_t>(KeyCode::Count)> s_rawKeys{};
    // Keys pressed since the last frame began, released or not.
    static inline std::array<bool, static_cast<size_t>(KeyCode::Count)> s_tappedKeys{};
    static inline std::array<bool, static_cast<size_t>(KeyCode::Count)> s_keys{};
    static inline std::array<bool, static_cast<size_t>(KeyCode::Count)> s_prevKeys{};
    static inline float s_horizontal = 0.0f;
    static inline float s_rawStick = 0.0f;
    static inline float s_stick = 0.0f;
    static inline bool s_rawFocus = true;
    static inline bool s_focus = true;
    static inline InputObserver* s_observer = nullptr;
    static inline bool s_liveBlocked = false;
    static inline int s_feeding = 0;
    static inline int s_blockedPresses = 0;
    static inline std::array<bool, kButtons> s_blockedButtons{};
    static inline std::array<bool, static_cast<size_t>(KeyCode::Count)> s_blockedKeys{};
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
/// A window platform may show the screen as a frame inside a larger window (`FrameInWindow`); the
/// screen's pixels are then the frame's, and the window around it is only painted.
class Screen
{
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    /// The window the screen is shown in: its size and where the screen sits in it, in pixels with the
    /// origin bottom-left. Without a frame the window is the screen.
    static int WindowWidth() { return s_windowWidth; }
    static int WindowHeight() { return s_windowHeight; }
    static Rect FrameInWindow() { return s_frame; }
    /// The part of the screen free of notches and rounded corners; the whole screen by default.
    static Rect SafeArea() { return s_hasSafeArea ? s_safeArea : Rect{0, 0, float(s_width), float(s_height)}; }
    static ScreenOrientation Orientation() { return s_orientation; }

    /// Platform or tests.
    static void SetSize(int width, int height)
    {
        s_width = width;
        s_height = height;
        s_windowWidth = width;
        s_windowHeight = height;
        s_frame = {0.0f, 0.0f, float(width), float(height)};
    }
    /// A window of `windowWidth` x `windowHeight` pixels showing the screen as `frame`: the screen takes
    /// the frame's size.
    static void SetFramed(int windowWidth, int windowHeight, const Rect& frame)
    {
        s_width = static_cast<int>(frame.width);
        s_height = static_cast<int>(frame.height);
        s_windowWidth = windowWidth;
        s_windowHeight = windowHeight;
        s_frame = frame;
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
    static inline int s_windowWidth = 1080;
    static inline int s_windowHeight = 1920;
    static inline Rect s_frame{0.0f, 0.0f, 1080.0f, 1920.0f};
    static inline Rect s_safeArea{};
    static inline bool s_hasSafeArea = false;
    static inline ScreenOrientation s_orientation = ScreenOrientation::Portrait;
};

}  // namespace Snow
