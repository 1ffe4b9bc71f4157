#include "app/ReplayLink.h"

#include "game/ui/Toast.h"

#include "app/Version.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/data/OutfitWardrobe.h"
#include "game/data/PlayerDataMgr.h"
#include "game/base/Consts.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <vector>


namespace
{
// The saved data a run starts from: what decides the course, the level and the rewards.
// The sound switch plays no part in the game; it is kept so that a replay of a quiet run is quiet too.
const std::vector<const char*> kIntKeys = {PlayerDataMgr::PLAYER_MAP_LEVEL_KEY, PlayerDataMgr::PLAYER_COIN_KEY,
                                           PlayerDataMgr::PLAYER_MAX_SCORE_KEY, PlayerDataMgr::PLAYER_MUTE_KEY};
// The outfits owned decide what a replayed shop visit can buy; the worn one is the header's own field.
const std::vector<const char*> kStringKeys = {PlayerDataMgr::PLAYER_NAME_KEY, PlayerDataMgr::PLAYER_MAP_DATA_KEY,
                                              OutfitWardrobe::PLAYER_OUTFITS_KEY};

// Frame steps as an uneven screen gives them, from a generator of their own so the game's random sequence
// is left alone.
std::function<float(float)> JitteredSteps(std::uint64_t seed)
{
    // The state sits in the closure and the measured time is ignored, so the same seed gives the
    // same steps on any machine.
    return [state = seed ^ 0x9e3779b97f4a7c15ULL](float) mutable
    {
        state += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        // The top 24 bits over 2^24 give a value from 0 up to but not including 1, which a float
        // holds without rounding.
        const float t = static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
        // Between 1/144 s and 1/30 s: t = 0 gives about 6.9 ms, t = 0.5 about 20.1 ms.
        return 1.0f / 144.0f + t * (1.0f / 30.0f - 1.0f / 144.0f);
    };
}

}  // namespace

ReplayLink::~ReplayLink()
{
    m_recorder.Stop();
    // The engine's callbacks hold a bare pointer to the player, so the engine must not run a frame
    // after this.
    m_player.reset();
    // Set only by Prepare, so a live session's own data folder is not touched.
    if (!m_tempDataDir.empty())
    {
        std::error_code ec;
        // With `ec` a failed removal is passed over; an exception leaving a destructor would end
        // the program.
        std::filesystem::remove_all(m_tempDataDir, ec);
    }
}

std::filesystem::path ReplayLink::MakeScratchDataDir()
{
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : tmp) / "snowcrowd-replay-XXXXXX").string();
    // mkdtemp fills in the X's in place, so `pattern` then holds the name of the new folder.
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

bool ReplayLink::IsPlayerScene(const std::string& scene)
{
    return scene == "Startup" || scene == Consts::Scene::MainGame;
}

std::string ReplayLink::ProgramVersion() { return SNOW_VERSION; }
std::string ReplayLink::ProgramCommit() { return SNOW_COMMIT; }

bool ReplayLink::Prepare(RunOptions& options, std::string& error)
{
    if (options.replayFile.empty())
        return true;
    std::optional<Replay> replay = ReadReplayFile(options.replayFile, error);
    if (!replay)
        return false;
    const ReplayHeader& h = replay->header;
    // A replay is a player's run: its header must not open a developer's tool, whose keys write files.
    if (!IsPlayerScene(h.scene))
    {
        error = "\"" + options.replayFile + "\" starts in the scene \"" + h.scene.substr(0, 40) +
                "\"; a replay plays only the game itself (Startup or MainGame)";
        return false;
    }
    if (h.program != ProgramVersion() || h.commit != ProgramCommit())
        std::cerr << "snowcrowd: this replay was recorded by snowcrowd " << h.program << " (commit " << h.commit
                  << "); this is " << ProgramVersion() << " (commit " << ProgramCommit()
                  << "), so it may play differently\n";
    if (replay->torn)
        std::cerr << "snowcrowd: this replay was cut off in the middle of a chunk (a full disk?); it plays up "
                     "to its last whole one ("
                  << replay->frames.size() << " frames)\n";
    else if (!replay->complete)
        std::cerr << "snowcrowd: this replay stops where its recording was cut off (" << replay->frames.size()
                  << " frames)\n";
    m_tempDataDir = MakeScratchDataDir();
    if (m_tempDataDir.empty())
    {
        error = "cannot make a temporary data folder for the replay";
        return false;
    }
    options.dataDir = m_tempDataDir.string();
    options.seed = h.seed;
    options.seedGiven = true;
    options.scene = h.scene;
    options.width = h.width;
    options.height = h.height;
    options.sizeGiven = true;
    // The bot's input is in the replay; a bot of its own would play a different run.
    options.autoplay = false;
    options.dev = false;
    options.frames = 0;
    options.levels = 0;
    m_player = std::make_unique<ReplayPlayer>(std::move(*replay));
    return true;
}

void ReplayLink::ApplyPlayerData() const
{
    if (m_player)
        ApplyPlayerData(m_player->Header());
}

void ReplayLink::ApplyPlayerData(const ReplayHeader& header)
{
    for (const auto& [key, value] : header.player)
    {
        // Held within the store's range as the store holds what it reads: a huge level is the highest
        // one, never a wrapped negative.
        if (const auto* i = std::get_if<std::int64_t>(&value))
            Snow::PlayerPrefs::SetInt(key, static_cast<int>(std::clamp<std::int64_t>(*i, INT_MIN, INT_MAX)));
        else
            Snow::PlayerPrefs::SetString(key, std::get<std::string>(value));
    }
    if (!header.outfit.empty())
        Snow::PlayerPrefs::SetString(OutfitWardrobe::PLAYER_OUTFIT_WORN_KEY, header.outfit);
    Snow::PlayerPrefs::Save();
}

bool ReplayLink::Attach(Snow::Engine& engine, const RunOptions& options, std::uint64_t seed,
                        const std::filesystem::path& dataDir, std::string& error)
{
    m_dataDir = dataDir;
    if (m_player)
    {
        engine.SetInputDriver([player = m_player.get()] { player->Drive(); });
        engine.SetFrameTimeSource([player = m_player.get()](float measured) { return player->FrameTime(measured); });
        return true;
    }
    if (options.jitterSteps)
        m_liveSteps = JitteredSteps(seed);
    AttachLive(engine);
    // A window records always, so that R can save the session so far; a headless run when asked to, or when
    // the bot is to watch its levels again.
    if (options.recordFile.empty() && options.headless && !options.watchReplays)
        return true;
    ReplayHeader h;
    h.program = ProgramVersion();
    h.commit = ProgramCommit();
    h.seed = seed;
    h.scene = options.scene.empty() ? "Startup" : options.scene;
    h.autoplay = options.autoplay;
    h.width = Snow::Screen::Width();
    h.height = Snow::Screen::Height();
    for (const char* key : kIntKeys)
        if (Snow::PlayerPrefs::HasKey(key))
            h.player[key] = std::int64_t{Snow::PlayerPrefs::GetInt(key)};
    for (const char* key : kStringKeys)
        if (Snow::PlayerPrefs::HasKey(key))
            h.player[key] = Snow::PlayerPrefs::GetString(key);
    h.outfit = OutfitWardrobe::Worn().id;
    m_recorder.Start(h);
    return options.recordFile.empty() || m_recorder.OpenFile(options.recordFile, error);
}

// Does nothing unless Attach has made the jittered steps. The callback keeps `this`, so the link
// must outlive the engine's use of it.
void ReplayLink::AttachLive(Snow::Engine& engine)
{
    // The steps' generator lives here, not in the engine, so that it goes on where it was when the session
    // gets a new engine.
    if (m_liveSteps)
        engine.SetFrameTimeSource([this](float measured) { return m_liveSteps(measured); });
}

void ReplayLink::ToggleFile()
{
    if (!m_recorder.Recording())
        return;
    if (m_recorder.WritingFile())
    {
        const std::string name = std::filesystem::path(m_recorder.Path()).filename().string();
        m_recorder.CloseFile();
        Toast::Show(fmt::format("Recording stopped: {0}", name));
        return;
    }
    for (int n = 1; n < 10000; ++n)
    {
        const std::filesystem::path file = m_dataDir / fmt::format("replay-{0:03}.snowreplay", n);
        std::error_code ec;
        if (std::filesystem::exists(file, ec))
            continue;
        std::string error;
        if (m_recorder.OpenFile(file.string(), error))
        {
            Snow::Log::Info("Recording the session to {0} (R again to stop)", file.string());
            Toast::Show(fmt::format("Recording to {0} (R stops)", file.filename().string()));
        }
        else
        {
            Snow::Log::Error("{0}", error);
            Toast::Show("Recording failed: " + error);
        }
        return;
    }
}
