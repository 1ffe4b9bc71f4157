#pragma once

#include "app/CommandLine.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Snow
{
class Engine;
}

/// What `--record` and `--replay` add to a session. A replay starts from the player data it recorded, in a
/// temporary data folder (never the player's own), with the recorded seed, scene and screen, and feeds the
/// recorded steps and input instead of the mouse or the bot.
class ReplayLink
{
public:
    ReplayLink() = default;
    ~ReplayLink();
    ReplayLink(const ReplayLink&) = delete;
    ReplayLink& operator=(const ReplayLink&) = delete;

    /// Before anything is opened: reads `--replay`'s file and points the options at its start. False with a
    /// message in `error` when the file is refused.
    bool Prepare(RunOptions& options, std::string& error);
    /// After the store is opened: writes the recorded player data into it.
    void ApplyPlayerData() const;
    /// After the engine is made: feeds the replay, or starts recording (to `--record`'s file, and in a window
    /// or with `--watch-replays` always in memory, so that R can save the session so far and the finish
    /// screen can show a level again).
    bool Attach(Snow::Engine& engine, const RunOptions& options, std::uint64_t seed,
                const std::filesystem::path& dataDir, std::string& error);
    /// Gives a new engine of a live session the frame steps the session runs on (`--jitter-steps`).
    void AttachLive(Snow::Engine& engine);
    /// R in a window: starts writing the session from its start into the next numbered file of the data
    /// folder, or ends the file being written.
    void ToggleFile();
    /// A level run ended: what was recorded so far goes to the disk.
    void OnLevelRun() { m_recorder.Flush(); }
    /// Ends the recording cleanly; nothing after this goes into it.
    void Stop() { m_recorder.Stop(); }

    /// The session so far as a replay, for showing a part of it again; see `ReplayRecorder::Snapshot`.
    std::optional<Replay> Snapshot(std::string& error) { return m_recorder.Snapshot(error); }
    ReplayRecorder& Recorder() { return m_recorder; }
    /// The recorded player data written into the store now open (a replay starting over).
    static void ApplyPlayerData(const ReplayHeader& header);

    bool Replaying() const { return m_player != nullptr; }
    /// Whether the session is being recorded, or is a replay: then the finish screen offers the level
    /// again (a replay offers it too, so that it plays the same screens as the recorded run).
    bool OffersLevelReplays() const { return m_player || m_recorder.Recording(); }
    bool ReplayDone() const { return m_player && m_player->Done(); }

    /// A new empty data folder of the replay's own under the temporary folder; empty if none could be made.
    static std::filesystem::path MakeScratchDataDir();

    /// Whether `scene` is one of the game's own, the only ones a run is recorded in or a replay plays.
    static bool IsPlayerScene(const std::string& scene);

    /// This program's version and commit, as a replay's header carries them.
    static std::string ProgramVersion();
    static std::string ProgramCommit();

private:
    std::unique_ptr<ReplayPlayer> m_player;
    ReplayRecorder m_recorder;
    std::filesystem::path m_tempDataDir;
    std::filesystem::path m_dataDir;
    std::function<float(float)> m_liveSteps;
};
