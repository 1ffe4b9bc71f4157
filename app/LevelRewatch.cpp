#include "app/LevelRewatch.h"

#include "app/ReplayPlayer.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "game/base/ReplayOffer.h"

#include <algorithm>
#include <vector>

namespace
{
// After the level is won or lost, the celebration or the fall is shown this long. [Units: seconds]
constexpr float kAfterEndSeconds = 2.5f;
// The start screen shows this long before the press that starts the run. [Units: seconds]
constexpr float kBeforePressSeconds = 0.5f;
// A press let go within this is a tap, and skips; a longer one only ran the replay fast. [Units: seconds]
constexpr float kTapSeconds = 0.3f;

bool StartsTheRun(const ReplayEvent& e)
{
    using Kind = ReplayEvent::Kind;
    if (!e.pressed)
        return false;
    if (e.kind == Kind::Button)
        return e.code == 0;
    if (e.kind != Kind::Key)
        return false;
    using Snow::KeyCode;
    for (const KeyCode k : {KeyCode::Return, KeyCode::Space, KeyCode::PadA})
        if (e.code == static_cast<int>(k))
            return true;
    return false;
}
}  // namespace

void LevelRewatch::AfterFrame(long framesRecorded, bool inRun, bool runEnded)
{
    // The frame just run is the last one recorded.
    const long frame = framesRecorded - 1;
    if (!inRun)
    {
        m_start.reset();
        return;
    }
    if (!m_start)
        m_start = frame;
    if (runEnded && (!m_last || m_last->start != *m_start))
        m_last = Span{*m_start, frame};
}

std::optional<LevelRewatch::Span> LevelRewatch::LastLevel() const { return m_last; }

long LevelRewatch::ShownFrom(const Replay& replay, const Span& span)
{
    // The steps of the level's frames so far, to walk back from its first press.
    std::vector<float> steps;
    const long first = std::max(span.start, 0L);
    ReplayFrames::Reader reader = replay.frames.Read();
    ReplayFrame frame;
    for (long i = 0; i <= span.end && reader.Next(frame); ++i)
    {
        if (i < first)
            continue;
        steps.push_back(frame.dt);
        if (std::none_of(frame.events.begin(), frame.events.end(), StartsTheRun))
            continue;
        float before = 0.0f;
        long from = i;
        while (from > first && before < kBeforePressSeconds)
            before += steps[static_cast<std::size_t>(--from - first)];
        return from;
    }
    return span.start;
}

LevelRewatch::Played LevelRewatch::Play(Snow::Engine& engine, const Replay& replay, const Span& span,
                                        long alreadyRun, const std::function<void()>& afterFrame)
{
    ReplayPlayer player(replay);
    player.Skip(alreadyRun);
    engine.SetInputDriver([&player] { player.Drive(); });
    engine.SetFrameTimeSource([&player](float measured) { return player.FrameTime(measured); });
    Snow::AudioSystem& audio = engine.GetScene().GetSystem<Snow::AudioSystem>();
    const long from = ShownFrom(replay, span);
    Snow::Log::Info("The replay shows from frame {0}, just before the level's first press", from);
    const long frames = static_cast<long>(replay.frames.size());
    int pressesSeen = Snow::Input::BlockedPresses();
    // The steps of the frames about to be fed, read beside the player's own reading of them.
    ReplayFrames::Reader steps = replay.frames.Read();
    ReplayFrame step;
    for (long i = 0; i < alreadyRun; ++i) steps.Next(step);
    float shownAfterEnd = 0.0f;
    float pressSeconds = 0.0f;
    bool pressing = false;
    long fastFrames = 0;
    bool skipped = false;
    bool open = true;
    Played played;
    for (long i = alreadyRun; i < frames && open; ++i)
    {
        const float dt = steps.Next(step) ? step.dt : 0.0f;
        if (i > span.end && !skipped)
            shownAfterEnd += dt;
        const bool showing = !skipped && i >= from && (i <= span.end || shownAfterEnd <= kAfterEndSeconds);
        // Held: the frames between two drawn ones run unseen, and unheard so sounds do not pile up.
        const bool fast = showing && pressing && Snow::Input::BlockedHeld();
        const bool drawn = showing && (!fast || fastFrames++ % kFastFrames == 0);
        engine.SetDrawing(drawn);
        audio.SetHeld(!showing || fast);
        ReplayOffer::SetShowing(showing);
        engine.Tick();
        ++played.frames;
        if (afterFrame)
            afterFrame();
        open = !engine.QuitRequested();
        // A press while nothing of the level shows yet is not taken for one that skips it.
        if (!showing)
        {
            pressesSeen = Snow::Input::BlockedPresses();
            continue;
        }
        if (const int presses = Snow::Input::BlockedPresses(); presses != pressesSeen)
        {
            pressesSeen = presses;
            pressing = true;
            pressSeconds = 0.0f;
        }
        else if (pressing)
        {
            // The time the player saw pass: fast frames go by kFastFrames times quicker.
            pressSeconds += fast ? dt / kFastFrames : dt;
        }
        if (pressing && !Snow::Input::BlockedHeld())
        {
            pressing = false;
            skipped = pressSeconds < kTapSeconds;
        }
    }
    ReplayOffer::SetShowing(false);
    engine.SetDrawing(true);
    audio.SetHeld(false);
    engine.SetInputDriver(nullptr);
    engine.SetFrameTimeSource(nullptr);
    played.open = open;
    return played;
}
