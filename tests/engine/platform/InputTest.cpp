#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Snow;

namespace
{
class InputTest : public ::testing::Test
{
protected:
    InputTest() { Input::Reset(); }
    ~InputTest() override
    {
        Input::Reset();
        Input::SetTextInputWanted(false);
    }

    static void Press(int button, Vector2 at, bool pressed)
    {
        Input::SetRawPointer(at);
        Input::SetRawButton(button, pressed);
    }
    static std::string Changes()
    {
        std::string out;
        for (const ButtonChange& c : Input::ButtonChanges())
            out += std::to_string(c.button) + (c.pressed ? "v" : "^") + "@" +
                   std::to_string(static_cast<int>(c.position.x)) + " ";
        return out;
    }
};
}  // namespace

// What one frame reports for the button changes that fell between it and the frame before.
TEST_F(InputTest, ButtonChangesBetweenTwoFramesAreAllSeenInTheNextOne)
{
    const struct
    {
        const char* what;
        bool startHeld;
        std::vector<std::pair<bool, float>> presses;  // pressed, x
        bool down, held, up;
        const char* changes;
    } cases[] = {
        {"a press", false, {{true, 10}}, true, true, false, "0v@10 "},
        {"a tap shorter than a frame", false, {{true, 10}, {false, 12}}, true, false, true, "0v@10 0^@12 "},
        {"a lift and a new touch", true, {{false, 10}, {true, 40}}, true, true, true, "0^@10 0v@40 "},
        {"two quick taps", false, {{true, 1}, {false, 2}, {true, 3}, {false, 4}}, true, false, true,
         "0v@1 0^@2 0v@3 0^@4 "},
        {"a press of a held button", true, {{true, 10}}, false, true, false, ""},
        {"nothing", false, {}, false, false, false, ""},
    };
    for (const auto& c : cases)
    {
        Input::Reset();
        if (c.startHeld)
        {
            Press(0, {0, 0}, true);
            Input::BeginFrame(0.016f);
        }
        for (const auto& [pressed, x] : c.presses) Press(0, {x, 5}, pressed);
        Input::BeginFrame(0.016f);
        EXPECT_EQ(Input::GetMouseButtonDown(0), c.down) << c.what;
        EXPECT_EQ(Input::GetMouseButton(0), c.held) << c.what;
        EXPECT_EQ(Input::GetMouseButtonUp(0), c.up) << c.what;
        EXPECT_EQ(Changes(), c.changes) << c.what;
        // The next frame starts clean.
        Input::BeginFrame(0.016f);
        EXPECT_FALSE(Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0)) << c.what;
        EXPECT_EQ(Changes(), "") << c.what;
        EXPECT_EQ(Input::GetMouseButton(0), c.held) << c.what;
    }
}

TEST_F(InputTest, AFlurryOfChangesKeepsTheHeldStateRight)
{
    for (int i = 0; i < 3 * Input::kMaxButtonChanges + 1; ++i) Press(1, {float(i), 0}, i % 2 == 0);
    Input::BeginFrame(0.016f);
    EXPECT_EQ(static_cast<int>(Input::ButtonChanges().size()), Input::kMaxButtonChanges);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TypedTextIsSeenForOneFrameAndOnlyWhileAFieldWantsIt)
{
    Input::AddRawText("lost");
    Input::BeginFrame(0.016f);
    EXPECT_EQ(Input::InputString(), "") << "no field has the keyboard";

    Input::SetTextInputWanted(true);
    Input::BeginFrame(0.016f);
    EXPECT_EQ(Input::InputString(), "") << "text typed before a field asked is not kept for it";
    Input::AddRawText("Zo");
    Input::AddRawText("ë\b \n");
    Input::BeginFrame(0.016f);
    EXPECT_EQ(Input::InputString(), "Zoë\b \n");
    Input::BeginFrame(0.016f);
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputTest, AKeyTappedBetweenTwoFramesIsDownForOneFrame)
{
    Input::SetRawKey(KeyCode::F1, true);
    Input::SetRawKey(KeyCode::F1, false);
    Input::BeginFrame(0.016f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
    EXPECT_TRUE(Input::GetKey(KeyCode::F1));
    Input::BeginFrame(0.016f);
    EXPECT_FALSE(Input::GetKey(KeyCode::F1));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F1));

    // A key held across frames is down once and held after.
    Input::SetRawKey(KeyCode::Space, true);
    Input::BeginFrame(0.016f);
    Input::BeginFrame(0.016f);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

// A pad's stick at rest rarely reads 0: its first fifth of travel either way is centred, and the rest is
// spread over the whole steering range, so a small push steers a little and a full one all the way.
TEST_F(InputTest, TheSticksDeadZoneIsCentredAndTheRestSpansTheWholeRange)
{
    const struct
    {
        float raw;
        float stick;
    } cases[] = {{0.0f, 0.0f},   {0.15f, 0.0f}, {-0.2f, 0.0f},  {0.21f, 0.0125f}, {0.6f, 0.5f},
                 {-0.6f, -0.5f}, {1.0f, 1.0f},  {-1.0f, -1.0f}, {3.0f, 1.0f},     {-7.0f, -1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.raw);
        Input::SetRawStick(c.raw);
        Input::BeginFrame(0.016f);
        EXPECT_NEAR(Input::Stick(), c.stick, 1e-5f);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.stick, 1e-5f) << "the stick steers as the axis";
    }
    Input::SetRawStick(std::numeric_limits<float>::quiet_NaN());
    Input::BeginFrame(0.016f);
    EXPECT_EQ(Input::Stick(), 0.0f) << "a broken reading is no push";
}

// The live player's hands while a replay drives the game: a press still held is seen, none of it reaches
// the game, and it is forgotten once live input goes through again.
TEST_F(InputTest, APressHeldWhileLiveInputIsBlockedIsSeenUntilLetGo)
{
    Input::SetLiveInputBlocked(true);
    const int before = Input::BlockedPresses();
    EXPECT_FALSE(Input::BlockedHeld());
    Input::SetRawButton(0, true);
    Input::SetRawKey(KeyCode::Space, true);
    Input::SetRawKey(KeyCode::Space, true);  // the desktop's key repeat
    Input::SetRawButton(0, false);
    EXPECT_TRUE(Input::BlockedHeld()) << "Space is still down";
    Input::SetRawKey(KeyCode::Space, false);
    EXPECT_FALSE(Input::BlockedHeld());
    EXPECT_EQ(Input::BlockedPresses(), before + 2) << "a held key is pressed once";
    Input::BeginFrame(0.016f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));

    Input::SetRawButton(0, true);
    Input::SetLiveInputBlocked(false);
    EXPECT_FALSE(Input::BlockedHeld());
}
