#pragma once

#include "engine/core/SessionState.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"

#include <cstdint>
#include <initializer_list>

/// The keys and game-controller buttons that answer the game's screens, for players without a pointer.
/// One answer a frame: the key that closes the pause menu does not also start the run behind it.
class MenuKeys
{
public:
    /// Return, Space or the pad's A: what a tap on the screen's button does.
    static bool Submit() { return Take({Snow::KeyCode::Return, Snow::KeyCode::Space, Snow::KeyCode::PadA}); }
    /// Escape, P or the pad's Start: pause, or resume.
    static bool Pause() { return Take({Snow::KeyCode::Escape, Snow::KeyCode::P, Snow::KeyCode::PadStart}); }
    /// The pad's B: back out of a menu.
    static bool Back() { return Take({Snow::KeyCode::PadB}); }
    /// The arrow keys, W/S or the pad's cross, up and down a menu.
    static bool Up() { return Take({Snow::KeyCode::UpArrow, Snow::KeyCode::W}); }
    static bool Down() { return Take({Snow::KeyCode::DownArrow, Snow::KeyCode::S}); }

private:
    static bool Take(std::initializer_list<Snow::KeyCode> keys)
    {
        // Letters typed into a text field are text, not menu keys.
        if (Snow::Input::TextInputWanted())
            return false;
        [[maybe_unused]] static const bool kept = (Snow::SessionState::Keep(s_answered), true);
        const std::int64_t frame = Snow::Time::FrameCount();
        // A new game in the same process counts its frames from zero again; the last game's answer must
        // not swallow a key pressed on the frame of the same number.
        if (frame < s_answered)
            s_answered = -1;
        if (frame == s_answered)
            return false;
        for (Snow::KeyCode k : keys)
            if (Snow::Input::GetKeyDown(k))
            {
                s_answered = frame;
                return true;
            }
        return false;
    }
    static inline std::int64_t s_answered = -1;
};
