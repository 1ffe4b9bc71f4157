#include "tests/support/AllocationCounter.h"

#include "engine/analytics/Analytics.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/content/GameContent.h"
#include "game/content/ObjectTemplates.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/MainCamera.h"
#include "game/crowd/PlayerController.h"
#include "game/data/ColorMgr.h"
#include "game/flow/MainGameMgr.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// A stretch this long is run before the crowd and the trees are laid out afresh, outside the timing.
constexpr int kFramesPerRun = 180;

/// A level in play: one crowd of `crowd` avatars in rows 0.5 apart and `trees` trees over the course
/// ahead of it, one every 4 units, steered by a drag that sweeps left and right.
class CrowdCourse
{
public:
    CrowdCourse(int crowd, int trees) : m_crowd(crowd), m_trees(trees)
    {
        Snow::Log::SetConsoleLevel(Snow::LogLevel::Error);
        m_engine = std::make_unique<Snow::Engine>(std::make_unique<Snow::HeadlessPlatform>());
        Snow::Random::Seed(7);
        RegisterGameContent();
        RegisterObjectTemplates();
        Snow::Analytics::UseMemoryBackend();

        Snow::Scene& scene = m_engine->GetScene();
        Snow::SceneObject* ground = scene.CreateObject("Ground");
        ground->SetLayer(Snow::Layers::NameToLayer("Ground"));
        ground->GetTransform().SetPosition({0.0f, -0.5f, 500.0f});
        ground->AddComponent<Snow::BoxCollider>()->SetSize({40.0f, 1.0f, 1400.0f});
        auto* colors = scene.CreateObject("ColorMgr")->AddComponent<ColorMgr>();
        colors->TreeColors = {Snow::Color::FromBytes(40, 160, 90)};
        Snow::SceneObject* camObj = scene.CreateObject("MainCamera");
        camObj->GetTransform().SetPosition({0.0f, 14.0f, -9.0f});
        camObj->GetTransform().SetEulerAngles({55.0f, 0.0f, 0.0f});
        auto* cam = camObj->AddComponent<MainCamera>();
        cam->m_camera = camObj->AddComponent<Snow::Camera>();
        m_ctrl = scene.CreateObject("PlayerController")->AddComponent<PlayerController>();
        Snow::SceneObject* start = scene.CreateObject("PatternStart");
        start->GetTransform().SetPosition({0.0f, 0.0f, -1000.0f});
        m_mgr = scene.CreateObject("MainGameMgr")->AddComponent<MainGameMgr>();
        m_mgr->m_playerCtrl = m_ctrl;
        m_mgr->m_colorMgr = colors;
        m_mgr->m_patternInitPos = &start->GetTransform();
        m_engine->Tick();
        Lay();
    }

    ~CrowdCourse()
    {
        Snow::Input::Reset();
        Snow::Analytics::Close();
    }

    /// One frame with the drag at its next point.
    void Frame()
    {
        const float t = static_cast<float>(m_frame++) * (1.0f / 60.0f);
        Snow::Input::SetRawPointer({540.0f + 260.0f * std::sin(t * 1.7f), 800.0f});
        m_engine->Tick();
    }

    bool RunOver() const { return m_frame >= kFramesPerRun; }

    /// Puts every pooled object back and lays out the crowd and the trees again.
    void Lay()
    {
        auto& pools = *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
        pools.RecoverAllPools();
        m_ctrl->Reset();
        const int columns = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(m_crowd))));
        const std::string human(Consts::Resource::Human);
        Avatar* first = nullptr;
        for (int i = 0; i < m_crowd; ++i)
        {
            Avatar* a = pools.GetObject(human)->GetComponent<Avatar>();
            const float x = (static_cast<float>(i % columns) - 0.5f * static_cast<float>(columns - 1)) * 0.5f;
            a->GetTransform().SetPosition({x, 0.0f, -0.5f * static_cast<float>(i / columns)});
            m_ctrl->AddAvatars(a, true);
            first = first ? first : a;
        }
        MainCamera::Instance()->SetTarget(&first->GetTransform());
        const std::string tree(Consts::Resource::TreeRoot);
        for (int i = 0; i < m_trees; ++i)
            pools.GetObject(tree)->GetTransform().SetPosition(
                {Snow::Random::Range(-4.0f, 4.0f), 0.0f, 6.0f + 4.0f * static_cast<float>(i)});
        m_mgr->OnStartUITap();
        Snow::Input::SetRawPointer({540.0f, 800.0f});
        Snow::Input::SetRawButton(0, true);
        m_frame = 0;
        m_engine->Tick();
    }

    int CrowdSize() const { return m_ctrl->GetAvatarCount(); }

private:
    std::unique_ptr<Snow::Engine> m_engine;
    PlayerController* m_ctrl = nullptr;
    MainGameMgr* m_mgr = nullptr;
    int m_crowd;
    int m_trees;
    int m_frame = 0;
};

// One frame tick of the game in play, with the physics ticks it runs, for a crowd among trees: the trees
// score, shake, pop up and knock avatars out, whose parts then fly and fall. Without trees it is the crowd
// alone: steering, ground checks, skid marks, poses, snow spray and the camera.
void BM_CrowdFrame(benchmark::State& state)
{
    CrowdCourse course(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::int64_t allocations = 0;
    std::int64_t frames = 0;
    double crowdSum = 0.0;
    for (auto _ : state)
    {
        if (course.RunOver())
        {
            state.PauseTiming();
            course.Lay();
            state.ResumeTiming();
        }
        const std::int64_t before = SnowTest::AllocationCount();
        course.Frame();
        allocations += SnowTest::AllocationCount() - before;
        crowdSum += course.CrowdSize();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["crowd"] = crowdSum / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"crowd", "trees"})
    ->Args({30, 100})
    ->Args({300, 100})
    ->Args({1000, 100})
    ->Args({300, 0})
    ->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
