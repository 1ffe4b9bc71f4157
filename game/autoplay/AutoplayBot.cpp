#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/ShopVisit.h"

#include "engine/core/Time.h"
#include "engine/core/Trig.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Consts.h"
#include "game/course/CourseTuning.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/CrowdSpan.h"
#include "game/crowd/MainCamera.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/FinishUI.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/StartUI.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr float kAimAhead = 1.0f;
constexpr float kFinishSteadiness = 0.25f;

// Where the finger rests while steering: the middle of the screen, in its lower half.
Snow::Vector2 SteeringAnchor()
{
    return {0.5f * static_cast<float>(Snow::Screen::Width()),
            0.35f * static_cast<float>(Snow::Screen::Height())};
}

bool Shown(const UIWindow* window)
{
    return window && window->Actived();
}

// The point to tap on `button`: its middle, when the front-most thing there is the button itself.
bool TapPoint(Snow::SceneObject& button, Snow::Vector2& at)
{
    if (!button.ActiveInHierarchy())
        return false;
    Snow::RectTransform* rect = button.GetComponent<Snow::RectTransform>();
    if (!rect)
        return false;
    const Snow::Rect r = rect->WorldRect();
    at = {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    static std::vector<Snow::RaycastResult> hits;
    Snow::EventSystem::Current().RaycastAll(at, hits);
    return !hits.empty() && hits.front().gameObject &&
           hits.front().gameObject->GetTransform().IsChildOf(button.GetTransform());
}
// How far along the course from `from` the screen shows the ground: what a player can read ahead.
float VisibleAhead(const Snow::Vector2& from)
{
    MainCamera* main = MainCamera::Instance();
    const Snow::Camera* cam = main ? main->Camera() : nullptr;
    if (!cam)
        return 1000.0f;
    const float w = static_cast<float>(Snow::Screen::Width());
    const float h = static_cast<float>(Snow::Screen::Height());
    float ahead = 0.0f;
    for (float d = 1.0f; d <= 80.0f; d += 1.0f)
    {
        const Snow::Vector3 p = cam->WorldToScreenPoint(Snow::Vector3(from.x, 0.0f, from.y + d));
        if (p.x < 0.0f || p.x > w || p.y < 0.0f || p.y > h)
            break;
        ahead = d;
    }
    return ahead;
}
}  // namespace

AutoplayBot::AutoplayBot() : AutoplayBot(Settings{}) {}

AutoplayBot::Settings AutoplayBot::ForSkill(Skill skill)
{
    Settings s;
    s.skill = skill;
    if (skill == Skill::Sloppy)
    {
        // A casual player: reads little more than half as far down the slope, looks again only every half
        // second, misplaces things by more than a skier's width and drags with a loose, wandering finger.
        s.reactionTime = 0.5f;
        s.handJitter = 0.45f;
        s.jitterPeriod = 0.5f;
        s.misjudge = 0.6f;
        s.planner.horizon = 22.0f;
    }
    return s;
}

std::optional<AutoplayBot::Skill> AutoplayBot::SkillNamed(std::string_view name)
{
    static constexpr std::pair<std::string_view, Skill> kNames[] = {
        {"careful", Skill::Careful}, {"sloppy", Skill::Sloppy}, {"idle", Skill::Idle}, {"bank", Skill::Bank}};
    for (const auto& [word, skill] : kNames)
        if (word == name)
            return skill;
    return std::nullopt;
}

AutoplayBot::AutoplayBot(Settings settings)
    : m_settings(settings), m_planner(settings.planner), m_noise(settings.seed)
{
}

void AutoplayBot::Release()
{
    if (m_pointer != Pointer::Up)
        Snow::Input::SetRawButton(0, false);
    m_pointer = Pointer::Up;
}

void AutoplayBot::Drive()
{
    ++m_frame;
    // The frame about to run has not started yet; the last one's length is the best guess of its length.
    const float dt = Snow::Time::DeltaTime();
    MainGameMgr* mgr = MainGameMgr::Instance();
    if (!mgr)
    {
        Release();
        return;
    }
    // A tap is a press in one frame and a release in the next.
    if (m_pointer == Pointer::Tapping)
    {
        Release();
        return;
    }
    const GameState state = mgr->State();
    if (state == GameState::Play || state == GameState::Finish)
        DriveSteering(*mgr, dt);
    else
        DriveScreens(*mgr, dt);
}

Snow::SceneObject* AutoplayBot::ButtonToTap(MainGameMgr& mgr, float& delay) const
{
    MainGameUIMgr* ui = MainGameUIMgr::Instance();
    if (!ui)
        return nullptr;
    if (mgr.State() == GameState::Init)
    {
        UIWindow* start = ui->FindUI(Consts::UI::StartUI);
        if (!Shown(start))
            return nullptr;
        delay = m_settings.tapDelay;
        const StartUI* startUI = start->GetSceneObject().GetComponent<StartUI>();
        if (m_settings.shops && startUI)
            if (Snow::SceneObject* shopping = ShopVisit::NextTap(*startUI))
                return shopping;
        // The start screen's tap control acts on the press.
        Snow::EventTrigger* tap = start->GetSceneObject().GetComponentInChildren<Snow::EventTrigger>();
        return tap ? &tap->GetSceneObject() : nullptr;
    }
    UIWindow* window = ui->FindUI(Consts::UI::FinishUI);
    FinishUI* finish = Shown(window) ? window->GetSceneObject().GetComponent<FinishUI>() : nullptr;
    if (!finish)
        return nullptr;
    delay = m_settings.finishTapDelay;
    // The screen takes its replay button away once tapped: one replay a screen.
    if (m_settings.watchReplays && finish->m_watchReplay &&
        finish->m_watchReplay->GetSceneObject().ActiveInHierarchy())
        return &finish->m_watchReplay->GetSceneObject();
    for (Snow::Button* button : {finish->m_clickContinue, finish->m_loseTryAgain})
        if (button && button->GetSceneObject().ActiveInHierarchy())
            return &button->GetSceneObject();
    return nullptr;
}

void AutoplayBot::DriveScreens(MainGameMgr& mgr, float dt)
{
    if (m_pointer == Pointer::Steering)
        Release();
    if (m_steeringLevel)
    {
        m_steeringLevel = false;
        m_course.Clear();
    }
    m_sinceTap += dt;

    float delay = 0.0f;
    Snow::SceneObject* button = ButtonToTap(mgr, delay);
    Snow::Vector2 at{0.0f};
    // A person may press a screen as it fades in; the bot taps only screens that stand still, so that its
    // taps do not hang on how a fade is drawn.
    const LoadingTransitionMgr* fade = LoadingTransitionMgr::Instance();
    if (!button || (fade && fade->Covering()) || !TapPoint(*button, at))
    {
        m_waitingOn = nullptr;
        m_readyFor = 0.0f;
        return;
    }
    if (button != m_waitingOn)
    {
        m_waitingOn = button;
        m_readyFor = 0.0f;
        m_sinceTap = m_settings.retapDelay;
    }
    m_readyFor += dt;
    if (m_readyFor < delay || m_sinceTap < m_settings.retapDelay)
        return;
    Snow::Input::SetRawPointer(at);
    Snow::Input::SetRawButton(0, true);
    m_pointer = Pointer::Tapping;
    m_sinceTap = 0.0f;
    ++m_taps;
}

void AutoplayBot::MeasureCrowd(const PlayerController& player)
{
    const CrowdSpan span = CrowdSpan::Of(player.Avatars());
    m_crowd.reference = {0.5f * (span.minX + span.maxX), span.frontZ};
    m_crowd.offsets.clear();
    for (const Avatar* a : player.Avatars())
    {
        const Snow::Vector3 p = a->GetTransform().Position();
        m_crowd.offsets.push_back({p.x - m_crowd.reference.x, p.z - span.frontZ});
    }
    m_crowd.speed = player.Avatars().front()->Speed();
    m_crowd.visibleAhead = VisibleAhead(m_crowd.reference);
}

float AutoplayBot::FollowLine() const
{
    if (m_line.empty())
        return 0.0f;
    // Aim one unit ahead on the line of the last look: close enough to follow it, far enough not to wobble.
    const float sliceDepth = m_planner.GetSettings().sliceDepth;
    const float at = (m_crowd.reference.y + kAimAhead - m_lineZ) / sliceDepth;
    const float last = static_cast<float>(m_line.size() - 1);
    const float t = std::clamp(at, 0.0f, last);
    const size_t i = static_cast<size_t>(std::floor(t));
    const size_t j = std::min(i + 1, m_line.size() - 1);
    const float targetX = m_line[i] + (m_line[j] - m_line[i]) * (t - static_cast<float>(i));
    const float heading =
        Snow::Mathf::Atan((targetX - m_crowd.reference.x) / kAimAhead) * 180.0f / 3.14159265f;
    return std::clamp(heading / CourseTuning::SkierFullTurnDegrees, -1.0f, 1.0f);
}

float AutoplayBot::NextUnit()
{
    // splitmix64: a private sequence, so that the bot's hand and eye never shift the game's own draws.
    std::uint64_t z = (m_noise += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
}

float AutoplayBot::NextJitter(float dt)
{
    if (m_settings.handJitter <= 0.0f)
        return 0.0f;
    m_jitterTime += dt;
    if (m_jitterTime >= m_settings.jitterPeriod)
    {
        m_jitterTime = 0.0f;
        m_jitterFrom = m_jitterTo;
        m_jitterTo = (2.0f * NextUnit() - 1.0f) * m_settings.handJitter;
    }
    const float k = m_settings.jitterPeriod > 0.0f ? m_jitterTime / m_settings.jitterPeriod : 1.0f;
    m_jitter = m_jitterFrom + (m_jitterTo - m_jitterFrom) * k;
    return m_jitter;
}

void AutoplayBot::See()
{
    const std::vector<CourseFeature>& course = m_course.Features();
    // A new level: every thing gets the error the bot will make about it on this course.
    if (m_misjudged.size() != course.size())
    {
        m_misjudged.resize(course.size());
        for (float& e : m_misjudged) e = (2.0f * NextUnit() - 1.0f) * m_settings.misjudge;
    }
    m_seen.assign(course.begin(), course.end());
    for (size_t i = 0; i < m_seen.size(); ++i) m_seen[i].x += m_misjudged[i];
}

std::optional<float> AutoplayBot::FixedSteering() const
{
    switch (m_settings.skill)
    {
        case Skill::Idle:
            return 0.0f;
        case Skill::Bank:
            // Odd seeds hug the bank on world +x, even ones the other, so a set of seeds tries both.
            return (m_settings.seed & 1u) ? 1.0f : -1.0f;
        case Skill::Careful:
        case Skill::Sloppy:
            return std::nullopt;
    }
    return std::nullopt;
}

float AutoplayBot::PlannedSteering(MainGameMgr& mgr, const PlayerController& player, float dt)
{
    if (!m_steeringLevel || !m_course.IsRead())
    {
        m_course.Read(mgr);
        m_steeringLevel = true;
        m_line.clear();
        m_misjudged.clear();
    }
    m_course.Refresh(dt);
    MeasureCrowd(player);

    m_sincePlan += dt;
    if (m_line.empty() || m_sincePlan >= m_settings.reactionTime)
    {
        m_sincePlan = 0.0f;
        See();
        m_planner.Plan(m_crowd, m_seen, mgr.State() == GameState::Finish);
        m_line = m_planner.Line();
        m_lineZ = m_crowd.reference.y;
    }
    // Behind the finish line there is time to aim: the hand is steadier at the bonus row.
    const float steadiness = mgr.State() == GameState::Finish ? kFinishSteadiness : 1.0f;
    return std::clamp(FollowLine() + steadiness * NextJitter(dt), -1.0f, 1.0f);
}

void AutoplayBot::DriveSteering(MainGameMgr& mgr, float dt)
{
    m_waitingOn = nullptr;
    PlayerController* player = PlayerController::Instance();
    if (!player || player->GetAvatarCount() == 0)
    {
        Release();
        return;
    }
    const std::optional<float> fixed = FixedSteering();
    m_steering = fixed ? *fixed : PlannedSteering(mgr, *player, dt);
    const Snow::Vector2 anchor = SteeringAnchor();
    if (m_pointer != Pointer::Steering)
    {
        // The press itself steers nothing; the drag starts in the next frame.
        Snow::Input::SetRawPointer(anchor);
        Snow::Input::SetRawButton(0, true);
        m_pointer = Pointer::Steering;
        return;
    }
    // The controller steers by how far the finger is from where it went down, reaching a full turn at
    // its half width, and a drag to the left turns toward +x.
    Snow::Input::SetRawPointer({anchor.x - m_steering * player->ScreenHalfWidth(), anchor.y});
}
