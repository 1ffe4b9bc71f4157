#include "engine/device/Haptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace Snow
{

namespace
{
struct HapticState
{
    bool tried = false;
    bool subsystemUp = false;
    SDL_Haptic* device = nullptr;
    int requests = 0;
};

HapticState& State()
{
    static HapticState state;
    return state;
}

// Opened on first use only: most runs never vibrate, and a machine without haptics must not notice.
void Open()
{
    HapticState& s = State();
    if (s.tried)
        return;
    s.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
    {
        Log::Debug("[Haptics] - No haptic subsystem: {0}", SDL_GetError());
        return;
    }
    s.subsystemUp = true;
    for (int i = 0; i < SDL_NumHaptics() && !s.device; ++i)
    {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h)
            continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            s.device = h;
        else
            SDL_HapticClose(h);
    }
}
}  // namespace

bool Haptics::VibrateOnce()
{
    HapticState& s = State();
    ++s.requests;
    Open();
    if (s.device && SDL_HapticRumblePlay(s.device, RumbleStrength, RumbleMilliseconds) == 0)
        return true;
    Log::Debug("[Haptics] - Vibrate: no haptic device, the one-shot vibration is only logged.");
    return false;
}

bool Haptics::HasDevice()
{
    Open();
    return State().device != nullptr;
}

int Haptics::RequestCount()
{
    return State().requests;
}

void Haptics::Shutdown()
{
    HapticState& s = State();
    if (s.device)
        SDL_HapticClose(s.device);
    if (s.subsystemUp)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    s.device = nullptr;
    s.subsystemUp = false;
    s.tried = false;
}

}  // namespace Snow
