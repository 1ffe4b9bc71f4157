// The game killed without warning at random moments of play and of the finish screen, and started again
// on the same data folder, fifty times: it always starts, it never loses a banked coin (spent on an outfit
// it is still held, as the outfit) or a level that was reached, and it never opens on a level below the
// highest one reached.
#include "game/data/OutfitCatalog.h"
#include "tests/soak/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using SnowSoak::GameProcess;
using SnowSoak::ReadStoredProgress;
using SnowSoak::StoredProgress;

struct Event
{
    std::string type;
    int level = 0;
    bool won = false;
};

// The analytics lines written after `offset` bytes of the file; `offset` moves past the complete ones.
std::vector<Event> NewEvents(const std::filesystem::path& file, std::uintmax_t& offset)
{
    std::vector<Event> events;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return events;
    in.seekg(static_cast<std::streamoff>(offset));
    std::string line;
    while (std::getline(in, line))
    {
        if (in.eof())
            break;  // a line still being written
        offset += line.size() + 1;
        try
        {
            const nlohmann::json j = nlohmann::json::parse(line);
            Event e;
            e.type = j.value("event", "");
            e.level = std::stoi(j.value("level", "0"));
            e.won = j.value("won", false);
            events.push_back(e);
        }
        catch (const std::exception&)
        {
            ADD_FAILURE() << "an analytics line does not read: " << line;
        }
    }
    return events;
}

TEST(CrashSafety, KilledAtRandomMomentsItRestartsWithEveryCoinAndLevelKept)
{
    constexpr int kRestarts = 50;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snowcrowd-crash-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    const std::filesystem::path analytics = data / "analytics.jsonl";

    std::mt19937 random(20261223);
    std::uintmax_t offset = 0;
    int highestLevel = 1;
    long long highestCoins = 0;
    int killsInPlay = 0;
    int killsAfterFinish = 0;
    // How long a level's play and the stretch from its end to the next level's start last in wall time;
    // headless levels run far faster than real time, so the kill moments are drawn from these.
    using Clock = std::chrono::steady_clock;
    auto playTime = std::chrono::microseconds(60'000);
    auto afterTime = std::chrono::microseconds(50'000);
    const std::regex runLine(R"(^run \d+: level (\d+) (won|lost), .*coins (\d+),.*, (\d+) owned)");

    for (int restart = 0; restart < kRestarts; ++restart)
    {
        SCOPED_TRACE("start " + std::to_string(restart + 1));
        const StoredProgress before = ReadStoredProgress(data);
        ASSERT_TRUE(before.readable) << "the store does not read after the kill";
        EXPECT_GE(before.level, highestLevel) << "a reached level was lost";
        EXPECT_GE(SnowSoak::Wealth(before), highestCoins) << "banked coins were lost";
        highestLevel = std::max(highestLevel, before.level);
        highestCoins = std::max(highestCoins, SnowSoak::Wealth(before));

        GameProcess game({"--headless", "--autoplay", "--levels", "100000", "--seed",
                          std::to_string(restart + 1), "--data-dir", data.string()},
                         dir / "stderr.log");
        // Half the kills land while a level is played, half once a level has ended: in the bonus run, on
        // the finish screen, or in the banking and fade that follow its answer. The latter wait for the
        // second level end, so each such start also banks one reward and times the stretch after it.
        const bool afterFinish = restart % 2 == 1;
        int finishesSeen = 0;
        Clock::time_point lastStart{}, lastFinish{};

        bool started = false;
        bool armed = false;
        auto killAt = Clock::now() + 60s;
        const auto giveUp = Clock::now() + 120s;
        while (Clock::now() < killAt)
        {
            ASSERT_LT(Clock::now(), giveUp) << "the game never reached the moment to kill it";
            if (std::optional<std::string> line = game.ReadLine(1ms))
            {
                std::smatch m;
                if (std::regex_search(*line, m, runLine))
                {
                    // A completed run has banked its reward and, when won, raised the level.
                    // The bot buys the cheapest outfits first, so those it owns are the catalogue's first.
                    long long wealth = std::stoll(m[3]);
                    for (int i = 1; i < std::stoi(m[4]); ++i)
                        wealth += OutfitCatalog::All()[static_cast<size_t>(i)].price;
                    highestCoins = std::max(highestCoins, wealth);
                    if (m[2] == "won")
                        highestLevel = std::max(highestLevel, std::stoi(m[1]) + 1);
                }
            }
            for (const Event& e : NewEvents(analytics, offset))
            {
                const Clock::time_point now = Clock::now();
                if (e.type == "game_started")
                {
                    if (lastFinish != Clock::time_point{})
                        afterTime = std::chrono::duration_cast<std::chrono::microseconds>(now - lastFinish);
                    lastStart = now;
                }
                else if (e.type == "game_finished" && lastStart != Clock::time_point{})
                {
                    playTime = std::chrono::duration_cast<std::chrono::microseconds>(now - lastStart);
                    lastFinish = now;
                }
                if (e.type == "game_started" && !started)
                {
                    started = true;
                    // The first level shown after a start is the stored one, never one below the highest.
                    EXPECT_EQ(e.level, before.level)
                        << "the game opened on another level than the stored one";
                    EXPECT_GE(e.level, highestLevel) << "the game opened below the highest level reached";
                }
                if (e.type == "game_finished")
                    ++finishesSeen;
                if (!armed && started && (afterFinish ? finishesSeen == 2 : e.type == "game_started"))
                {
                    armed = true;
                    // A little past the measured stretch, so some kills also fall just after it.
                    const auto span = (afterFinish ? afterTime : playTime) * 6 / 5;
                    killAt = Clock::now() + std::chrono::microseconds(std::uniform_int_distribution<long>(
                                                0, static_cast<long>(span.count()))(random));
                }
            }
            if (!game.StillRunning())
                break;
        }
        ASSERT_TRUE(game.Running()) << "the game ended by itself; see " << (dir / "stderr.log");
        ASSERT_TRUE(started) << "the game did not start a level";
        game.Kill();
        (afterFinish ? killsAfterFinish : killsInPlay) += 1;
    }

    const StoredProgress last = ReadStoredProgress(data);
    ASSERT_TRUE(last.readable);
    EXPECT_GE(last.level, highestLevel);
    EXPECT_GE(SnowSoak::Wealth(last), highestCoins);
    std::printf(
        "%d kills in play, %d after a level ended; the store holds level %d and %d coins; last level "
        "played for %.0f ms, its end to the next start %.0f ms\n",
        killsInPlay, killsAfterFinish, last.level, last.coins, playTime.count() / 1000.0,
        afterTime.count() / 1000.0);
    EXPECT_GT(SnowSoak::Wealth(last), 0) << "no reward was ever banked, so the kills never met a banked coin";
    std::filesystem::remove_all(dir);
}

}  // namespace
