#include "app/LevelRewatch.h"

#include "app/ReplayPlayer.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Input.h"
#include "game/base/ReplayOffer.h"

namespace
{
// After the level is won or lost, the celebration or the fall is shown this long. [Units: seconds]
constexpr float kAfterEndSeconds = 2.5f;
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

bool LevelRewatch::Play(Snow::Engine& engine, const Replay& replay, const Span& span)
{
    ReplayPlayer player(replay);
    engine.SetInputDriver([&player] { player.Drive(); });
    engine.SetFrameTimeSource([&player](float measured) { return player.FrameTime(measured); });
    Snow::AudioSystem& audio = engine.GetScene().GetSystem<Snow::AudioSystem>();
    const int pressesBefore = Snow::Input::BlockedPresses();
    const long frames = static_cast<long>(replay.frames.size());
    float shownAfterEnd = 0.0f;
    bool skipped = false;
    bool open = true;
    for (long i = 0; i < frames && open; ++i)
    {
        const bool inLevel = i >= span.start && i <= span.end;
        if (i > span.end && !skipped)
            shownAfterEnd += replay.frames[static_cast<std::size_t>(i)].dt;
        const bool shown = !skipped && (inLevel || (i > span.end && shownAfterEnd <= kAfterEndSeconds));
        engine.SetDrawing(shown);
        audio.SetHeld(!shown);
        ReplayOffer::SetShowing(shown);
        engine.Tick();
        open = !engine.QuitRequested();
        if (shown && Snow::Input::BlockedPresses() != pressesBefore)
            skipped = true;
    }
    ReplayOffer::SetShowing(false);
    engine.SetDrawing(true);
    audio.SetHeld(false);
    engine.SetInputDriver(nullptr);
    engine.SetFrameTimeSource(nullptr);
    return open;
}
