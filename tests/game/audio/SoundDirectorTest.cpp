#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Limiter.h"
#include "engine/platform/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/audio/SoundBank.h"
#include "game/audio/SoundDirector.h"
#include "game/base/GameEventSender.h"
#include "game/course/GateTypes.h"
#include "game/objects/TreeObj.h"
#include "tests/game/crowd/CrowdWorld.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <vector>

namespace SnowTest
{
namespace
{

// The small crowd scene with the game's sound director, heard through SDL's dummy device (the test
// environment picks the driver), as a window would hear it.
class SoundDirectorTest : public CrowdWorld
{
protected:
    SoundDirectorTest()
    {
        Snow::PlayerPrefs::Close();
        Snow::AudioSystem::SetOutput(Snow::AudioOutput::Device);
        m_director = GetScene().CreateObject("SoundDirector")->AddComponent<SoundDirector>();
        RunFrames(2);
    }
    ~SoundDirectorTest() override
    {
        Snow::AudioSystem::SetOutput(Snow::AudioOutput::Auto);
        Snow::AudioSystem::SetMuted(false);
        SoundDirector::SetMutedFromStart(false);
        Snow::PlayerPrefs::Close();
    }

    Snow::AudioSystem& Audio() { return GetScene().GetSystem<Snow::AudioSystem>(); }

    // One frame of what the device would play, mixed here so the test hears it whatever the driver drains.
    std::vector<float> HearFrame()
    {
        std::vector<float> out(Snow::AudioSystem::kOutputRate / 60);
        Audio().Mix(out);
        return out;
    }

    static void PressM()
    {
        Snow::Input::SetRawKey(Snow::KeyCode::M, true);
    }

    SoundDirector* m_director = nullptr;
};

float Rms(const std::vector<float>& s)
{
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<size_t>(s.size(), 1))));
}

TEST_F(SoundDirectorTest, EveryGameEventPlaysItsOwnSound)
{
    ASSERT_TRUE(Audio().HasDevice());
    struct Case
    {
        EGameEventTypes event;
        std::any data;
        SoundCue cue;
    };
    const Case cases[] = {
        {EGameEventTypes::ON_RESCUE_AVATAR, Leader(), SoundCue::Pickup},
        {EGameEventTypes::ON_AVATAR_KNOCK_OUT, Leader(), SoundCue::KnockOut},
        {EGameEventTypes::ON_PASS_GROWTH_PLATFORM, GrowthPlatformType::ADD, SoundCue::GateGrow},
        {EGameEventTypes::ON_PASS_GROWTH_PLATFORM, GrowthPlatformType::MULTIPLE, SoundCue::GateGrow},
        {EGameEventTypes::ON_PASS_GROWTH_PLATFORM, GrowthPlatformType::SUB, SoundCue::GateShrink},
        {EGameEventTypes::ON_TRIGGER_TREE, {}, SoundCue::TreeTick},
        {EGameEventTypes::ON_SLOPE_JUMP, Leader(), SoundCue::RampLaunch},
        {EGameEventTypes::ON_SLOPE_LANDING, Leader(), SoundCue::RampLanding},
        {EGameEventTypes::ON_FINISH_LINE, {}, SoundCue::Fanfare},
        {EGameEventTypes::ON_LEVEL_FAILED, {}, SoundCue::Fail},
        {EGameEventTypes::ON_HIT_FINAL_REWARD, 40, SoundCue::BonusHit},
        {EGameEventTypes::ON_COIN_COUNT, 120, SoundCue::CoinTick},
        {EGameEventTypes::ON_CLICK_BUTTON, {}, SoundCue::Click},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(ToString(k.event));
        // Long enough for every cooldown of the cue before to run out.
        RunSeconds(1.1f);
        Audio().Voices().StopAll();
        const int before = m_director->Played(k.cue);
        SendGameEvent(k.event, k.data);
        RunFrames(1);
        EXPECT_EQ(m_director->Played(k.cue), before + 1);
        EXPECT_GT(Audio().Voices().ActiveVoices(), 0);
    }
}

TEST_F(SoundDirectorTest, TheGameItselfSendsItsEventsToTheDirector)
{
    // Through the game's own code: the start tap clicks; the crowd picks up a rescue skier, both run into a
    // tree, which scores and knocks them out, and the lost crowd fails the level.
    AddRescue({0.0f, 0.0f, 6.0f});
    Place<TreeObj>(Consts::Resource::TreeRoot, {0.0f, 0.0f, 14.0f});
    StartPlay();
    RunSeconds(2.0f);
    EXPECT_EQ(m_director->Played(SoundCue::Click), 1);
    EXPECT_EQ(m_director->Requested(SoundCue::Pickup), 1);
    EXPECT_GE(m_director->Requested(SoundCue::TreeTick), 1);
    EXPECT_GE(m_director->Requested(SoundCue::KnockOut), 1);
    EXPECT_EQ(m_mgr->State(), GameState::Failed);
    EXPECT_EQ(m_director->Played(SoundCue::Fail), 1);
}

TEST_F(SoundDirectorTest, ACrowdOfThreeHundredIntoARowOfTreesStaysWithinTheVoiceLimitAndFullScale)
{
    for (int i = 1; i < 300; ++i)
        AddCrowdAvatar({-4.5f + 0.5f * static_cast<float>(i % 19), 0.0f, -0.5f * static_cast<float>(i / 19)});
    ASSERT_EQ(m_ctrl->GetAvatarCount(), 300);
    for (int t = 0; t < 12; ++t)
        Place<TreeObj>(Consts::Resource::TreeRoot, {-5.5f + 1.0f * static_cast<float>(t), 0.0f, 10.0f});
    StartPlay();
    const int limit = Audio().Voices().VoiceLimit();
    float loudest = 0.0f;
    float louderFrame = 0.0f;
    for (int frame = 0; frame < 180; ++frame)
    {
        RunFrames(1);
        const std::vector<float> heard = HearFrame();
        for (float v : heard) loudest = std::max(loudest, std::fabs(v));
        louderFrame = std::max(louderFrame, Rms(heard));
        ASSERT_LE(Audio().Voices().ActiveVoices(), limit) << "frame " << frame;
    }
    EXPECT_GT(m_director->Requested(SoundCue::KnockOut), 50);
    EXPECT_GE(m_director->Played(SoundCue::KnockOut), 1);
    EXPECT_LT(m_director->Played(SoundCue::KnockOut), 20);
    EXPECT_GE(m_director->Played(SoundCue::TreeTick), 1);
    EXPECT_LE(Audio().Voices().PeakVoices(), limit);
    EXPECT_LE(loudest, Snow::Limiter::kCeiling + 1e-4f);
    EXPECT_LE(Audio().PeakOutput(), 1.0f);
    EXPECT_GT(louderFrame, 0.01f);
}

TEST_F(SoundDirectorTest, TheBedSwellsWithTheCrowd)
{
    StartPlay();
    RunSeconds(2.0f);
    const float alone = m_director->Skis()->GetVolume();
    for (int i = 0; i < 100; ++i) AddCrowdAvatar({0.05f * static_cast<float>(i % 20), 0.0f, -0.3f * (i / 20)});
    RunSeconds(2.0f);
    EXPECT_GT(m_director->Skis()->GetVolume(), alone * 1.5f);
    EXPECT_TRUE(m_director->Wind()->IsPlaying());
    EXPECT_TRUE(m_director->Skis()->IsPlaying());
    EXPECT_GT(Rms(HearFrame()), 0.005f);
    EXPECT_GT(m_director->Wind()->GetVolume(), 0.1f);
    EXPECT_LT(m_director->Wind()->GetVolume() + m_director->Skis()->GetVolume(), 0.5f);
}

TEST_F(SoundDirectorTest, MKeyMutesAndTheChoiceIsKeptForTheNextRun)
{
    EXPECT_FALSE(Snow::AudioSystem::Muted());
    PressM();
    RunFrames(1);
    Snow::Input::SetRawKey(Snow::KeyCode::M, false);
    RunFrames(1);
    EXPECT_TRUE(Snow::AudioSystem::Muted());
    EXPECT_EQ(Snow::PlayerPrefs::GetInt("PLAYER_MUTE_KEY", 0), 1);
    // The mix glides to silence over a few hundredths of a second of sound, not of game time.
    for (int i = 0; i < 12; ++i) HearFrame();
    for (float v : HearFrame()) EXPECT_NEAR(v, 0.0f, 1e-4f);

    // A new director (the next start of the game) starts muted from the stored choice.
    GetScene().DestroyImmediate(&m_director->GetSceneObject());
    Snow::AudioSystem::SetMuted(false);
    GetScene().CreateObject("NextRun")->AddComponent<SoundDirector>();
    RunFrames(1);
    EXPECT_TRUE(Snow::AudioSystem::Muted());

    PressM();
    RunFrames(1);
    Snow::Input::SetRawKey(Snow::KeyCode::M, false);
    EXPECT_EQ(Snow::PlayerPrefs::GetInt("PLAYER_MUTE_KEY", 1), 0);
}

TEST_F(SoundDirectorTest, MutedFromTheCommandLineStartsSilentWithoutChangingTheStoredChoice)
{
    SoundDirector::SetMutedFromStart(true);
    GetScene().CreateObject("MutedRun")->AddComponent<SoundDirector>();
    RunFrames(1);
    EXPECT_TRUE(Snow::AudioSystem::Muted());
    EXPECT_EQ(Snow::PlayerPrefs::GetInt("PLAYER_MUTE_KEY", -1), -1);
}

// What the ear gets from each sound: short, soft at its edges, loud enough to hear and never harsh.
TEST(SoundBank, EverySoundIsShortSoftEdgedAndAudible)
{
    for (int i = 0; i < static_cast<int>(SoundCue::Count); ++i)
    {
        const auto cue = static_cast<SoundCue>(i);
        SCOPED_TRACE(ToString(cue));
        const auto& clip = SoundBank::Clip(cue);
        ASSERT_NE(clip, nullptr);
        const auto s = clip->Samples();
        float peak = 0.0f;
        double sum = 0.0;
        for (float v : s)
        {
            peak = std::max(peak, std::fabs(v));
            sum += static_cast<double>(v) * v;
        }
        const float rms = static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
        EXPECT_LE(clip->Seconds(), 1.5f);
        EXPECT_LE(peak, 0.9f);
        EXPECT_GT(20.0f * std::log10(rms), -30.0f);
        EXPECT_LT(std::fabs(s.front()), 0.02f);
        EXPECT_LT(std::fabs(s.back()), 0.02f);
        EXPECT_GT(SoundBank::Settings(cue).volume, 0.0f);
    }
    // The growing gates' whoosh is the brighter one: it moves more from sample to sample for its loudness.
    auto brightness = [](const Snow::AudioClip& clip)
    {
        const auto s = clip.Samples();
        double diff = 0.0;
        double power = 0.0;
        for (size_t i = 1; i < s.size(); ++i)
        {
            diff += std::fabs(s[i] - s[i - 1]);
            power += static_cast<double>(s[i]) * s[i];
        }
        return diff / std::sqrt(power * static_cast<double>(s.size()));
    };
    EXPECT_GT(brightness(*SoundBank::Clip(SoundCue::GateGrow)),
              1.5 * brightness(*SoundBank::Clip(SoundCue::GateShrink)));
    EXPECT_FLOAT_EQ(SoundBank::PentatonicPitch(0), 1.0f);
    EXPECT_NEAR(SoundBank::PentatonicPitch(5), 2.0f, 1e-5f);
    EXPECT_NEAR(SoundBank::PentatonicPitch(99), 4.0f, 1e-5f);
}

}  // namespace
}  // namespace SnowTest
