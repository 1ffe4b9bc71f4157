#pragma once

#include "engine/platform/FrameLimiter.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Snow
{

/// The desktop platform on SDL2: a resizable, high-DPI aware window with an OpenGL 3.3 core context and
/// vsync. The screen is the window's portrait frame (`PortraitFrame`): the whole drawable area of a window
/// as tall as 9 : 16 or taller, a centred full-height 9 : 16 frame with bars beside it in a wider one; it
/// follows every resize. The mouse and the first touch drive pointer button 0 (right and middle mouse
/// buttons are 1 and 2); positions are the frame's pixels from its bottom-left corner, and a press on a
/// bar is ignored. The arrow keys, A/D, M, P, R, Space, F1, F2, Backspace, Escape and Return reach `Input`;
/// F1 also shows and hides the developer overlay; Ctrl+Q asks to quit, as the window's close button does.
/// The first game controller plugged in gives its left stick across (`Input::Stick`), its A, B and Start
/// buttons and its cross (as the arrow keys). While `Input::TextInputWanted()` holds, SDL's text input
/// is on and typed text reaches `Input::InputString()`. Losing focus releases every button and key and
/// reports no focus, which pauses the game. After each frame a `FrameLimiter` sleeps to the frame cap.
class SdlPlatform final : public Platform
{
public:
    struct Options
    {
        /// Window size in screen coordinates. [Limits: 64..8192]
        int width = 540;
        int height = 960;
        std::string title = "snowcrowd";
        bool vsync = true;
        /// No visible window (drawn-frame tests still render into it).
        bool hidden = false;
        /// Most frames a second; a sleep after each frame holds the game to it. A working vsync on a faster
        /// display keeps its own rate unless `fpsGiven`. [Limits: 10..1000, 0 for no cap; default 60]
        int maxFps = FrameLimiter::kDefaultFps;
        /// The rate was asked for (`--fps`): it holds whatever the display does.
        bool fpsGiven = false;
        /// The window's icon: `size` x `size` pixels, 8-bit RGBA rows from the top; none when empty.
        struct Icon
        {
            int size = 0;
            std::vector<std::uint8_t> rgba;
        };
        Icon icon;
    };

    /// Opens the window and its context and switches new render systems to OpenGL; null, with an error
    /// line, when SDL or the context cannot start.
    static std::unique_ptr<SdlPlatform> Create(const Options& options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool IsHeadless() const override { return false; }
    void PollEvents() override;
    bool QuitRequested() const override { return m_quit; }
    bool HasFocus() const override { return m_focus; }
    void Present() override;
    double NowSeconds() const override;

    void RequestQuit() { m_quit = true; }
    /// Frames a second the window is held to.
    int FrameRateCap() const { return m_limiter.Fps(); }
    /// Drawable size in pixels (the window size times the display's pixel ratio).
    int DrawableWidth() const { return m_drawableWidth; }
    int DrawableHeight() const { return m_drawableHeight; }

private:
    SdlPlatform() = default;
    void RefreshSize();
    void SyncTextInput();
    void SetIcon(const Options::Icon& icon);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    Rect m_frame;
    bool m_quit = false;
    bool m_focus = true;
    FrameLimiter m_limiter;
};

}  // namespace Snow
