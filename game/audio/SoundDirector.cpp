#include "game/audio/SoundDirector.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/events/EventListener.h"
#include "framework/events/Singleton.h"
#include "game/audio/SoundBank.h"
#include "game/base/GameEnums.h"
#include "game/course/GateTypes.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/MainCamera.h"
#include "game/crowd/PlayerController.h"
#include "game/data/PlayerDataMgr.h"
#include "game/flow/MainGameMgr.h"

#include <algorithm>
#include <cmath>

namespace
{
// Listeners of the game's rules run first, so a tree's tick already knows the new streak.
constexpr int kListenPriority = -10;
// A pause longer than this between pickups starts the climb again. [Units: seconds]
constexpr float kPickupRunGap = 1.2f;
// How fast the bed follows the crowd. [Units: 1/seconds]
constexpr float kBedFollow = 3.0f;
// The crowd size at which the bed is at its fullest.
constexpr float kFullCrowd = 300.0f;
constexpr float kVariations[] = {1.0f, 0.94f, 1.05f, 0.97f};

GameState StateNow()
{
    MainGameMgr* mgr = MainGameMgr::Instance();
    return mgr ? mgr->State() : GameState::Init;
}
}  // namespace

SoundDirector::SoundDirector() : m_listener(std::make_unique<Quarn::Event::EventListener>()) {}

SoundDirector::~SoundDirector() = default;

void SoundDirector::OnCreate()
{
    auto loop = [this](std::shared_ptr<const Snow::AudioClip> clip)
    {
        auto* s = GetSceneObject().AddComponent<Snow::AudioSource>();
        s->SetClip(std::move(clip));
        s->SetLoop(true);
        s->SetVolume(0.0f);
        // Made outside a scene build, the source came alive before it had a clip to start.
        s->Play();
        return s;
    };
    m_wind = loop(Snow::AudioClip::Wind());
    m_skis = loop(Snow::AudioClip::SnowScrape());
}

void SoundDirector::Listen(int eventId, void (SoundDirector::*handler)(const std::any&))
{
    m_listener->ListenForEvent(
        eventId,
        [this, handler](const std::any& data) -> Quarn::Event::OptionalEventResult
        {
            (this->*handler)(data);
            return std::nullopt;
        },
        false, kListenPriority);
}

void SoundDirector::OnStart()
{
    Listen(EventId(EGameEventTypes::ON_RESCUE_AVATAR), &SoundDirector::OnRescue);
    Listen(EventId(EGameEventTypes::ON_AVATAR_KNOCK_OUT), &SoundDirector::OnKnockOut);
    Listen(EventId(EGameEventTypes::ON_PASS_GROWTH_PLATFORM), &SoundDirector::OnGate);
    Listen(EventId(EGameEventTypes::ON_TRIGGER_TREE), &SoundDirector::OnTree);
    Listen(EventId(EGameEventTypes::ON_SLOPE_JUMP), &SoundDirector::OnJump);
    Listen(EventId(EGameEventTypes::ON_SLOPE_LANDING), &SoundDirector::OnLanding);
    Listen(EventId(EGameEventTypes::ON_FINISH_LINE), &SoundDirector::OnFinish);
    Listen(EventId(EGameEventTypes::ON_LEVEL_FAILED), &SoundDirector::OnFailed);
    Listen(EventId(EGameEventTypes::ON_HIT_FINAL_REWARD), &SoundDirector::OnBonus);
    Listen(EventId(EGameEventTypes::ON_COIN_COUNT), &SoundDirector::OnCoin);
    Listen(EventId(EGameEventTypes::ON_CLICK_BUTTON), &SoundDirector::OnClick);
    Listen(EventId(EGameEventTypes::ON_CLICK_RUNNER_START_UI_START), &SoundDirector::OnClick);
    Listen(EventId(EGameEventTypes::ON_CLICK_RUNNER_END_UI_CONTINUE), &SoundDirector::OnClick);
    const bool stored = Quarn::Singleton<PlayerDataMgr>::Instance()->Mute();
    Snow::AudioSystem::SetMuted(s_mutedFromStart || stored);
}

void SoundDirector::OnDestroy()
{
    if (m_listener)
        m_listener->Destroy();
}

void SoundDirector::SetMuted(bool muted)
{
    s_mutedFromStart = false;
    Snow::AudioSystem::SetMuted(muted);
    Quarn::Singleton<PlayerDataMgr>::Instance()->SetMute(muted);
}

void SoundDirector::Request(SoundCue cue, float pitch, float pan)
{
    const size_t i = static_cast<size_t>(cue);
    if (i >= m_pending.size())
        return;
    ++m_requested[i];
    ++m_pending[i].count;
    m_pending[i].panSum += std::isfinite(pan) ? Snow::Mathf::Clamp(pan, -1.0f, 1.0f) : 0.0f;
    if (pitch > 0.0f)
        m_pending[i].pitch = pitch;
}

float SoundDirector::PanOf(const Snow::Vector3& world)
{
    const MainCamera* main = MainCamera::Instance();
    const Snow::Camera* cam = main ? main->Camera() : nullptr;
    const float width = static_cast<float>(Snow::Screen::Width());
    if (!cam || width <= 0.0f)
        return 0.0f;
    const float x = cam->WorldToScreenPoint(world).x / width;
    return kPanWidth * Snow::Mathf::Clamp(2.0f * x - 1.0f, -1.0f, 1.0f);
}

float SoundDirector::CrowdPan()
{
    const MainCamera* main = MainCamera::Instance();
    const Snow::Transform* target = main ? main->GetTarget() : nullptr;
    return target ? PanOf(target->Position()) : 0.0f;
}

namespace
{
// Where the skier an event carries is heard; the crowd's place when it carries none.
float PanOfAvatar(const std::any& data)
{
    if (const auto* avatar = std::any_cast<Avatar*>(&data); avatar && *avatar)
        return SoundDirector::PanOf((*avatar)->GetTransform().Position());
    return 0.0f;
}
}  // namespace

void SoundDirector::OnRescue(const std::any& data)
{
    Request(SoundCue::Pickup, SoundBank::PentatonicPitch(m_pickupRun++), PanOfAvatar(data));
    m_sincePickup = 0.0f;
}

void SoundDirector::OnKnockOut(const std::any& data)
{
    m_pickupRun = 0;
    Request(SoundCue::KnockOut, 0.0f, PanOfAvatar(data));
}

void SoundDirector::OnGate(const std::any& data)
{
    const auto* type = std::any_cast<GrowthPlatformType>(&data);
    const GateTypeInfo* gate = type ? FindGateType(*type) : nullptr;
    Request(gate && gate->Shrinks() ? SoundCue::GateShrink : SoundCue::GateGrow, 0.0f, CrowdPan());
}

void SoundDirector::OnTree(const std::any&)
{
    MainGameMgr* mgr = MainGameMgr::Instance();
    const int streak = mgr ? mgr->CurrentFeverNum() : 1;
    Request(SoundCue::TreeTick, SoundBank::PentatonicPitch(streak - 1), CrowdPan());
}

void SoundDirector::OnJump(const std::any& data)
{
    Request(SoundCue::RampLaunch, 0.0f, PanOfAvatar(data));
}

void SoundDirector::OnLanding(const std::any& data)
{
    Request(SoundCue::RampLanding, 0.0f, PanOfAvatar(data));
}

void SoundDirector::OnFinish(const std::any&)
{
    m_bonusValues.clear();
    m_coinTicks = 0;
    Request(SoundCue::Fanfare);
}

void SoundDirector::OnFailed(const std::any&)
{
    Request(SoundCue::Fail);
}

void SoundDirector::OnBonus(const std::any& data)
{
    const int* value = std::any_cast<int>(&data);
    const int v = value ? *value : 0;
    auto at = std::lower_bound(m_bonusValues.begin(), m_bonusValues.end(), v);
    if (at == m_bonusValues.end() || *at != v)
        at = m_bonusValues.insert(at, v);
    Request(SoundCue::BonusHit, SoundBank::PentatonicPitch(static_cast<int>(at - m_bonusValues.begin())),
            CrowdPan());
}

void SoundDirector::OnCoin(const std::any&)
{
    Request(SoundCue::CoinTick, SoundBank::PentatonicPitch(m_coinTicks++ / 4));
}

void SoundDirector::OnClick(const std::any&)
{
    Request(SoundCue::Click);
}

void SoundDirector::Tick(float dt)
{
    // An "m" typed into a text field is a letter, not the mute key.
    if (Snow::Input::GetKeyDown(Snow::KeyCode::M) && !Snow::Input::TextInputWanted())
        SetMuted(!Snow::AudioSystem::Muted());
    m_sincePickup += dt;
    if (m_sincePickup > kPickupRunGap)
        m_pickupRun = 0;
    UpdateBed(dt);
}

void SoundDirector::UpdateBed(float dt)
{
    const GameState state = StateNow();
    const bool skiing = state == GameState::Play || state == GameState::Finish;
    const PlayerController* player = PlayerController::Instance();
    const float crowd = skiing && player ? static_cast<float>(player->GetAvatarCount()) : 0.0f;
    // Loudness grows with the logarithm of the crowd: the tenth skier is heard, the three hundredth barely.
    const float swell = Snow::Mathf::Clamp01(std::log2(1.0f + crowd) / std::log2(1.0f + kFullCrowd));
    const float windTarget = skiing ? 0.1f + 0.12f * swell : 0.05f;
    const float skiTarget = skiing && crowd > 0.0f ? 0.05f + 0.17f * swell : 0.0f;
    const float k = Snow::Mathf::Clamp01(dt * kBedFollow);
    m_wind->SetVolume(m_wind->GetVolume() + (windTarget - m_wind->GetVolume()) * k);
    m_skis->SetVolume(m_skis->GetVolume() + (skiTarget - m_skis->GetVolume()) * k);
    m_skis->SetPitch(0.9f + 0.15f * swell);
}

void SoundDirector::LateTick(float)
{
    Flush();
}

void SoundDirector::Flush()
{
    Snow::AudioSystem* audio = GetSceneObject().GetScene().FindSystem<Snow::AudioSystem>();
    // No device, nothing to hear: the requests are counted and dropped, and no clip is ever made.
    const bool audible = audio && audio->HasDevice();
    for (size_t i = 0; i < m_pending.size(); ++i)
    {
        Pending& p = m_pending[i];
        if (p.count == 0)
            continue;
        const auto cue = static_cast<SoundCue>(i);
        if (audible)
        {
            Snow::VoiceSettings s = SoundBank::Settings(cue);
            // Many at once sound a little fuller, never many times louder.
            const float fuller = std::min(1.4f, 1.0f + 0.1f * std::log2(static_cast<float>(p.count)));
            s.volume = std::min(1.0f, s.volume * fuller);
            s.pitch = p.pitch;
            s.pan = p.panSum / static_cast<float>(p.count);
            if (cue == SoundCue::KnockOut || cue == SoundCue::RampLanding)
                s.pitch *= kVariations[static_cast<size_t>(m_variation++) % std::size(kVariations)];
            if (audio->PlayOneShot(SoundBank::Clip(cue), s))
            {
                ++m_played[i];
                m_lastPlayed[i] = s;
            }
        }
        p = Pending{};
    }
}
