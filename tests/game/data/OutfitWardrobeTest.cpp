#include "engine/store/PlayerPrefs.h"
#include "framework/events/Singleton.h"
#include "game/data/OutfitCatalog.h"
#include "game/data/OutfitWardrobe.h"
#include "game/data/PlayerDataMgr.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <set>
#include <string>

namespace
{

using Snow::PlayerPrefs;
using Buy = OutfitWardrobe::BuyResult;

class OutfitWardrobeTest : public SnowTest::EngineTest
{
protected:
    OutfitWardrobeTest() { PlayerPrefs::Close(); }
    ~OutfitWardrobeTest() override { PlayerPrefs::Close(); }

    PlayerDataMgr& Data() { return *Quarn::Singleton<PlayerDataMgr>::Instance(); }
    const Outfit& Nth(int i) { return OutfitCatalog::All()[static_cast<size_t>(i)]; }
};

TEST(OutfitCatalog, HoldsAFreeDefaultThenDistinctIdsOnRisingPrices)
{
    const auto all = OutfitCatalog::All();
    ASSERT_GE(all.size(), 12u);
    EXPECT_EQ(&OutfitCatalog::Default(), &all[0]);
    EXPECT_EQ(all[0].price, 0);
    std::set<std::string_view> ids;
    for (size_t i = 0; i < all.size(); ++i)
    {
        SCOPED_TRACE(std::string(all[i].id));
        EXPECT_TRUE(ids.insert(all[i].id).second) << "an id is used twice";
        EXPECT_EQ(all[i].id.find(','), std::string_view::npos) << "a comma would split the stored list";
        EXPECT_LE(all[i].name.size(), 13u) << "the name does not fit a card";
        if (i > 0)
        {
            EXPECT_GT(all[i].price, all[i - 1].price);
        }
        EXPECT_EQ(OutfitCatalog::Find(all[i].id), &all[i]);
    }
    EXPECT_EQ(OutfitCatalog::Find("no-such-outfit"), nullptr);
}

TEST_F(OutfitWardrobeTest, AnOldSaveWithOnlyTheFiveKeysOwnsAndWearsTheDefaultOutfit)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snow-old-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetInt(PlayerDataMgr::PLAYER_MAP_LEVEL_KEY, 14);
    PlayerPrefs::SetString(PlayerDataMgr::PLAYER_NAME_KEY, "Ann");
    PlayerPrefs::SetInt(PlayerDataMgr::PLAYER_COIN_KEY, 4150);
    PlayerPrefs::SetInt(PlayerDataMgr::PLAYER_MAX_SCORE_KEY, 900);
    PlayerPrefs::SetString(PlayerDataMgr::PLAYER_MAP_DATA_KEY, R"({"PatternIdxs":[3],"ColorIdx":1})");
    PlayerPrefs::Close();

    PlayerPrefs::Open(dir);
    EXPECT_EQ(OutfitWardrobe::OwnedCount(), 1);
    EXPECT_TRUE(OutfitWardrobe::Owns(OutfitCatalog::Default().id));
    EXPECT_EQ(&OutfitWardrobe::Worn(), &OutfitCatalog::Default());
    EXPECT_EQ(Data().Coin(), 4150);
    EXPECT_EQ(Data().MapLevel(), 14);
    // Reading wrote nothing: the five keys keep their meaning and nothing else appeared.
    EXPECT_FALSE(PlayerPrefs::HasKey(OutfitWardrobe::PLAYER_OUTFITS_KEY));
    EXPECT_FALSE(PlayerPrefs::HasKey(OutfitWardrobe::PLAYER_OUTFIT_WORN_KEY));
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

TEST_F(OutfitWardrobeTest, APurchaseTakesThePriceOnlyWhenTheCoinsReachIt)
{
    const Outfit& first = Nth(1);
    const struct
    {
        int coins;
        Buy result;
        int coinsAfter;
    } cases[] = {
        {0, Buy::TooDear, 0},
        {first.price - 1, Buy::TooDear, first.price - 1},
        {first.price, Buy::Bought, 0},
        {INT_MAX, Buy::Bought, INT_MAX - first.price},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.coins);
        PlayerPrefs::Close();
        Data().SetCoin(c.coins);
        EXPECT_EQ(OutfitWardrobe::Buy(first.id), c.result);
        EXPECT_EQ(Data().Coin(), c.coinsAfter);
        EXPECT_EQ(OutfitWardrobe::Owns(first.id), c.result == Buy::Bought);
        EXPECT_EQ(&OutfitWardrobe::Worn(), c.result == Buy::Bought ? &first : &OutfitCatalog::Default());
    }
}

TEST_F(OutfitWardrobeTest, OwnedOutfitsAreNeverBoughtTwiceAndOnlyOwnedOnesAreWorn)
{
    Data().SetCoin(10'000'000);
    EXPECT_EQ(OutfitWardrobe::Buy(OutfitCatalog::Default().id), Buy::AlreadyOwned);
    EXPECT_EQ(OutfitWardrobe::Buy("no-such-outfit"), Buy::Unknown);
    EXPECT_FALSE(OutfitWardrobe::Wear(Nth(2).id));
    EXPECT_EQ(OutfitWardrobe::CheapestLacking(), &Nth(1));

    ASSERT_EQ(OutfitWardrobe::Buy(Nth(2).id), Buy::Bought);
    const int coins = Data().Coin();
    EXPECT_EQ(OutfitWardrobe::Buy(Nth(2).id), Buy::AlreadyOwned);
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_TRUE(OutfitWardrobe::Wear(OutfitCatalog::Default().id));
    EXPECT_EQ(&OutfitWardrobe::Worn(), &OutfitCatalog::Default());
    EXPECT_TRUE(OutfitWardrobe::Wear(Nth(2).id));
    EXPECT_EQ(&OutfitWardrobe::Worn(), &Nth(2));
    EXPECT_EQ(OutfitWardrobe::OwnedCount(), 2);
    EXPECT_EQ(OutfitWardrobe::CheapestLacking(), &Nth(1));
}

TEST_F(OutfitWardrobeTest, AStoredListIsReadForgivinglyAndKeepsIdsOfALaterVersion)
{
    // A save from a later version may own outfits this one does not sell, and name one of them as worn.
    PlayerPrefs::SetString(OutfitWardrobe::PLAYER_OUTFITS_KEY, ",future-suit,,glacier,");
    PlayerPrefs::SetString(OutfitWardrobe::PLAYER_OUTFIT_WORN_KEY, "future-suit");
    EXPECT_EQ(OutfitWardrobe::OwnedCount(), 2);
    EXPECT_TRUE(OutfitWardrobe::Owns("glacier"));
    EXPECT_EQ(&OutfitWardrobe::Worn(), &OutfitCatalog::Default());

    Data().SetCoin(Nth(2).price);
    ASSERT_EQ(OutfitWardrobe::Buy(Nth(2).id), Buy::Bought);
    EXPECT_EQ(PlayerPrefs::GetString(OutfitWardrobe::PLAYER_OUTFITS_KEY),
              ",future-suit,,glacier," + std::string(Nth(2).id));
    // A worn id it does not own is read as the default, and a broken stored value does not crash it.
    PlayerPrefs::SetString(OutfitWardrobe::PLAYER_OUTFIT_WORN_KEY, "lava");
    EXPECT_EQ(&OutfitWardrobe::Worn(), &OutfitCatalog::Default());
    PlayerPrefs::SetInt(OutfitWardrobe::PLAYER_OUTFITS_KEY, 7);
    EXPECT_EQ(OutfitWardrobe::OwnedCount(), 1);
}

}  // namespace
