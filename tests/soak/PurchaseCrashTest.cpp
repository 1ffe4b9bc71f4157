// The game killed without warning while the bot shops, and started again on the same data folder: a
// purchase never takes the coins without giving the outfit, or gives the outfit without taking the coins.
// The save starts with a known balance, so at every moment the coins plus the prices of the outfits owned
// must make that balance again.
#include "game/data/OutfitCatalog.h"
#include "tests/soak/GameProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using SnowSoak::GameProcess;
using SnowSoak::ReadStoredProgress;
using SnowSoak::StoredProgress;

constexpr int kBalance = 10'000'000;

// A fresh save holding only the balance, written as an older game would have left it.
void WriteFreshSave(const std::filesystem::path& data)
{
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::string command = "sqlite3 '" + (data / "prefs.sqlite3").string() +
                                "' \"CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs "
                                "VALUES('PLAYER_COIN_KEY', " +
                                std::to_string(kBalance) + ");\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(CrashSafety, KilledWhileShoppingItNeverSpendsCoinsWithoutTheOutfitOrTheOtherWayRound)
{
    constexpr int kRestarts = 40;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snowcrowd-shop-crash-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const std::filesystem::path data = dir / "data";
    WriteFreshSave(data);
    const size_t forSale = OutfitCatalog::All().size() - 1;

    std::mt19937 random(20270103);
    int killsMidTrip = 0;
    int rounds = 1;
    // The whole trip, eighteen purchases, takes some 80 to 300 ms after the start here; kills are drawn
    // over a little more, so some land before it, many inside it and a few after it.
    std::uniform_int_distribution<int> killAfterMs(20, 400);
    for (int restart = 0; restart < kRestarts; ++restart)
    {
        SCOPED_TRACE("start " + std::to_string(restart + 1));
        const StoredProgress before = ReadStoredProgress(data);
        ASSERT_TRUE(before.readable);
        const std::set<std::string> ownedBefore = SnowSoak::OwnedIds(before);
        {
            GameProcess game({"--headless", "--autoplay", "--levels", "100000", "--seed",
                              std::to_string(restart + 1), "--data-dir", data.string()},
                             dir / "stderr.log");
            std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
            ASSERT_TRUE(game.StillRunning()) << "the game ended by itself; see " << (dir / "stderr.log");
            game.Kill();
        }

        const StoredProgress after = ReadStoredProgress(data);
        ASSERT_TRUE(after.readable) << "the store does not read after the kill";
        const std::set<std::string> owned = SnowSoak::OwnedIds(after);
        long long spent = 0;
        for (const std::string& id : owned)
        {
            const Outfit* outfit = OutfitCatalog::Find(id);
            ASSERT_NE(outfit, nullptr) << "an owned id the catalogue does not know: " << id;
            spent += outfit->price;
        }
        // Levels played between the purchases bank rewards too; a kill never loses one, so the coins may
        // only be more than the balance less what was bought, and then only once a level was won.
        EXPECT_GE(after.coins + spent, kBalance) << "coins were spent without the outfit to show for it";
        if (after.level == 1)
        {
            EXPECT_EQ(after.coins + spent, kBalance) << "an outfit was given without its coins";
        }
        for (const std::string& id : ownedBefore) EXPECT_TRUE(owned.contains(id)) << "a bought outfit was lost";
        EXPECT_TRUE(after.worn.empty() || owned.contains(after.worn) || after.worn == "classic")
            << "the worn outfit " << after.worn << " is not owned";
        if (owned.size() > ownedBefore.size() && owned.size() < forSale)
            ++killsMidTrip;
        // Everything bought: the next start shops again from a fresh save.
        if (owned.size() == forSale || after.level > 1)
        {
            WriteFreshSave(data);
            ++rounds;
        }
    }
    std::printf("%d kills in the middle of a shopping trip over %d rounds of purchases\n", killsMidTrip,
                rounds);
    EXPECT_GE(killsMidTrip, 5) << "too few kills landed while the bot was buying";
    std::filesystem::remove_all(dir);
}

}  // namespace
