#pragma once

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "tests/drawn/Picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Avatar;
class MainGameMgr;

namespace Snow
{
class RectTransform;
class SceneObject;
class Transform;
}  // namespace Snow

namespace SnowTest
{

/// The game scene in a real window, 540 x 960 unless a test's fixture says otherwise (Xvfb and Mesa's
/// software driver in the test run), on the stored patterns, with the store in memory. Frames run on the wall clock as they do for a player, so the
/// helpers wait on game time rather than on frame counts.
class DrawnGameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new engine and window on a fresh game, as at the start of a test.
    void Restart();

    Snow::Scene& GetScene() { return m_engine->GetScene(); }
    MainGameMgr& Mgr();

    /// Runs frames until `done` holds or `seconds` of game time passed; answers `done()`.
    bool RunUntil(const std::function<bool()>& done, float seconds);
    /// Runs frames until `seconds` of game time passed.
    void RunSeconds(float seconds);
    /// Runs `frames` frames, whatever time does (a paused game's time stands still).
    void RunFrames(int frames);
    /// Presses the pointer at `at` (pixels, origin bottom-left) for one frame and lets it go in the next.
    void Tap(const Snow::Vector2& at);
    /// Holds the pointer down at `at` (pixels, origin bottom-left) from the next frame on, as a finger that
    /// stays on the screen; moving it drags. `LetGo` lifts it.
    void Hold(const Snow::Vector2& at);
    void LetGo();
    /// Taps the middle of the start screen and waits until play has begun.
    void StartPlay();
    /// Adds avatars from the game's pool in rows of ten, half a unit apart, ahead of and behind the leader
    /// (a crowd of one), as gates add them, until the crowd counts `count`.
    void GrowCrowd(int count);

    /// The frame drawn last, UI included.
    Picture Frame();
    /// The whole window as it is shown: one more frame is run and its back buffer read before it is
    /// presented (the frame and anything painted around it).
    Picture Window();
    /// The main camera drawn alone, as in the last frame: the 3D scene without the screen's UI.
    Picture SceneOnly();
    /// The same without the crowd's own models (each avatar's renderers switched off for the picture).
    Picture SceneWithoutCrowd();

    /// The element's rectangle on the screen, in pixels.
    static Snow::Rect ScreenRect(Snow::SceneObject& element);
    static Snow::Rect ScreenRect(Snow::Transform& element);
    /// The whole screen.
    Snow::Rect ScreenArea() const;

    Snow::LogCapture m_log;
    /// A safe area to give the screen once the window is open (a simulated notch); none by default.
    std::optional<Snow::Rect> m_safeArea;
    /// The window's size in screen coordinates; set in a fixture's constructor.
    int m_windowWidth = 540;
    int m_windowHeight = 960;

private:
    void OpenGame();
    void CloseGame();
    void Drive();

    std::unique_ptr<Snow::Engine> m_engine;
    // The scripted pointer: what the input driver writes in the frames to come.
    bool m_press = false;
    bool m_release = false;
    bool m_holding = false;
    Snow::Vector2 m_pointer{0.0f};
};

/// The element's colour as 8-bit channels (a sprite tinted white draws in this colour at its middle).
Snow::Color32 ColourOf(const Snow::Color& colour);

}  // namespace SnowTest
