#pragma once

#include <functional>

/// The finish screen's "watch replay": the program keeps the recording and shows the replay; the game only
/// offers the button and passes the tap on. Nothing is offered until the program says whom to ask.
class ReplayOffer
{
public:
    /// Who shows the replay of the level just played; empty: no replay is offered.
    static void Set(std::function<void()> watch) { Watcher() = std::move(watch); }
    static bool Offered() { return static_cast<bool>(Watcher()); }
    /// Asks for the replay. The program shows it once the frame ends, never in the middle of one.
    static void Watch()
    {
        if (Watcher())
            Watcher()();
    }

    /// Whether a replay is on screen now (the game shows that it is not live play).
    static void SetShowing(bool showing) { Showing() = showing; }
    static bool IsShowing() { return Showing(); }

private:
    static std::function<void()>& Watcher()
    {
        static std::function<void()> watch;
        return watch;
    }
    static bool& Showing()
    {
        static bool showing = false;
        return showing;
    }
};
