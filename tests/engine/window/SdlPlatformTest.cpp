#include "engine/platform/Input.h"
#include "engine/window/DevGui.h"
#include "tests/engine/window/WindowFixture.h"
#include "tests/support/TestWindow.h"

#include <SDL.h>

namespace SnowTest
{

using namespace Snow;

namespace
{
void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    }
    else
    {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

// The X server's own pointer reports where it is when the window opens; let that pass first.
void SettleRealPointer()
{
    SDL_PumpEvents();
    SDL_Delay(50);
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
}

void PushWindow(Uint8 event)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}
}  // namespace

TEST_F(WindowTest, ScreenIsTheDrawableSize)
{
    EXPECT_EQ(Screen::Width(), Platform().DrawableWidth());
    EXPECT_EQ(Screen::Height(), Platform().DrawableHeight());
    EXPECT_GE(Screen::Width(), 540);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
}

TEST_F(WindowTest, MousePressesButtonZeroAtPixelsFromTheBottom)
{
    const float scale = static_cast<float>(Platform().DrawableWidth()) / 540.0f;
    SettleRealPointer();
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::MousePosition().x, 100.0f * scale, 0.5f);
    EXPECT_NEAR(Input::MousePosition().y, static_cast<float>(Platform().DrawableHeight()) - 200.0f * scale,
                0.5f);
    PushMouse(SDL_MOUSEMOTION, 300, 200);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_NEAR(Input::MousePosition().x, 300.0f * scale, 0.5f);
    PushMouse(SDL_MOUSEBUTTONUP, 300, 200);
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(WindowTest, FirstTouchDrivesThePointerAndItsMouseCopiesAreIgnored)
{
    SettleRealPointer();
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    // SDL's mouse copy of the same touch must not press a second time.
    PushMouse(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::MousePosition().x, 0.25f * static_cast<float>(Screen::Width()), 0.5f);
    EXPECT_NEAR(Input::MousePosition().y, 0.25f * static_cast<float>(Screen::Height()), 0.5f);
    // A second finger changes nothing; lifting the first releases the button.
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);
    PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    RunFrames(1);
    EXPECT_NEAR(Input::MousePosition().x, 0.5f * static_cast<float>(Screen::Width()), 0.5f);
    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.1f);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(WindowTest, KeysReachInputAndTheHorizontalAxis)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    PushKey(SDL_KEYUP, SDL_SCANCODE_D);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(WindowTest, CtrlQAsksToQuitAsTheCloseButtonDoes)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q);
    RunFrames(1);
    EXPECT_FALSE(Platform().QuitRequested());
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_LCTRL);
    RunFrames(1);
    EXPECT_TRUE(Platform().QuitRequested());
}

TEST_F(WindowTest, LosingFocusPausesAndReleasesEverything)
{
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    RunFrames(1);
    EXPECT_FALSE(Platform().HasFocus());
    EXPECT_FALSE(Input::HasFocus()) << "the game sees it, to show its pause menu";
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    RunFrames(1);
    EXPECT_TRUE(Platform().HasFocus());
    EXPECT_TRUE(Input::HasFocus());
}

// Resized to landscape, the window shows the game's portrait frame in its middle: the screen is the frame,
// pointer positions are the frame's own pixels, and a press on a bar beside it is no press.
TEST_F(WindowTest, AWideWindowFramesTheScreenAndMapsThePointerThroughTheFrame)
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 960, 540);
    for (int i = 0; i < 100 && Screen::WindowWidth() != 960; ++i)
    {
        SDL_Delay(10);
        RunFrames(1);
    }
    ASSERT_EQ(Screen::WindowWidth(), 960) << "the window did not take its new size";
    ASSERT_EQ(Screen::WindowHeight(), 540);
    EXPECT_EQ(Screen::FrameInWindow(), (Rect{328, 0, 304, 540}));
    EXPECT_EQ(Screen::Width(), 304);
    EXPECT_EQ(Screen::Height(), 540);
    SettleRealPointer();

    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);  // on the left bar
    PushMouse(SDL_MOUSEBUTTONUP, 100, 200);
    PushMouse(SDL_MOUSEBUTTONDOWN, 900, 200);  // on the right bar
    RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0) || Input::GetMouseButton(0));
    PushMouse(SDL_MOUSEBUTTONUP, 900, 200);
    RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "no press, no release";

    PushMouse(SDL_MOUSEBUTTONDOWN, 480, 140);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(152, 400));
    // The drag runs on over the right bar and keeps its length.
    PushMouse(SDL_MOUSEMOTION, 700, 140);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(372, 400));
    PushMouse(SDL_MOUSEBUTTONUP, 700, 140);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // A finger on a bar is not the game's either; the next one on the frame is.
    PushFinger(SDL_FINGERDOWN, 3, 0.05f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(152, 270));
    PushFinger(SDL_FINGERUP, 4, 0.5f, 0.5f);
    RunFrames(1);
}

TEST_F(WindowTest, TypingReachesInputOnlyWhileAFieldWantsIt)
{
    RunFrames(1);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "SDL starts with text input on; the game does not want it";
    Input::SetTextInputWanted(true);
    RunFrames(1);
    EXPECT_TRUE(SDL_IsTextInputActive());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "Zo\xc3\xab ", sizeof(text.text.text));
    SDL_PushEvent(&text);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    RunFrames(1);
    EXPECT_EQ(Input::InputString(), "Zoë \b\n");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));

    Input::SetTextInputWanted(false);
    RunFrames(1);
    EXPECT_FALSE(SDL_IsTextInputActive());
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    RunFrames(1);
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(WindowTest, OverlayDrawersRunEachFrameWhileShownAndF1IsAnOrdinaryKey)
{
    ASSERT_TRUE(DevGui::Active());
    DevGui::SetVisible(true);
    int calls = 0;
    const int id = DevGui::AddDrawer([&] { ++calls; });
    RunFrames(3);
    EXPECT_EQ(calls, 3);
    // The developer tools own the F1 key; the window only hands it on.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F1);
    RunFrames(2);
    EXPECT_TRUE(DevGui::Visible());
    EXPECT_TRUE(Input::GetKey(KeyCode::F1));
    DevGui::SetVisible(false);
    RunFrames(2);
    EXPECT_EQ(calls, 5);
    DevGui::RemoveDrawer(id);
    DevGui::SetVisible(true);
}

}  // namespace SnowTest
