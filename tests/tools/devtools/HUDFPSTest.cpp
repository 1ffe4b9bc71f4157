#include "engine/app/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/window/DevGui.h"
#include "tests/support/EngineFixture.h"
#include "tools/devtools/HUDFPS.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace SnowTest
{
namespace
{

using Snow::Color;

constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

HUDFPS* AddHud(Snow::Scene& scene, float updateFreq = 0.5f)
{
    HUDFPS* hud = scene.CreateObject("FPS")->AddComponent<HUDFPS>();
    hud->m_updateFreq = updateFreq;
    return hud;
}

TEST(HUDFPS, RatesAreColouredByTheirBandsAndShownWithOneDecimal)
{
    struct Case
    {
        float rate;
        Color color;
        const char* shown;
    };
    const Case cases[] = {
        {60.0f, kGreen, "60.0"},  {30.0f, kGreen, "30.0"}, {29.96f, kRed, "30.0"},   {10.1f, kRed, "10.1"},
        {10.0f, kYellow, "10.0"}, {0.0f, kYellow, "0.0"},  {59.94f, kGreen, "59.9"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HUDFPS::RateColor(c.rate), c.color) << c.rate;
        EXPECT_EQ(HUDFPS::FormatRate(c.rate), c.shown) << c.rate;
    }
}

using HUDFPSInScene = EngineTest;

TEST_F(HUDFPSInScene, TheWindowStartsInTheTopLeftCornerSizedByTheScreen)
{
    HUDFPS* hud = AddHud(GetScene());
    EXPECT_EQ(hud->m_startRect, (Snow::Rect{10.0f, 10.0f, 162.0f, 192.0f}));
    EXPECT_TRUE(hud->m_updateColor);
    EXPECT_TRUE(hud->m_allowDrag);
    EXPECT_EQ(hud->Fps(), "");
    EXPECT_EQ(hud->LabelText(), " FPS");
    EXPECT_EQ(hud->CurrentColor(), Color::White());
}

TEST_F(HUDFPSInScene, ShowsTheRealRateWhateverTheTimeScaleAndZeroWhilePaused)
{
    struct Case
    {
        float timeScale;
        const char* shown;
        Color color;
    };
    for (const Case& c : {Case{1.0f, "60.0", kGreen}, Case{0.5f, "60.0", kGreen}, Case{0.0f, "0.0", kYellow}})
    {
        Snow::Time::SetTimeScale(c.timeScale);
        HUDFPS* hud = AddHud(GetScene());
        RunFrames(70);
        EXPECT_EQ(hud->Fps(), c.shown) << "time scale " << c.timeScale;
        EXPECT_EQ(hud->LabelText(), std::string(c.shown) + " FPS");
        EXPECT_EQ(hud->CurrentColor(), c.color) << "time scale " << c.timeScale;
        GetScene().DestroyImmediate(&hud->GetSceneObject());
    }
    Snow::Time::SetTimeScale(1.0f);
}

TEST_F(HUDFPSInScene, TheValueIsRenewedEveryUpdateIntervalOfRealTime)
{
    struct Case
    {
        float updateFreq;
        int framesApart;
    };
    for (const Case& c : {Case{0.25f, 15}, Case{0.5f, 30}, Case{0.0f, 1}})
    {
        HUDFPS* hud = AddHud(GetScene(), c.updateFreq);
        std::vector<int> updates;
        for (int frame = 1; frame <= 100; ++frame)
        {
            RunFrames(1);
            if (hud->Frames() == 0)
                updates.push_back(frame);
        }
        ASSERT_GE(updates.size(), 3u) << c.updateFreq;
        for (size_t i = 1; i < updates.size(); ++i)
            EXPECT_EQ(updates[i] - updates[i - 1], c.framesApart)
                << "interval " << c.updateFreq << ", update " << i;
        GetScene().DestroyImmediate(&hud->GetSceneObject());
    }
}

TEST_F(HUDFPSInScene, SwitchedOffAndOnAgainItKeepsUpdatingAndOnlyDrawsWhileLive)
{
    const int drawersBefore = Snow::DevGui::DrawerCount();
    HUDFPS* hud = AddHud(GetScene(), 0.1f);
    RunFrames(10);
    EXPECT_EQ(Snow::DevGui::DrawerCount(), drawersBefore + 1);

    hud->SetEnabled(false);
    EXPECT_EQ(Snow::DevGui::DrawerCount(), drawersBefore);
    RunFrames(3);
    hud->SetEnabled(true);
    EXPECT_EQ(Snow::DevGui::DrawerCount(), drawersBefore + 1);
    RunFrames(30);
    EXPECT_LT(hud->Frames(), 10) << "the update routine came back with the component";
    EXPECT_EQ(hud->Fps(), "60.0");

    GetScene().DestroyImmediate(&hud->GetSceneObject());
    EXPECT_EQ(Snow::DevGui::DrawerCount(), drawersBefore);
}

// A windowed platform whose clock the test sets, so that frames can last different times.
class ScriptedClock final : public Snow::Platform
{
public:
    explicit ScriptedClock(const double* now) : m_now(now) {}
    bool IsHeadless() const override { return false; }
    void PollEvents() override {}
    bool QuitRequested() const override { return false; }
    double NowSeconds() const override { return *m_now; }

private:
    const double* m_now;
};

TEST(HUDFPSAveraging, TheShownRateIsTheMeanOfTheFrameRatesNotFramesOverTime)
{
    double now = 0.0;
    Snow::Engine engine(std::make_unique<ScriptedClock>(&now));
    HUDFPS* hud = AddHud(engine.GetScene(), 0.15f);
    // Frames of 50 ms and 25 ms in turn: rates 20 and 40, mean 30; four frames in 0.15 s would read 26.7.
    for (int frame = 1; frame <= 9; ++frame)
    {
        now += frame % 2 == 1 ? 0.05 : 0.025;
        engine.Tick();
    }
    EXPECT_EQ(hud->Frames(), 0) << "the second update came after the ninth frame";
    EXPECT_EQ(hud->Fps(), "30.0");
    EXPECT_EQ(hud->CurrentColor(), kGreen);
}

TEST(HUDFPSAveraging, FrameTimesSetTheRateAndItsColour)
{
    struct Case
    {
        float frameTime;
        const char* shown;
        Color color;
    };
    for (const Case& c :
         {Case{1.0f / 60.0f, "60.0", kGreen}, Case{0.05f, "20.0", kRed}, Case{0.125f, "8.0", kYellow}})
    {
        Snow::EngineConfig config;
        config.headlessFrameTime = c.frameTime;
        Snow::Engine engine(std::make_unique<Snow::HeadlessPlatform>(), config);
        HUDFPS* hud = AddHud(engine.GetScene());
        engine.Run(static_cast<long>(1.2f / c.frameTime));
        EXPECT_EQ(hud->Fps(), c.shown) << c.frameTime;
        EXPECT_EQ(hud->CurrentColor(), c.color) << c.frameTime;
    }
}

}  // namespace
}  // namespace SnowTest
