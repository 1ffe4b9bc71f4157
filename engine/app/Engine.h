#pragma once

#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>

namespace Snow
{

class AudioSystem;
class EventSystem;
class NavMeshWorld;
class PhysicsWorld;
class RenderSystem;
class TweenSystem;

struct EngineConfig
{
    /// Frame time of headless runs; they never sleep, so a run is repeatable. [Units: seconds]
    float headlessFrameTime = 1.0f / 60.0f;
    /// Longest frame a windowed run simulates, so a stall does not turn into a burst of physics. [seconds]
    float maxFrameTime = 0.1f;
    /// Physics ticks one frame may run at most.
    int maxPhysicsTicksPerFrame = 8;
};

/// Owns the platform, the scene and the engine's systems, and runs the frame. The systems are made here,
/// once, in the order the frame runs them, and `Tick` calls each stage by name, top to bottom:
///   input -> physics (per fixed step: physics-tick hooks, the step, trigger callbacks) -> frame hooks
///   -> UI events -> tweens -> navigation -> audio -> routines -> late hooks -> drawing
///   -> end of frame (end-of-frame routines, destroys, scene load).
/// The systems are made in the order physics, navigation, tweens, UI events, UI, audio, drawing, and die
/// in the reverse order.
class Engine
{
public:
    explicit Engine(std::unique_ptr<Platform> platform, EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& GetScene() { return *m_scene; }
    Platform& GetPlatform() { return *m_platform; }

    /// One frame.
    void Tick();
    /// Frames until `frames` have run (0: until quit) or the platform asks to quit.
    void Run(long frames);
    bool QuitRequested() const;
    void RequestQuit() { m_quit = true; }

    /// Called every frame after the platform's events and before input is latched: the autoplay bot and
    /// scripted tests write the raw pointer here, through the same path the mouse takes.
    void SetInputDriver(std::function<void()> driver) { m_inputDriver = std::move(driver); }
    /// Called every frame after the input driver: given the measured frame time, returns the one to run.
    /// A replay runs the recorded steps this way. [Units: seconds of unscaled frame time]
    void SetFrameTimeSource(std::function<float(float measured)> source) { m_frameTimeSource = std::move(source); }
    /// Called after the frame is drawn, before it is presented (screenshots, overlays).
    void SetAfterDraw(std::function<void()> hook) { m_afterDraw = std::move(hook); }

    /// Whether frames are drawn and presented [default true]. Without, a frame runs every stage but the
    /// drawing and the present: a replay catching up runs as fast as it can simulate.
    void SetDrawing(bool drawing) { m_drawing = drawing; }

    long FramesRun() const { return m_frames; }

    /// Ends this engine's scene and systems and hands the platform back, window and GL context alive, for a
    /// new engine in the same window. Only destruction may follow.
    std::unique_ptr<Platform> ReleasePlatform();

    /// Makes the engine's systems in `scene`, in the frame's order (the engine's own scene gets them at
    /// construction; a scene made without an engine may ask for them here).
    static void AddSystems(Scene& scene);

private:
    void StepPhysics(float frameDt);
    std::unique_ptr<Platform> m_platform;
    EngineConfig m_config;
    std::unique_ptr<Scene> m_scene;
    PhysicsWorld* m_physics = nullptr;
    NavMeshWorld* m_navigation = nullptr;
    TweenSystem* m_tweens = nullptr;
    EventSystem* m_events = nullptr;
    AudioSystem* m_audio = nullptr;
    RenderSystem* m_render = nullptr;
    std::function<void()> m_inputDriver;
    std::function<void()> m_afterDraw;
    std::function<float(float)> m_frameTimeSource;
    double m_lastTime = 0.0;
    float m_physicsAccumulator = 0.0f;
    long m_frames = 0;
    bool m_quit = false;
    bool m_drawing = true;
};

}  // namespace Snow
