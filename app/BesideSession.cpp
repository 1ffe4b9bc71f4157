#include "app/BesideSession.h"

#include "app/RecordingAnalytics.h"
#include "app/ReplayLink.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/AnalyticsBackend.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/utils/ShuffleUtility.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <utility>

namespace
{
// The live session's window, lent: the live engine keeps it, and both draw into it in turn.
class LentWindow final : public Snow::Platform
{
public:
    explicit LentWindow(Snow::Platform& window) : m_window(window) {}
    bool IsHeadless() const override { return m_window.IsHeadless(); }
    void PollEvents() override { m_window.PollEvents(); }
    bool QuitRequested() const override { return m_window.QuitRequested(); }
    bool HasFocus() const override { return m_window.HasFocus(); }
    void Present() override { m_window.Present(); }
    double NowSeconds() const override { return m_window.NowSeconds(); }

private:
    Snow::Platform& m_window;
};
}  // namespace

BesideSession::BesideSession(std::filesystem::path dataDir, std::uint64_t seed)
    : m_dataDir(std::move(dataDir)), m_seed(seed)
{
}

BesideSession::~BesideSession()
{
    // Its engine goes as the running session, with its own store to write its last words into.
    Snow::SessionState running;
    running.Park();
    Snow::PlayerPrefs::Open(m_dataDir);
    m_state.Resume();
    m_engine.reset();
    Snow::PlayerPrefs::Close();
    Snow::SessionState left;
    left.Park();
    running.Resume();
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
}

bool BesideSession::CanShow(const Replay& replay, const LevelRewatch::Span& span) const
{
    return m_framesRun <= LevelRewatch::ShownFrom(replay, span);
}

bool BesideSession::Start(Snow::Platform& window, const ReplayHeader& header)
{
    // The session's start, as a fresh program makes it: the recorded data, the seed, the first scene.
    ReplayLink::ApplyPlayerData(header);
    Snow::Random::Seed(m_seed);
    Quarn::Utils::ShuffleUtility::SeedFromEngineRandom();
    m_engine = std::make_unique<Snow::Engine>(std::make_unique<LentWindow>(window));
    if (m_engine->GetScene().LoadSceneNow(header.scene))
        return true;
    Snow::Log::Error("The replay cannot start: the scene \"{0}\" could not be loaded", header.scene);
    return false;
}

LevelRewatch::Played BesideSession::Show(Snow::Platform& window, const Replay& replay,
                                         const LevelRewatch::Span& span)
{
    Snow::PlayerPrefs::Open(m_dataDir);
    Snow::Analytics::SetBackend(std::make_unique<RecordingAnalytics>(std::make_unique<Snow::MemoryAnalytics>(), m_runs));
    m_state.Resume();
    LevelRewatch::Played played;
    if (m_engine || Start(window, replay.header))
    {
        played = LevelRewatch::Play(*m_engine, replay, span, m_framesRun,
                                    [this] { m_runs.AfterFrame(Snow::Time::DeltaTime()); });
        m_framesRun += played.frames;
    }
    m_state.Park();
    Snow::Analytics::UseMemoryBackend();
    Snow::PlayerPrefs::Close();
    return played;
}

std::string BesideSession::Difference(const LevelRun& live, const LevelRun& again)
{
    std::string differs;
    const auto compare = [&differs](const char* what, const auto& a, const auto& b)
    {
        if (a != b)
            differs += fmt::format("{0}{1} {2} against {3}", differs.empty() ? "" : ", ", what, a, b);
    };
    compare("level", live.level, again.level);
    compare("patterns", fmt::format("{0}", fmt::join(live.patterns, " ")), fmt::format("{0}", fmt::join(again.patterns, " ")));
    compare("speed", live.speed, again.speed);
    compare("won", live.won, again.won);
    compare("score", live.score, again.score);
    compare("bonus", live.bonus, again.bonus);
    compare("reward", live.reward, again.reward);
    compare("stars", live.stars, again.stars);
    compare("coins", live.coins, again.coins);
    compare("largest crowd", live.crowdMax, again.crowdMax);
    compare("crowd at the finish", live.crowdAtFinish, again.crowdAtFinish);
    compare("frames", live.frames, again.frames);
    compare("seconds", live.seconds, again.seconds);
    compare("pooled objects", live.pooled, again.pooled);
    compare("outfit", live.outfit, again.outfit);
    compare("outfits owned", live.owned, again.owned);
    compare("crowd frame by frame", live.crowdTrace, again.crowdTrace);
    return differs;
}
