#include "tests/drawn/DrawnGameFixture.h"
#include "tests/support/TestWindow.h"

#include "engine/analytics/Analytics.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/SdlPlatform.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/content/GameContent.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MainGameMgr.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace SnowTest
{

namespace
{
// A frame under the software driver takes tens of milliseconds, far more on a loaded machine: no wait in
// these tests may depend on the frame rate, only this cap on frames keeps a broken game from running on.
constexpr int kMaxFramesPerSecondWaited = 240;
}  // namespace

void DrawnGameTest::SetUp()
{
    OpenGame();
}

void DrawnGameTest::TearDown()
{
    CloseGame();
}

void DrawnGameTest::Restart()
{
    CloseGame();
    OpenGame();
}

void DrawnGameTest::OpenGame()
{
    Snow::Random::Seed(2024);
    RegisterGameContent();
    Snow::PlayerPrefs::Close();
    // Every game has its own engine, so the pools of an earlier one went with it.
    Snow::Analytics::UseMemoryBackend();

    auto platform = SnowTest::OpenTestWindow(m_windowWidth, m_windowHeight);
    if (!platform)
        GTEST_SKIP() << SnowTest::kNoWindow;
    // The window starts with the whole screen safe; a notch is laid over it before the scene fits to it.
    if (m_safeArea)
        Snow::Screen::SetSafeArea(*m_safeArea);
    m_engine = std::make_unique<Snow::Engine>(std::move(platform));
    m_engine->SetInputDriver([this] { Drive(); });
    ASSERT_EQ(GetScene().GetSystem<Snow::RenderSystem>().BackendKind(), Snow::RenderBackendKind::OpenGL);
    ASSERT_TRUE(GetScene().LoadSceneNow("MainGame"));
    // The first frames build the level and open the start screen.
    for (int i = 0; i < 3; ++i) m_engine->Tick();
    ASSERT_NE(MainGameMgr::Instance(), nullptr);
}

void DrawnGameTest::CloseGame()
{
    m_engine.reset();
    m_press = false;
    m_release = false;
    Snow::Input::Reset();
    Snow::Screen::ClearSafeArea();
    Snow::Analytics::Close();
    Snow::PlayerPrefs::Close();
}

MainGameMgr& DrawnGameTest::Mgr()
{
    MainGameMgr* mgr = MainGameMgr::Instance();
    EXPECT_NE(mgr, nullptr);
    return *mgr;
}

void DrawnGameTest::Hold(const Snow::Vector2& at)
{
    m_holding = true;
    m_pointer = at;
}

void DrawnGameTest::LetGo()
{
    m_holding = false;
    m_release = true;
}

void DrawnGameTest::Drive()
{
    if (m_holding)
    {
        Snow::Input::SetRawPointer(m_pointer);
        Snow::Input::SetRawButton(0, true);
    }
    else if (m_press)
    {
        Snow::Input::SetRawPointer(m_pointer);
        Snow::Input::SetRawButton(0, true);
        m_press = false;
        m_release = true;
    }
    else if (m_release)
    {
        Snow::Input::SetRawButton(0, false);
        m_release = false;
    }
}

bool DrawnGameTest::RunUntil(const std::function<bool()>& done, float seconds)
{
    const double until = Snow::Time::TimeSinceStart() + seconds;
    const int maxFrames = static_cast<int>(std::ceil(seconds * kMaxFramesPerSecondWaited)) + 2;
    for (int i = 0; i < maxFrames && !done() && Snow::Time::TimeSinceStart() < until; ++i) m_engine->Tick();
    return done();
}

void DrawnGameTest::RunSeconds(float seconds)
{
    RunUntil([] { return false; }, seconds);
}

void DrawnGameTest::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i) m_engine->Tick();
}

void DrawnGameTest::Tap(const Snow::Vector2& at)
{
    m_pointer = at;
    m_press = true;
    m_engine->Tick();
    m_engine->Tick();
}

void DrawnGameTest::StartPlay()
{
    // The start screen takes taps once it has been up for a moment, as the player sees it.
    RunSeconds(0.3f);
    Tap(Snow::Vector2(ScreenArea().width * 0.5f, ScreenArea().height * 0.5f));
    ASSERT_TRUE(RunUntil([this] { return Mgr().State() == GameState::Play; }, 1.0f))
        << "a tap on the start screen starts the run";
}

void DrawnGameTest::GrowCrowd(int count)
{
    PlayerController* player = PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_GT(player->GetAvatarCount(), 0);
    const Snow::Vector3 leader = player->Avatars().front()->GetTransform().Position();
    auto* pools = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    const std::string human(Consts::Resource::Human);
    for (int i = player->GetAvatarCount(); i < count; ++i)
    {
        Snow::SceneObject* obj = pools->GetObject(human);
        ASSERT_NE(obj, nullptr);
        Avatar* avatar = obj->GetComponent<Avatar>();
        ASSERT_NE(avatar, nullptr);
        // Rows ahead of and behind the leader's by turns, so that no one stands on the leader; and off the
        // middle line, so that a picture mirrored left to right would not match.
        const int row = (i - 1) / 10;
        const float x = 0.75f + (static_cast<float>((i - 1) % 10) - 4.5f) * 0.5f;
        const float z = static_cast<float>(row / 2 + 1) * (row % 2 == 0 ? 0.5f : -0.5f);
        avatar->GetTransform().SetPosition(Snow::Vector3(leader.x + x, 0.0f, leader.z + z));
        player->AddAvatars(avatar, true);
    }
    ASSERT_EQ(player->GetAvatarCount(), count);
}

Picture DrawnGameTest::Frame()
{
    Picture p;
    EXPECT_TRUE(GetScene().GetSystem<Snow::RenderSystem>().ReadPixels(p.pixels, p.width, p.height));
    return p;
}

Picture DrawnGameTest::Window()
{
    Picture p;
    m_engine->SetAfterDraw(
        [&p]
        {
            p.width = Snow::Screen::WindowWidth();
            p.height = Snow::Screen::WindowHeight();
            p.pixels.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            std::vector<Snow::Color32> rows(p.pixels.size());
            glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
            // GL reads the bottom row first, pictures hold the top row first.
            for (int y = 0; y < p.height; ++y)
                std::copy_n(&rows[static_cast<size_t>(p.height - 1 - y) * static_cast<size_t>(p.width)],
                            p.width, &p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width)]);
        });
    m_engine->Tick();
    m_engine->SetAfterDraw(nullptr);
    return p;
}

Picture DrawnGameTest::SceneOnly()
{
    Picture p;
    Snow::Camera* camera = Snow::Camera::Main();
    EXPECT_NE(camera, nullptr);
    if (camera)
    {
        EXPECT_TRUE(GetScene().GetSystem<Snow::RenderSystem>().RenderCameraToPixels(
            *camera, camera->BackgroundColor(), p.pixels, p.width, p.height));
    }
    return p;
}

Picture DrawnGameTest::SceneWithoutCrowd()
{
    std::vector<Snow::MeshRenderer*> renderers;
    if (PlayerController* player = PlayerController::Instance())
        for (Avatar* avatar : player->Avatars()) avatar->GetSceneObject().GetComponentsInChildren(renderers);
    std::vector<Snow::MeshRenderer*> switchedOff;
    for (Snow::MeshRenderer* r : renderers)
        if (r->IsEnabled())
        {
            r->SetEnabled(false);
            switchedOff.push_back(r);
        }
    Picture p = SceneOnly();
    for (Snow::MeshRenderer* r : switchedOff) r->SetEnabled(true);
    return p;
}

Snow::Rect DrawnGameTest::ScreenRect(Snow::SceneObject& element)
{
    auto* rect = element.GetComponent<Snow::RectTransform>();
    EXPECT_NE(rect, nullptr) << element.GetName() << " is no UI element";
    return rect ? rect->WorldRect() : Snow::Rect{};
}

Snow::Rect DrawnGameTest::ScreenRect(Snow::Transform& element)
{
    return ScreenRect(element.GetSceneObject());
}

Snow::Rect DrawnGameTest::ScreenArea() const
{
    return {0.0f, 0.0f, static_cast<float>(Snow::Screen::Width()),
            static_cast<float>(Snow::Screen::Height())};
}

Snow::Color32 ColourOf(const Snow::Color& colour)
{
    return Snow::Color32::From(colour);
}

}  // namespace SnowTest
