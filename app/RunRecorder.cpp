#include "app/RunRecorder.h"

#include "engine/scene/Scene.h"
#include "game/flow/LevelReport.h"

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <utility>

namespace
{
long HeapInUseKiB()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#else
    const struct mallinfo info = mallinfo();
    return static_cast<long>(info.uordblks) / 1024;
#endif
}
}  // namespace

void RunRecorder::OnGameStarted(std::string_view level)
{
    // Without a fade the next level starts in the very frame of the answer, before AfterFrame sees it.
    if (m_current)
        Complete();

    LevelRun run;
    std::from_chars(level.data(), level.data() + level.size(), run.level);
    run.speed = LevelReport::CrowdSpeed();
    run.patterns = LevelReport::CoursePatterns();
    run.crowdMax = LevelReport::CrowdSize();
    m_current = std::move(run);
    m_started = Clock::now();
    m_ended = false;
    m_screenShown = false;
    m_endNotified = false;
}

void RunRecorder::OnGameFinished(bool won, int score)
{
    if (!m_current || m_ended)
        return;
    m_ended = true;
    m_current->won = won;
    m_current->score = score;
    m_current->crowdAtFinish = won ? LevelReport::CrowdSize() : 0;
}

void RunRecorder::AfterFrame(float dt)
{
    if (!m_current)
        return;
    LevelRun& run = *m_current;
    ++run.frames;
    run.seconds += dt;
    // FNV-1a over the frames' crowd sizes.
    run.crowdTrace = (run.crowdTrace ^ static_cast<std::uint64_t>(LevelReport::CrowdSize())) * 0x100000001b3ULL;
    if (!m_ended)
        run.crowdMax = std::max(run.crowdMax, LevelReport::CrowdSize());
    else if (run.won)
        run.bonus = LevelReport::Bonus();

    if (const std::optional<int> reward = LevelReport::FinishScreenReward())
    {
        m_screenShown = true;
        run.reward = *reward;
        run.stars = LevelReport::Stars();
        NotifyEnded();
    }
    else if (m_screenShown)
    {
        Complete();
    }
}

LevelRun RunRecorder::Snapshot() const
{
    LevelRun run = *m_current;
    run.coins = LevelReport::Coins();
    run.wallMs = std::chrono::duration<float, std::milli>(Clock::now() - m_started).count();
    if (Snow::Scene* scene = Snow::Scene::CurrentOrNull())
        run.objects = LevelReport::SceneObjects(*scene);
    run.pooled = LevelReport::PooledObjects();
    run.outfit = LevelReport::Outfit();
    run.owned = LevelReport::OwnedOutfits();
    return run;
}

void RunRecorder::NotifyEnded()
{
    if (std::exchange(m_endNotified, true) || !onRunEnded)
        return;
    onRunEnded(Completed() + 1, Snapshot());
}

void RunRecorder::Complete()
{
    // A run answered without its screen ever being seen ends here.
    NotifyEnded();
    m_runs.push_back(Snapshot());
    // Read only here, for the report: the allocator walks its free lists to count, and the line written
    // as the run ends does not show it.
    m_runs.back().heapKiB = HeapInUseKiB();
    m_current.reset();
    if (onRunCompleted)
        onRunCompleted(m_runs.back());
}
