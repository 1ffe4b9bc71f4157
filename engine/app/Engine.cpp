#include "engine/app/Engine.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <exception>

namespace Snow
{

namespace
{
// Systems run game code (tween callbacks, UI handlers): an exception there is logged and the frame goes on.
template <typename F>
void Guarded(F&& f)
{
    try
    {
        f();
    }
    catch (const std::exception& e)
    {
        Log::Exception(e);
    }
}
}  // namespace

void Engine::AddSystems(Scene& scene)
{
    scene.AddSystem<PhysicsWorld>();
    scene.AddSystem<NavMeshWorld>();
    scene.AddSystem<TweenSystem>();
    scene.AddSystem<EventSystem>();
    scene.AddSystem<UISystem>();
    scene.AddSystem<AudioSystem>();
    scene.AddSystem<RenderSystem>();
}

Engine::Engine(std::unique_ptr<Platform> platform, EngineConfig config)
    : m_platform(std::move(platform)), m_config(config)
{
    Time::Reset();
    Input::Reset();
    Application::Reset();
    m_scene = std::make_unique<Scene>();
    AddSystems(*m_scene);
    m_physics = &m_scene->GetSystem<PhysicsWorld>();
    m_navigation = &m_scene->GetSystem<NavMeshWorld>();
    m_tweens = &m_scene->GetSystem<TweenSystem>();
    m_events = &m_scene->GetSystem<EventSystem>();
    m_audio = &m_scene->GetSystem<AudioSystem>();
    m_render = &m_scene->GetSystem<RenderSystem>();
    m_lastTime = m_platform->NowSeconds();
}

Engine::~Engine() { m_scene.reset(); }

std::unique_ptr<Platform> Engine::ReleasePlatform()
{
    m_scene.reset();
    return std::move(m_platform);
}

bool Engine::QuitRequested() const
{
    return m_quit || Application::QuitAsked() || m_platform->QuitRequested();
}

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

    scene.RunPendingStarts();
    StepPhysics(frameDt);
    scene.RunPendingStarts();

    // Frame hooks.
    scene.RunTicks(frameDt);
    // UI events: pointer presses, clicks and drags delivered to the UI.
    Guarded([&] { m_events->Update(frameDt); });
    // Tweens.
    Guarded([&] { m_tweens->Update(frameDt); });
    // Navigation: agents steer and move.
    Guarded([&] { m_navigation->Update(frameDt); });
    // Audio: sources mixed for the device.
    Guarded([&] { m_audio->Update(frameDt); });
    // Routines.
    scene.RunRoutines(frameDt);
    // Late hooks.
    scene.RunLateTicks(frameDt);
    // Drawing: the scene and the UI draw list, then what the game adds, then the frame is shown.
    if (m_drawing)
    {
        Guarded([&] { m_render->Draw(); });
        if (m_afterDraw)
            m_afterDraw();
        m_platform->Present();
    }
    // End of frame: end-of-frame routines, deferred destroys, a pending scene load.
    scene.RunEndOfFrame();
    Time::EndFrame();
    ++m_frames;
}

// The fixed steps the frame owes on scaled time, each: physics-tick hooks, then the step (bodies, trigger
// callbacks). A stall runs at most `maxPhysicsTicksPerFrame` of them and forgets the rest.
void Engine::StepPhysics(float frameDt)
{
    Scene& scene = *m_scene;
    m_physicsAccumulator += frameDt;
    int ticks = 0;
    while (m_physicsAccumulator >= Time::FixedDeltaTime && ticks < m_config.maxPhysicsTicksPerFrame)
    {
        Time::SetDeltaTimeOverride(Time::FixedDeltaTime);
        scene.RunPhysicsTicks(Time::FixedDeltaTime);
        Guarded([&] { m_physics->PhysicsStep(Time::FixedDeltaTime); });
        m_physicsAccumulator -= Time::FixedDeltaTime;
        ++ticks;
    }
    if (ticks == m_config.maxPhysicsTicksPerFrame)
        m_physicsAccumulator = std::min(m_physicsAccumulator, Time::FixedDeltaTime);
    Time::SetDeltaTimeOverride(frameDt);
}

void Engine::Run(long frames)
{
    while (!QuitRequested() && (frames <= 0 || m_frames < frames))
        Tick();
}

}  // namespace Snow
