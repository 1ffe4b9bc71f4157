#pragma once

namespace Snow
{

/// What the game may ask of the program around it. The engine reads it each frame.
class Application
{
public:
    /// Ends the program after this frame, as the window's close button does: the program saves and closes.
    static void Quit() { s_quit = true; }
    static bool QuitAsked() { return s_quit; }
    /// Engine only: a new engine starts with no quit asked.
    static void Reset() { s_quit = false; }

private:
    static inline bool s_quit = false;
};

}  // namespace Snow
