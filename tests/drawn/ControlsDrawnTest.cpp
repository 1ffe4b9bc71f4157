#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/CanvasHelper.h"
#include "game/ui/PauseUI.h"
#include "tests/drawn/DrawnGameFixture.h"
#include "tests/support/TestWindow.h"

#include <SDL.h>

#include <cmath>

namespace SnowTest
{

using ControlsDrawn = DrawnGameTest;

namespace
{
void PushWindow(Uint8 event)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

PauseUI& Pause()
{
    PauseUI* pause = Snow::Scene::Current().FindFirstActive<PauseUI>();
    EXPECT_NE(pause, nullptr);
    return *pause;
}

Avatar& Leader()
{
    return *PlayerController::Instance()->Avatars().front();
}

// A game controller as SDL's virtual joystick driver makes one: the standard pad's axes and buttons, in
// SDL's own order, so the game reads it through the same game-controller events as a real pad.
class VirtualPad
{
public:
    VirtualPad()
    {
        m_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        if (m_index >= 0)
            m_joystick = SDL_JoystickOpen(m_index);
    }
    ~VirtualPad()
    {
        if (m_joystick)
            SDL_JoystickClose(m_joystick);
        if (m_index >= 0)
            SDL_JoystickDetachVirtual(m_index);
    }
    bool Ok() const { return m_joystick && SDL_IsGameController(m_index); }
    void Stick(Sint16 x) { SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTX, x); }
    void Button(SDL_GameControllerButton b, bool down)
    {
        SDL_JoystickSetVirtualButton(m_joystick, b, down ? 1 : 0);
    }

private:
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};
}  // namespace

// Keys held turn the crowd as a drag held still does; right is right on the screen, as a drag to the right.
TEST_F(ControlsDrawn, ArrowKeysAndADSteerAsADragDoes)
{
    StartPlay();
    const struct
    {
        SDL_Scancode key;
        float sign;  // of the steering value: a drag to the right gives a negative one
    } cases[] = {{SDL_SCANCODE_RIGHT, -1.0f},
                 {SDL_SCANCODE_LEFT, 1.0f},
                 {SDL_SCANCODE_D, -1.0f},
                 {SDL_SCANCODE_A, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        const float x0 = Leader().GetTransform().Position().x;
        PushKey(SDL_KEYDOWN, c.key);
        RunSeconds(0.4f);
        // A held key reaches a full turn after a third of a second.
        EXPECT_NEAR(PlayerController::Instance()->LastInputValue(), c.sign, 1e-4f);
        // World -x is the screen's right.
        EXPECT_GT(c.sign * (Leader().GetTransform().Position().x - x0), 0.5f);
        PushKey(SDL_KEYUP, c.key);
        RunSeconds(0.4f);
        EXPECT_NEAR(PlayerController::Instance()->LastInputValue(), 0.0f, 1e-4f);
        ASSERT_EQ(Mgr().State(), GameState::Play) << "the crowd ran into something";
    }
}

TEST_F(ControlsDrawn, AGameControllersStickSteersAndItsAButtonTaps)
{
    VirtualPad pad;
    if (!pad.Ok())
        GTEST_SKIP() << "SDL has no virtual game controllers here";
    RunSeconds(0.3f);
    ASSERT_EQ(Mgr().State(), GameState::Init);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    RunFrames(2);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    ASSERT_TRUE(RunUntil([this] { return Mgr().State() == GameState::Play; }, 1.0f)) << "A starts the run";

    const struct
    {
        Sint16 stick;
        float value;
    } cases[] = {{32767, -1.0f}, {-32768, 1.0f}, {16384, -(0.5f - 0.2f) / 0.8f}, {3000, 0.0f}, {0, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stick);
        pad.Stick(c.stick);
        RunSeconds(0.15f);
        EXPECT_NEAR(PlayerController::Instance()->LastInputValue(), c.value, 0.01f);
    }
    ASSERT_EQ(Mgr().State(), GameState::Play);
}

// Escape, the HUD's button and the window losing focus each pause: no frame moves the course until Resume.
TEST_F(ControlsDrawn, ThePauseMenuStopsTheRunUntilResumed)
{
    enum class How
    {
        Escape,
        P,
        Button,
        FocusLost
    };
    const struct
    {
        const char* what;
        How how;
    } cases[] = {{"Escape", How::Escape},
                 {"P", How::P},
                 {"the pause button", How::Button},
                 {"focus lost", How::FocusLost}};
    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!first)
            Restart();
        StartPlay();
        RunSeconds(0.3f);
        if (first)
            Frame().MaybeSave("hud-buttons");
        switch (c.how)
        {
            case How::Escape:
                PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
                break;
            case How::P:
                PushKey(SDL_KEYDOWN, SDL_SCANCODE_P);
                break;
            case How::Button:
            {
                const Snow::Rect r = ScreenRect(Pause().m_pauseButton->GetSceneObject());
                Tap({r.x + 0.5f * r.width, r.y + 0.5f * r.height});
                break;
            }
            case How::FocusLost:
                PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
                break;
        }
        RunFrames(2);
        PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        PushKey(SDL_KEYUP, SDL_SCANCODE_P);
        PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
        RunFrames(1);
        ASSERT_TRUE(Pause().IsPaused());
        EXPECT_TRUE(Pause().m_menu->ActiveInHierarchy());

        const Snow::Vector3 before = Leader().GetTransform().Position();
        const double time = Snow::Time::TimeSinceStart();
        RunFrames(30);
        EXPECT_EQ(Leader().GetTransform().Position(), before) << "a frame moved the crowd while paused";
        EXPECT_EQ(Snow::Time::TimeSinceStart(), time);
        if (first)
        {
            const Picture frame = Frame();
            frame.MaybeSave("pause-overlay");
            // The menu dims the game around its panel.
            const Snow::Rect resume = ScreenRect(Pause().m_items[0]->GetSceneObject());
            EXPECT_GT(
                frame.ShareNear(ColourOf(Snow::Color::FromBytes(52, 186, 104)), Inset(resume, 0.3f), 60),
                0.3f)
                << "Resume is drawn";
        }

        const Snow::Rect resume = ScreenRect(Pause().m_items[0]->GetSceneObject());
        Tap({resume.x + 0.5f * resume.width, resume.y + 0.5f * resume.height});
        EXPECT_FALSE(Pause().IsPaused());
        RunSeconds(0.2f);
        EXPECT_GT(Leader().GetTransform().Position().z, before.z + 1.0f) << "the run goes on after Resume";
        first = false;
    }
}

// Keys alone answer the menu: down to "Restart level" and Return starts the level again.
TEST_F(ControlsDrawn, KeysChooseInThePauseMenu)
{
    StartPlay();
    RunSeconds(0.3f);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    RunFrames(1);
    PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_DOWN);
    RunFrames(1);
    PushKey(SDL_KEYUP, SDL_SCANCODE_DOWN);
    RunFrames(1);
    ASSERT_EQ(Pause().Chosen(), 1);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    RunFrames(1);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
    EXPECT_FALSE(Pause().IsPaused());
    EXPECT_TRUE(RunUntil([this] { return Mgr().State() == GameState::Init; }, 3.0f))
        << "Restart level starts the level again";

    // Quit, the last item, asks the program to end.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_P);
    RunFrames(1);
    PushKey(SDL_KEYUP, SDL_SCANCODE_P);
    for (int i = 0; i < 2; ++i)
    {
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_DOWN);
        RunFrames(1);
        PushKey(SDL_KEYUP, SDL_SCANCODE_DOWN);
        RunFrames(1);
    }
    // Outside a run there is no restart: the menu skips it.
    EXPECT_EQ(Pause().Chosen(), 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
    RunFrames(1);
    PushKey(SDL_KEYUP, SDL_SCANCODE_UP);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    RunFrames(1);
    EXPECT_TRUE(Snow::Application::QuitAsked());
}

// On a phone with a notch the buttons and the menu stand below it, where a thumb reaches them.
class ControlsUnderANotch : public DrawnGameTest
{
protected:
    ControlsUnderANotch() { m_safeArea = Snow::Rect{0.0f, 0.0f, 540.0f, 960.0f - 110.0f}; }
    ~ControlsUnderANotch() override { CanvasHelper::ResetSharedState(); }
};

TEST_F(ControlsUnderANotch, ButtonsAndMenuStayInTheSafeArea)
{
    StartPlay();
    PauseUI& pause = Pause();
    const Snow::Rect safe = Snow::Screen::SafeArea();
    EXPECT_TRUE(Inside(ScreenRect(pause.m_pauseButton->GetSceneObject()), safe));
    EXPECT_TRUE(Inside(ScreenRect(*pause.m_soundOn), safe));
    pause.Pause();
    RunFrames(1);
    for (Snow::Button* item : pause.m_items) EXPECT_TRUE(Inside(ScreenRect(item->GetSceneObject()), safe));
    // Big enough for a thumb: at least 44 of the 360 points a small phone is wide.
    const Snow::Rect r = ScreenRect(pause.m_pauseButton->GetSceneObject());
    EXPECT_GE(r.width, 44.0f / 360.0f * ScreenArea().width);
}

}  // namespace SnowTest
