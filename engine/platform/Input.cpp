#include "engine/platform/Input.h"

#include "engine/core/SessionState.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{
bool ValidButton(int b) { return b >= 0 && b < Input::kButtons; }
size_t K(KeyCode k) { return static_cast<size_t>(k); }
// Axis smoothing as desktop engines do it: move toward the raw value at 3 units a second, snap on reversal.
constexpr float kAxisSensitivity = 3.0f;
// A stick at rest rarely reads exactly 0: this much of its travel counts as centred. [Limits: 0..1]
constexpr float kStickDeadZone = 0.2f;

// Each session has input of its own: a parked one resumes with the very input it stopped on, whatever the
// device did meanwhile.
[[maybe_unused]] const bool kKeptPerSession = (Input::KeepPerSession(), true);
}  // namespace

bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && s_down[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && s_buttons[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && s_up[b]; }

bool Input::GetKey(KeyCode k) { return s_keys[K(k)]; }
bool Input::GetKeyDown(KeyCode k) { return s_keys[K(k)] && !s_prevKeys[K(k)]; }
bool Input::GetKeyUp(KeyCode k) { return !s_keys[K(k)] && s_prevKeys[K(k)]; }

float Input::GetAxisRaw(std::string_view name)
{
    if (name != "Horizontal")
        return 0.0f;
    float v = 0.0f;
    if (s_keys[K(KeyCode::LeftArrow)] || s_keys[K(KeyCode::A)])
        v -= 1.0f;
    if (s_keys[K(KeyCode::RightArrow)] || s_keys[K(KeyCode::D)])
        v += 1.0f;
    return v;
}

float Input::GetAxis(std::string_view name)
{
    return name == "Horizontal" ? std::clamp(s_horizontal + s_stick, -1.0f, 1.0f) : 0.0f;
}

void Input::SetRawButton(int b, bool pressed)
{
    if (!ValidButton(b))
        return;
    if (!Accepts())
    {
        s_blockedPresses += pressed && !s_blockedButtons[static_cast<size_t>(b)] ? 1 : 0;
        s_blockedButtons[static_cast<size_t>(b)] = pressed;
        return;
    }
    if (s_rawButtons[b] == pressed)
        return;
    s_rawButtons[b] = pressed;
    if (s_rawChangeCount < kMaxButtonChanges)
        s_rawChanges[static_cast<size_t>(s_rawChangeCount++)] = {b, pressed, s_rawPointer};
    if (s_observer)
        s_observer->OnRawButton(b, pressed);
}

void Input::SetRawPointer(const Vector2& p)
{
    if (!Accepts())
        return;
    s_rawPointer = p;
    if (s_observer)
        s_observer->OnRawPointer(p);
}

void Input::SetRawKey(KeyCode k, bool pressed)
{
    if (k == KeyCode::None || k == KeyCode::Count)
        return;
    if (!Accepts())
    {
        // A held key's repeats are one press.
        s_blockedPresses += pressed && !s_blockedKeys[K(k)] ? 1 : 0;
        s_blockedKeys[K(k)] = pressed;
        return;
    }
    s_rawKeys[K(k)] = pressed;
    if (pressed)
        s_tappedKeys[K(k)] = true;
    if (s_observer)
        s_observer->OnRawKey(k, pressed);
}

void Input::SetLiveInputBlocked(bool blocked)
{
    s_liveBlocked = blocked;
    s_blockedButtons = {};
    s_blockedKeys = {};
}

bool Input::BlockedHeld()
{
    const auto held = [](bool b) { return b; };
    return std::any_of(s_blockedButtons.begin(), s_blockedButtons.end(), held) ||
           std::any_of(s_blockedKeys.begin(), s_blockedKeys.end(), held);
}

void Input::SetRawStick(float x)
{
    if (!Accepts())
        return;
    s_rawStick = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
    if (s_observer)
        s_observer->OnRawStick(s_rawStick);
}

void Input::SetRawFocus(bool focused)
{
    if (!Accepts())
        return;
    s_rawFocus = focused;
    if (s_observer)
        s_observer->OnRawFocus(focused);
}

void Input::AddRawText(std::string_view typed)
{
    if (!Accepts())
        return;
    s_rawText.append(typed);
    if (s_observer)
        s_observer->OnRawText(typed);
}

void Input::BeginFrame(float dt)
{
    if (s_observer)
        s_observer->OnLatch(dt);
    s_buttons = s_rawButtons;
    s_down = {};
    s_up = {};
    s_changes = s_rawChanges;
    s_changeCount = s_rawChangeCount;
    s_rawChangeCount = 0;
    for (int i = 0; i < s_changeCount; ++i)
    {
        const ButtonChange& c = s_changes[static_cast<size_t>(i)];
        (c.pressed ? s_down : s_up)[static_cast<size_t>(c.button)] = true;
    }
    s_pointer = s_rawPointer;
    s_focus = s_rawFocus;
    const float travel = std::fabs(s_rawStick);
    s_stick = travel <= kStickDeadZone ? 0.0f
                                       : std::copysign((travel - kStickDeadZone) / (1.0f - kStickDeadZone), s_rawStick);
    // Text nobody asked for (typing while no field has focus) is not kept for later.
    s_text.clear();
    if (s_textInputWanted)
        s_text.swap(s_rawText);
    s_rawText.clear();
    s_prevKeys = s_keys;
    // A key pressed and let go again between two frames still counts as held for one frame, so a quick
    // tap (a developer key at a low frame rate) is not lost.
    for (size_t i = 0; i < s_keys.size(); ++i) s_keys[i] = s_rawKeys[i] || s_tappedKeys[i];
    s_tappedKeys = {};

    const float target = GetAxisRaw("Horizontal");
    if (target != 0.0f && s_horizontal * target < 0.0f)
        s_horizontal = 0.0f;
    const float step = kAxisSensitivity * dt;
    if (std::fabs(target - s_horizontal) <= step)
        s_horizontal = target;
    else
        s_horizontal += target > s_horizontal ? step : -step;
}

void Input::Reset()
{
    s_rawButtons = {};
    s_buttons = {};
    s_down = {};
    s_up = {};
    s_rawChangeCount = 0;
    s_changeCount = 0;
    s_rawText.clear();
    s_text.clear();
    s_rawKeys = {};
    s_tappedKeys = {};
    s_keys = {};
    s_prevKeys = {};
    s_horizontal = 0.0f;
    s_rawStick = 0.0f;
    s_stick = 0.0f;
}

void Input::KeepPerSession()
{
    SessionState::Keep(s_rawButtons);
    SessionState::Keep(s_buttons);
    SessionState::Keep(s_down);
    SessionState::Keep(s_up);
    SessionState::Keep(s_rawChanges);
    SessionState::Keep(s_changes);
    SessionState::Keep(s_rawChangeCount);
    SessionState::Keep(s_changeCount);
    SessionState::Keep(s_rawText);
    SessionState::Keep(s_text);
    SessionState::Keep(s_textInputWanted);
    SessionState::Keep(s_rawPointer);
    SessionState::Keep(s_pointer);
    SessionState::Keep(s_rawKeys);
    SessionState::Keep(s_tappedKeys);
    SessionState::Keep(s_keys);
    SessionState::Keep(s_prevKeys);
    SessionState::Keep(s_horizontal);
    SessionState::Keep(s_rawStick);
    SessionState::Keep(s_stick);
    SessionState::Keep(s_rawFocus);
    SessionState::Keep(s_focus);
    SessionState::Keep(s_observer);
    SessionState::Keep(s_liveBlocked);
    SessionState::Keep(s_feeding);
    SessionState::Keep(s_blockedPresses);
    SessionState::Keep(s_blockedButtons);
    SessionState::Keep(s_blockedKeys);
}

}  // namespace Snow
