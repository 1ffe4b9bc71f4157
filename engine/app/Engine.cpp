#include "engine/app/Engine.h"

#include "engine/core/Time.h"
#include "engine/platform/Input.h"

#include <algorithm>

namespace Snow
{

Engine::Engine(std::unique_ptr<Platform> platform, EngineConfig config)
    : m_platform(std::move(platform)), m_config(config)
{
    Time::Reset();
    Input::Reset();
    m_scene = std::make_unique<Scene>();
    m_lastTime = m_platform->NowSeconds();
}

Engine::~Engine() { m_scene.reset(); }

void Engine::Tick()
{
    Scene& scene = *m_scene;

    // Input.
    m_platform->PollEvents();
    const double now = m_platform->NowSeconds();
    float dt = m_config.headlessFrameTime;
    if (!m_platform->IsHeadless())
        dt = std::clamp(static_cast<float>(now - m_lastTime), 0.0f, m_config.maxFrameTime);
    m_lastTime = now;
    if (!m_platform->HasFocus())
        dt = 0.0f;
    if (m_inputDriver)
        m_inputDriver();
    if (m_frameTimeSource)
        dt = m_frameTimeSource(dt);
    Input::BeginFrame(dt);
    Time::BeginFrame(dt);
    const float frameDt = Time::DeltaTime();

    // Physics ticks at the fixed step, on scaled time.
    scene.RunPendingStarts();
    m_physicsAccumulator += frameDt;
    int ticks = 0;
    while (m_physicsAccumulator >= Time::FixedDeltaTime && ticks < m_config.maxPhysicsTicksPerFrame)
    {
        Time::SetDeltaTimeOverride(Time::FixedDeltaTime);
        scene.RunPhysicsTicks(Time::FixedDeltaTime);
        scene.RunSystemsPhysicsStep(Time::FixedDeltaTime);
        m_physicsAccumulator -= Time::FixedDeltaTime;
        ++ticks;
    }
    if (ticks == m_config.maxPhysicsTicksPerFrame)
        m_physicsAccumulator = std::min(m_physicsAccumulator, Time::FixedDeltaTime);
    Time::SetDeltaTimeOverride(frameDt);

    // Frame ticks, tweens, routines, late ticks.
    scene.RunPendingStarts();
    scene.RunTicks(frameDt);
    scene.RunSystemsUpdate(frameDt);
    scene.RunRoutines(frameDt);
    scene.RunLateTicks(frameDt);

    // Drawing, then the end of the frame.
    scene.RunSystemsDraw();
    if (m_afterDraw)
        m_afterDraw();
    m_platform->Present();
    scene.RunEndOfFrame();
    Time::EndFrame();
    ++m_frames;
}

void Engine::Run(long frames)
{
    while (!QuitRequested() && (frames <= 0 || m_frames < frames))
        Tick();
}

}  // namespace Snow
