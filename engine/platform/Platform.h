#pragma once

#include <string>

namespace Snow
{

/// What the engine needs from the machine: events into `Input` and `Screen`, a clock, presenting a frame.
class Platform
{
public:
    virtual ~Platform() = default;

    virtual bool IsHeadless() const = 0;
    /// Reads pending events into Input and Screen.
    virtual void PollEvents() = 0;
    /// The user asked to close the window.
    virtual bool QuitRequested() const = 0;
    /// False while the window is in the background; the game pauses.
    virtual bool HasFocus() const { return true; }
    /// Shows the frame just drawn.
    virtual void Present() {}
    /// Monotonic seconds.
    virtual double NowSeconds() const = 0;
};

/// No window and no GPU: a virtual screen (1080 x 1920 by default) and input written by scripts or the bot.
/// A virtual window wider than 9 : 16 gives the screen of its portrait frame, as the window platform does.
class HeadlessPlatform final : public Platform
{
public:
    HeadlessPlatform(int width = 1080, int height = 1920);

    bool IsHeadless() const override { return true; }
    void PollEvents() override {}
    bool QuitRequested() const override { return m_quit; }
    void RequestQuit() { m_quit = true; }
    double NowSeconds() const override;

private:
    bool m_quit = false;
};

}  // namespace Snow
