#pragma once

#include "app/LevelRewatch.h"
#include "app/ReplayFormat.h"
#include "app/RunRecorder.h"
#include "engine/core/SessionState.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Snow
{
class Engine;
class Platform;
}

/// The session the finish screen's "watch replay" plays in: a second engine in the live session's window,
/// started as the live session started (the recorded player data, the seed, the first scene) in a data
/// folder of its own, and fed the live session's recording. It stays parked between rewatches (see
/// `Snow::SessionState`) and each rewatch goes on from where the last one left it, so a rewatch runs the
/// frames played since the last one (about one level) rather than the whole session again.
class BesideSession
{
public:
    /// `dataDir`: an empty folder, the session's own, removed with it. `seed`: the live session's.
    BesideSession(std::filesystem::path dataDir, std::uint64_t seed);
    ~BesideSession();
    BesideSession(const BesideSession&) = delete;
    BesideSession& operator=(const BesideSession&) = delete;

    /// Whether the session can still show `span` of `replay`: it has not run past the frame the level is
    /// shown from (a level watched twice has been).
    bool CanShow(const Replay& replay, const LevelRewatch::Span& span) const;
    /// Runs the session on to the end of `replay` in `window`, showing `span` on the way (see
    /// `LevelRewatch::Play`), and parks it again. Call it while the live session is parked.
    LevelRewatch::Played Show(Snow::Platform& window, const Replay& replay, const LevelRewatch::Span& span);

    /// Frames the session has run since it started.
    long FramesRun() const { return m_framesRun; }
    /// The level runs the session has completed, as the live one's recorder tells them.
    const std::vector<LevelRun>& Runs() const { return m_runs.Runs(); }

    /// What differs between a level run played live and the same run played again; empty when nothing
    /// that play decides does (the wall clock and the objects of the developer tools are not compared).
    static std::string Difference(const LevelRun& live, const LevelRun& again);

private:
    bool Start(Snow::Platform& window, const ReplayHeader& header);

    std::filesystem::path m_dataDir;
    std::uint64_t m_seed = 0;
    Snow::SessionState m_state;
    std::unique_ptr<Snow::Engine> m_engine;
    RunRecorder m_runs;
    long m_framesRun = 0;
};
