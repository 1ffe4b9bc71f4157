/*
 * Plays the start-up from the logo to the game scene and checks each stage against the clock. The
 * logo fades in, holds and calls back; the overlay then covers the screen, the scene changes under
 * full black, and the same overlay uncovers the game. Other tests take the pieces apart: the
 * logo's tick by itself, the load callback, the two overlay fades, and an overlay with no group to
 * fade. The fixture registers the content before scenes are loaded by name.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/events/Singleton.h"
#include "game/content/GameContent.h"
#include "game/flow/LoadSceneMgr.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/flow/MainGameMgr.h"
#include "game/flow/QuarnLogo.h"
#include "tests/support/EngineFixture.h"

#include "engine/analytics/Analytics.h"
#include "engine/store/PlayerPrefs.h"

namespace
{

// The logo's frame tick, reachable with a frame of any length.
class LogoProbe : public Quarn::QuarnLogo
{
public:
    using QuarnLogo::Tick;
};

class StartupTest : public SnowTest::EngineTest
{
protected:
    StartupTest()
    {
        RegisterGameContent();
        // Closing the preferences both before and after a test keeps a store opened by one from
        // being carried into the next.
        Snow::PlayerPrefs::Close();
        Snow::Analytics::UseMemoryBackend();
    }
    ~StartupTest() override
    {
        Snow::Analytics::Close();
        Snow::PlayerPrefs::Close();
    }
};

// The frame is the same whichever scene a run starts from: the engine's systems are its own, made in one
// written order, and playing a scene (the start-up's fade into the game, or the game on its own, as the
// game's tests load it) never adds one.
TEST_F(StartupTest, TheSystemsAreTheWrittenOnesWhicheverSceneComesFirst)
{
    const std::vector<std::type_index> written = {
        typeid(Snow::PhysicsWorld), typeid(Snow::NavMeshWorld), typeid(Snow::TweenSystem),
        typeid(Snow::EventSystem),  typeid(Snow::UISystem),     typeid(Snow::AudioSystem),
        typeid(Snow::RenderSystem)};
    std::vector<std::type_index> before;
    GetScene().GetSystemTypes(before);
    EXPECT_EQ(before, written);
    for (const char* name : {"Startup", "MainGame"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(GetScene().LoadSceneNow(name));
        // Four seconds outlast the whole start-up, which uncovers the game at about 2.4 s, so the
        // first pass also runs through the change to MainGame.
        RunSeconds(4.0f);
        std::vector<std::type_index> after;
        GetScene().GetSystemTypes(after);
        EXPECT_EQ(after, written);
    }
    EXPECT_EQ(GetScene().ActiveSceneName(), "MainGame");
}

TEST_F(StartupTest, TheLogoFadesInHoldsAndCallsBackOnce)
{
    LogoProbe* logo = GetScene().CreateObject("Logo")->AddComponent<LogoProbe>();
    int calls = 0;
    logo->Play([&] { ++calls; });
    EXPECT_EQ(logo->State(), Quarn::QuarnLogo::AnimState::FADE_IN);
    // Alpha 0.5 after 0.2 s puts the full fade at 0.4 s.
    logo->Tick(0.2f);
    EXPECT_NEAR(logo->Alpha(), 0.5f, 1e-5f);
    // One long frame finishes the fade in at once, clamped to full.
    logo->Tick(0.5f);
    EXPECT_EQ(logo->State(), Quarn::QuarnLogo::AnimState::SHOW);
    // The hold starts from zero here: the 0.3 s left over from the long frame is dropped,
    // otherwise 0.3 + 0.7 would already have passed the 0.8 s by which the callback comes.
    logo->Tick(0.7f);
    EXPECT_EQ(calls, 0);
    logo->Tick(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(logo->State(), Quarn::QuarnLogo::AnimState::INIT);
    logo->Tick(5.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(StartupTest, LogoThenBlackThenTheGameSceneThenBackFromBlack)
{
    ASSERT_TRUE(GetScene().LoadSceneNow("Startup"));
    LoadingTransitionMgr* overlay = nullptr;
    // The logo takes 0.4 s to fade in and holds for up to 0.8 s, so at 1.15 s it is still up and
    // by 1.25 s the cover has begun.
    RunSeconds(1.15f);
    EXPECT_EQ(GetScene().ActiveSceneName(), "Startup");
    overlay = LoadingTransitionMgr::Instance();
    ASSERT_NE(overlay, nullptr);
    RunSeconds(0.1f);
    EXPECT_TRUE(overlay->m_uiRoot->ActiveSelf());
    // The cover needs 0.6 s: begun near 1.2 s, it is not yet full at 1.75 s, and the scene has
    // changed by 1.85 s.
    RunSeconds(0.5f);
    EXPECT_EQ(GetScene().ActiveSceneName(), "Startup");
    RunSeconds(0.1f);
    EXPECT_EQ(GetScene().ActiveSceneName(), "MainGame");
    // The start-up scene's overlay carried over and still serves the game scene.
    EXPECT_EQ(LoadingTransitionMgr::Instance(), overlay);
    EXPECT_NE(MainGameMgr::Instance(), nullptr);
    EXPECT_TRUE(overlay->m_uiRoot->ActiveSelf());
    // Uncovering takes as long again and ends near 2.4 s; this step reaches 2.5 s.
    RunSeconds(0.65f);
    EXPECT_FALSE(overlay->m_uiRoot->ActiveSelf());
    EXPECT_EQ(MainGameMgr::Instance()->State(), GameState::Init);
}

TEST_F(StartupTest, LoadCallsBackWhileTheScreenIsBlackBeforeTheSceneChanges)
{
    ASSERT_TRUE(GetScene().LoadSceneNow("Startup"));
    LoadingTransitionMgr* overlay = LoadingTransitionMgr::Instance();
    ASSERT_NE(overlay, nullptr);
    // Starts at -1, outside the alpha range, so a callback that never ran cannot pass for a
    // transparent cover.
    float alphaAtCallback = -1.0f;
    std::string sceneAtCallback;
    Quarn::Singleton<LoadSceneMgr>::Instance()->Load("MainGame",
                                                     [&]
                                                     {
                                                         alphaAtCallback = overlay->m_bgRoot->Alpha();
                                                         sceneAtCallback = GetScene().ActiveSceneName();
                                                     });
    RunSeconds(0.65f);
    EXPECT_FLOAT_EQ(alphaAtCallback, 1.0f);
    EXPECT_EQ(sceneAtCallback, "Startup");
}

TEST_F(StartupTest, AFadeInKeepsTheCoverAndAFadeOutTakesItAway)
{
    ASSERT_TRUE(GetScene().LoadSceneNow("Startup"));
    LoadingTransitionMgr* overlay = LoadingTransitionMgr::Instance();
    int done = 0;
    overlay->PlayFadeIn(Snow::Color{1, 1, 1, 1}, 0.3f, [&] { ++done; });
    EXPECT_EQ(overlay->m_bg->GetColor(), (Snow::Color{1, 1, 1, 1}));
    RunSeconds(0.35f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(overlay->m_uiRoot->ActiveSelf());
    EXPECT_FLOAT_EQ(overlay->m_bgRoot->Alpha(), 1.0f);
    overlay->PlayFadeOut(Snow::Color::Black(), 0.3f, nullptr);
    // No frame has run since the call, so the fade out must itself begin at full cover and not
    // jump.
    EXPECT_FLOAT_EQ(overlay->m_bgRoot->Alpha(), 1.0f);
    RunSeconds(0.35f);
    EXPECT_FALSE(overlay->m_uiRoot->ActiveSelf());
    EXPECT_FLOAT_EQ(overlay->m_bgRoot->Alpha(), 0.0f);
}

TEST_F(StartupTest, AnOverlayWithoutItsGroupStillCallsBackAndAFadeOutUncovers)
{
    LoadingTransitionMgr* overlay = GetScene().CreateObject("Overlay")->AddComponent<LoadingTransitionMgr>();
    overlay->m_uiRoot = GetScene().CreateObject("Cover", &overlay->GetTransform());
    int done = 0;
    overlay->PlayFadeIn(Snow::Color::Black(), 0.6f, [&] { ++done; });
    // With m_bgRoot unset there is nothing to fade, so the callback comes inside the call itself,
    // without a frame and whatever the duration.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(overlay->m_uiRoot->ActiveSelf());
    overlay->PlayFadeOut(Snow::Color::Black(), 0.6f, [&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(overlay->m_uiRoot->ActiveSelf());
}

}  // namespace
