// The frame as `Engine::Tick` runs it: how much time a frame is given, how many physics steps it owes and
// keeps owing, that game code which throws costs only itself, and the order of the stages across systems.
#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace Snow;

// A window's platform as far as the frame can tell: a clock and a focus the test sets.
class ClockPlatform final : public Platform
{
public:
    explicit ClockPlatform(bool headless = false) : m_headless(headless) { Screen::SetSize(1080, 1920); }
    bool IsHeadless() const override { return m_headless; }
    void PollEvents() override {}
    bool QuitRequested() const override { return false; }
    bool HasFocus() const override { return focus; }
    double NowSeconds() const override { return now; }

    double now = 100.0;
    bool focus = true;

private:
    bool m_headless;
};

struct Counter : Component
{
    int physicsTicks = 0;
    float tickDt = -1.0f;
    int lateTicks = 0;
    void PhysicsTick(float) override { ++physicsTicks; }
    void Tick(float dt) override { tickDt = dt; }
    void LateTick(float) override { ++lateTicks; }
};

struct Made
{
    std::unique_ptr<Engine> engine;
    ClockPlatform* platform = nullptr;
    Counter* counter = nullptr;
};

Made MakeEngine(EngineConfig config, bool headless = false)
{
    Made m;
    auto platform = std::make_unique<ClockPlatform>(headless);
    m.platform = platform.get();
    m.engine = std::make_unique<Engine>(std::move(platform), config);
    m.counter = m.engine->GetScene().CreateObject("counter")->AddComponent<Counter>();
    return m;
}

// One frame after `measured` seconds of the clock: the time it runs and the physics steps it takes.
TEST(EngineTick, AFrameRunsTheMeasuredTimeWithinItsBoundsAndStepsPhysicsForIt)
{
    struct Case
    {
        const char* what;
        double measured;
        bool focus;
        float dt;
        int physicsTicks;
    };
    const Case cases[] = {
        {"a short frame", 0.05, true, 0.05f, 2},
        {"a stall, held to maxFrameTime", 0.5, true, 0.11f, 5},
        {"a clock that went back", -1.0, true, 0.0f, 0},
        {"a window in the background", 0.05, false, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EngineConfig config;
        config.maxFrameTime = 0.11f;
        Made m = MakeEngine(config);
        m.platform->focus = c.focus;
        m.platform->now += c.measured;
        m.engine->Tick();
        EXPECT_NEAR(m.counter->tickDt, c.dt, 1e-6f);
        EXPECT_NEAR(Time::DeltaTime(), c.dt, 1e-6f);
        EXPECT_EQ(m.counter->physicsTicks, c.physicsTicks);
        EXPECT_EQ(m.counter->lateTicks, 1) << "a frame of no time still runs its hooks";
    }
}

// A frame owes a step per 0.02 s; it takes at most the cap, and after a capped frame at most one step's
// worth is carried over, so a stall never turns into a burst of steps in the frames after it.
TEST(EngineTick, PhysicsStepsAreCappedPerFrameAndAStallIsForgotten)
{
    struct Case
    {
        int cap;
        float firstFrame;
        std::vector<int> ticks;  // this frame, then two frames of no time
    };
    const Case cases[] = {
        {8, 0.5f, {8, 1, 0}},
        {3, 0.5f, {3, 1, 0}},
        {8, 0.07f, {3, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "cap " << c.cap << ", first frame " << c.firstFrame << " s");
        EngineConfig config;
        config.maxPhysicsTicksPerFrame = c.cap;
        Made m = MakeEngine(config, true);
        float next = c.firstFrame;
        m.engine->SetFrameTimeSource(
            [&next](float)
            {
                const float dt = next;
                next = 0.0f;
                return dt;
            });
        std::vector<int> ticks;
        for (size_t frame = 0; frame < c.ticks.size(); ++frame)
        {
            const int before = m.counter->physicsTicks;
            m.engine->Tick();
            ticks.push_back(m.counter->physicsTicks - before);
        }
        EXPECT_EQ(ticks, c.ticks);
    }
}

struct Thrower : Component
{
    void PhysicsTick(float) override { throw std::runtime_error("physics hook broke"); }
    void Tick(float) override { throw std::runtime_error("frame hook broke"); }
    void LateTick(float) override { throw std::runtime_error("late hook broke"); }
};

TEST(EngineTick, AHookThatThrowsIsLoggedAndEverythingElseOfTheFrameRuns)
{
    LogCapture log;
    Made m = MakeEngine({}, true);
    m.engine->GetScene().CreateObject("thrower")->AddComponent<Thrower>();
    // Made after the thrower, so its hooks run after the thrower's in every stage.
    Counter* after = m.engine->GetScene().CreateObject("after")->AddComponent<Counter>();
    int tweenUpdates = 0;
    int drawn = 0;
    Tweens::Move(after->GetTransform(), Vector3(1.0f), 10.0f)
        .OnUpdate(
            [&tweenUpdates]
            {
                ++tweenUpdates;
                throw std::runtime_error("tween callback broke");
            });
    m.engine->SetAfterDraw([&drawn] { ++drawn; });
    for (int frame = 0; frame < 3; ++frame) m.engine->Tick();

    EXPECT_EQ(m.engine->FramesRun(), 3);
    EXPECT_EQ(after->lateTicks, 3);
    EXPECT_GT(after->physicsTicks, 0);
    EXPECT_EQ(after->physicsTicks, m.counter->physicsTicks);
    EXPECT_EQ(tweenUpdates, 3);
    EXPECT_EQ(drawn, 3);
    for (const char* what :
         {"physics hook broke", "frame hook broke", "late hook broke", "tween callback broke"})
        EXPECT_TRUE(log.Has(LogLevel::Error, what)) << what;
}

// Every stage leaves its mark in one list; the navigation agent and the one-shot sound are read at each
// mark, since they call nothing back.
struct StageProbe : Component
{
    std::vector<std::string>* marks = nullptr;
    NavMeshAgent* agent = nullptr;
    AudioSystem* audio = nullptr;
    std::vector<float> agentZ;
    std::vector<int> voices;
    bool recording = false;

    void Mark(const std::string& stage)
    {
        if (!recording)
            return;
        marks->push_back(stage);
        agentZ.push_back(agent->GetTransform().Position().z);
        voices.push_back(audio->Voices().ActiveVoices());
    }
    void PhysicsTick(float) override { Mark("physics hook"); }
    void Tick(float) override { Mark("frame hook"); }
    void LateTick(float) override { Mark("late hook"); }
    void OnTriggerEnter(Collider&) override { Mark("trigger"); }
    Routine EveryFrame()
    {
        while (true)
        {
            Mark("routine");
            co_await WaitForNextFrame{};
        }
    }
    Routine AtTheEnd()
    {
        co_await WaitForEndOfFrame{};
        Mark("end of frame");
    }
};

TEST(EngineTick, TheStagesRunInTheWrittenOrderAcrossTheSystems)
{
    Made m = MakeEngine({}, true);
    Scene& scene = m.engine->GetScene();
    m.engine->SetFrameTimeSource([](float) { return 0.02f; });  // one physics step a frame
    std::vector<std::string> marks;

    // Ground for an agent that walks from the first frame on.
    SceneObject* ground = scene.CreateObject("ground");
    NavMeshSurface* surface = ground->AddComponent<NavMeshSurface>();
    SceneObject* floor = scene.CreateObject("floor", &ground->GetTransform());
    floor->GetTransform().SetPosition(Vector3(0.0f, -0.5f, 10.0f));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(10.0f, 1.0f, 40.0f));
    ASSERT_TRUE(surface->BuildNavMesh());
    SceneObject* walker = scene.CreateObject("walker");
    NavMeshAgent* agent = walker->AddComponent<NavMeshAgent>();
    agent->SetSpeed(5.0f);
    agent->SetAcceleration(50.0f);

    StageProbe* probe = scene.CreateObject("probe")->AddComponent<StageProbe>();
    probe->marks = &marks;
    probe->agent = agent;
    probe->audio = &scene.GetSystem<AudioSystem>();
    m.engine->SetAfterDraw([probe] { probe->Mark("drawing"); });
    probe->StartRoutine(probe->EveryFrame());
    for (int frame = 0; frame < 5; ++frame) m.engine->Tick();
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(Vector3(0.0f, 0.0f, 25.0f)));
    for (int frame = 0; frame < 5; ++frame) m.engine->Tick();

    // For the frame under test: a trigger the probe's body enters, a press on a UI element, a tween, a
    // sound shorter than a frame, and a wait for the frame's end.
    probe->GetSceneObject().AddComponent<SphereCollider>()->SetRadius(0.5f);
    SceneObject* volume = scene.CreateObject("volume");
    volume->GetTransform().SetPosition(Vector3(50.0f, 0.0f, 0.0f));
    BoxCollider* box = volume->AddComponent<BoxCollider>();
    box->SetSize(Vector3(2.0f));
    box->SetIsTrigger(true);
    SceneObject* canvas = scene.CreateObject("canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    RectTransform* button = RectTransform::Create(scene, "button", &canvas->GetTransform());
    button->SetSizeDelta(Vector2(400.0f));
    button->GetSceneObject().AddComponent<Image>();
    button->GetSceneObject().AddComponent<EventTrigger>()->AddTrigger(
        EventTriggerType::PointerDown, [probe](BaseEventData&) { probe->Mark("UI event"); });
    m.engine->Tick();  // the new objects come to life
    volume->GetTransform().SetPosition(probe->GetTransform().Position());
    Input::SetRawPointer(Vector2(540.0f, 960.0f));
    Input::SetRawButton(0, true);
    Tweens::Move(volume->GetTransform(), probe->GetTransform().Position(), 10.0f)
        .OnUpdate([probe] { probe->Mark("tween"); });
    probe->audio->PlayOneShot(std::make_shared<AudioClip>(44100, std::vector<float>(8, 0.1f), false), {});
    probe->StartRoutine(probe->AtTheEnd());
    probe->recording = true;
    m.engine->Tick();
    probe->recording = false;
    Input::SetRawButton(0, false);

    const std::vector<std::string> expected = {"physics hook", "trigger", "frame hook",
                                               "UI event",     "tween",   "routine",
                                               "late hook",    "drawing", "end of frame"};
    ASSERT_EQ(marks, expected);
    // Navigation and audio run between the tweens and the routines: the agent has moved and the short
    // sound has run out by the routine's mark, not before.
    EXPECT_EQ(probe->agentZ[4], probe->agentZ[0]);
    EXPECT_GT(probe->agentZ[5], probe->agentZ[4]);
    EXPECT_EQ(probe->voices[4], 1);
    EXPECT_EQ(probe->voices[5], 0);
}

}  // namespace
