#pragma once

#include "engine/analytics/Analytics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/content/GameContent.h"
#include "game/content/ObjectTemplates.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/AvatarModelRoot.h"
#include "game/crowd/MainCamera.h"
#include "game/crowd/PlayerController.h"
#include "game/data/ColorMgr.h"
#include "game/flow/MainGameMgr.h"
#include "game/objects/FinalRewardCreator.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace SnowTest
{

/// A small game scene: game manager, player controller, follow camera, bonus-block creator, colour themes
/// and a long flat ground on the "Ground" layer, with the game's own templates and pools. The course is
/// empty and its finish line sits far behind the start, so a test places exactly the objects it needs.
/// After construction the level has started (state Init) with its first avatar at the origin.
class CrowdWorld : public EngineTest
{
protected:
    explicit CrowdWorld(int screenWidth = 1080)
    {
        Snow::Screen::SetSize(screenWidth, screenWidth * 16 / 9);
        RegisterGameContent();
        RegisterObjectTemplates();
        m_analytics = &Snow::Analytics::UseMemoryBackend();

        Snow::Scene& scene = GetScene();
        Snow::SceneObject* ground = scene.CreateObject("Ground");
        ground->SetLayer(Snow::Layers::NameToLayer("Ground"));
        ground->GetTransform().SetPosition({0.0f, -0.5f, 500.0f});
        ground->AddComponent<Snow::BoxCollider>()->SetSize({40.0f, 1.0f, 1400.0f});

        Snow::SceneObject* colors = scene.CreateObject("ColorMgr");
        auto* colorMgr = colors->AddComponent<ColorMgr>();
        colorMgr->TreeColors = {Snow::Color::FromBytes(40, 160, 90), Snow::Color::FromBytes(220, 90, 60)};
        colorMgr->TreeShadowColors = colorMgr->TreeColors;
        colorMgr->ProgressBarColor = colorMgr->TreeColors;
        colorMgr->ProgressDirectorColor = colorMgr->TreeColors;

        Snow::SceneObject* camObj = scene.CreateObject("MainCamera");
        camObj->GetTransform().SetPosition({0.0f, 14.0f, -9.0f});
        camObj->GetTransform().SetEulerAngles({55.0f, 0.0f, 0.0f});
        auto* camera = camObj->AddComponent<Snow::Camera>();
        m_cam = camObj->AddComponent<MainCamera>();
        m_cam->m_camera = camera;

        m_ctrl = scene.CreateObject("PlayerController")->AddComponent<PlayerController>();
        m_rewards = scene.CreateObject("FinalRewardCreator")->AddComponent<FinalRewardCreator>();
        m_rewards->m_xRange = {-3.0f, 3.0f};
        m_rewards->m_colors = {Snow::Color::FromBytes(255, 90, 90), Snow::Color::FromBytes(90, 200, 255),
                               Snow::Color::FromBytes(255, 220, 60)};
        m_patternStart = scene.CreateObject("PatternStart");
        m_patternStart->GetTransform().SetPosition({0.0f, 0.0f, -1000.0f});

        Snow::SceneObject* mgrObj = scene.CreateObject("MainGameMgr");
        m_mgr = mgrObj->AddComponent<MainGameMgr>();
        m_mgr->m_playerCtrl = m_ctrl;
        m_mgr->m_finalRewardCreator = m_rewards;
        m_mgr->m_colorMgr = colorMgr;
        m_mgr->m_patternInitPos = &m_patternStart->GetTransform();
        RunFrames(1);
    }

    ~CrowdWorld() override
    {
        Snow::Input::Reset();
        Snow::Analytics::Close();
    }

    static Quarn::Pool::PoolManager& Pools()
    {
        return *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    }
    static Quarn::Event::EventManager& Events()
    {
        return *Quarn::Singleton<Quarn::Event::EventManager>::Instance();
    }

    /// The first avatar of the level.
    Avatar* Leader() const { return m_ctrl->InitAvatar(); }

    /// A free object of `pool` at world `pos`.
    Snow::SceneObject* Take(std::string_view pool, const Snow::Vector3& pos)
    {
        Snow::SceneObject* obj = Pools().GetObject(std::string(pool));
        obj->GetTransform().SetPosition(pos);
        return obj;
    }

    template <typename T>
    T* Place(std::string_view pool, const Snow::Vector3& pos)
    {
        return Take(pool, pos)->GetComponent<T>();
    }

    /// An avatar from the pool added to the crowd at `pos`.
    Avatar* AddCrowdAvatar(const Snow::Vector3& pos, bool showEffect = false)
    {
        Avatar* a = Place<Avatar>(Consts::Resource::Human, pos);
        m_ctrl->AddAvatars(a, showEffect);
        return a;
    }

    /// A waiting skier at `pos` with its payload applied.
    Avatar* AddRescue(const Snow::Vector3& pos, const std::string& payload = "")
    {
        Avatar* a = Place<Avatar>(Consts::Resource::Human, pos);
        a->Init(payload);
        return a;
    }

    /// Moves the first avatar to `pos` (the level put it at the origin).
    Avatar* LeaderAt(const Snow::Vector3& pos)
    {
        Leader()->GetTransform().SetPosition(pos);
        m_cam->SetTarget(&Leader()->GetTransform());
        return Leader();
    }

    void StartPlay() { m_mgr->OnStartUITap(); }

    /// Holds the primary pointer at `x` pixels from this frame on (pressed there when `press`).
    static void Hold(float x, float y = 500.0f)
    {
        Snow::Input::SetRawPointer({x, y});
        Snow::Input::SetRawButton(0, true);
    }
    static void Release() { Snow::Input::SetRawButton(0, false); }

    /// Active objects of a pool (in use).
    static int InUse(std::string_view pool)
    {
        int n = 0;
        for (const auto& obj : Pools().GetAllObjs(std::string(pool)))
            if (obj && obj->ActiveSelf())
                ++n;
        return n;
    }
    static int PoolSize(std::string_view pool)
    {
        return static_cast<int>(Pools().GetAllObjs(std::string(pool)).size());
    }

    MainGameMgr* m_mgr = nullptr;
    PlayerController* m_ctrl = nullptr;
    MainCamera* m_cam = nullptr;
    FinalRewardCreator* m_rewards = nullptr;
    Snow::SceneObject* m_patternStart = nullptr;
    Snow::MemoryAnalytics* m_analytics = nullptr;
};

/// Counts ON_AVATAR_LEAVE_TEAM and ON_TRIGGER_TREE while alive.
class EventCounter : public Quarn::Event::IEventListener
{
public:
    EventCounter()
    {
        auto& bus = *Quarn::Singleton<Quarn::Event::EventManager>::Instance();
        bus.RegisterListener(EventId(EGameEventTypes::ON_AVATAR_LEAVE_TEAM), this, 100);
        bus.RegisterListener(EventId(EGameEventTypes::ON_TRIGGER_TREE), this, 100);
    }
    ~EventCounter() override
    {
        if (!Quarn::Singleton<Quarn::Event::EventManager>::Has())
            return;
        auto& bus = *Quarn::Singleton<Quarn::Event::EventManager>::Instance();
        bus.RemoveListener(EventId(EGameEventTypes::ON_AVATAR_LEAVE_TEAM), this);
        bus.RemoveListener(EventId(EGameEventTypes::ON_TRIGGER_TREE), this);
    }
    Quarn::Event::OptionalEventResult OnEvent(int eventName, const std::any&) override
    {
        if (eventName == EventId(EGameEventTypes::ON_AVATAR_LEAVE_TEAM))
            ++leaves;
        else
            ++trees;
        return std::nullopt;
    }
    int leaves = 0;
    int trees = 0;
};

}  // namespace SnowTest
