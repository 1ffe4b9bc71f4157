#include "game/flow/LevelStars.h"

#include <gtest/gtest.h>

namespace
{

LevelStars::Run Won(int best, int atFinish, int reached, int blocks, float bankShare = 0.0f)
{
    LevelStars::Run run;
    run.won = true;
    run.crowdBest = best;
    run.crowdAtFinish = atFinish;
    run.blocksReached = reached;
    run.blocksInRow = blocks;
    run.bankShare = bankShare;
    return run;
}

TEST(LevelStars, RateByTheCrowdKeptAndTheBonusRowReached)
{
    struct Case
    {
        const char* what;
        LevelStars::Run run;
        int stars;
    };
    LevelStars::Run lost = Won(40, 40, 12, 12);
    lost.won = false;
    const Case cases[] = {
        {"a lost run, however far it got", lost, 0},
        {"the whole crowd through and to the end of the row", Won(40, 40, 12, 12), 3},
        {"most of the crowd kept, to the last blocks of the row", Won(40, 33, 11, 12), 3},
        {"most of the crowd kept, not far into the row", Won(40, 36, 6, 12), 2},
        {"to the end of the row with a crowd cut to a third", Won(90, 30, 12, 12), 2},
        {"two thirds of the crowd kept, half way into the row", Won(30, 20, 6, 12), 1},
        {"one skier of a crowd of twenty, at the first block", Won(20, 1, 1, 12), 1},
        {"a lone skier all along, who reached the first block", Won(1, 1, 1, 10), 2},
        {"a lone skier all along, who reached the last block", Won(1, 1, 10, 10), 3},
        {"no bonus row at all", Won(10, 10, 0, 0), 2},
        {"a perfect run pressed against a bank for a third of it", Won(40, 40, 12, 12, 0.33f), 1},
        {"a perfect run that brushed a bank now and then", Won(40, 40, 12, 12, 0.1f), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelStars::Rate(c.run), c.stars) << c.what;
}

TEST(LevelStars, RemembersTheBestCrowdTheFinishAndTheFarthestBlock)
{
    LevelStars stars;
    stars.Begin();
    stars.OnFinishLine(7);
    stars.OnBlockReached(4, 11);
    stars.OnBlockReached(2, 11);
    const LevelStars::Run run = stars.Current(true);
    EXPECT_EQ(run.crowdBest, 7);
    EXPECT_EQ(run.crowdAtFinish, 7);
    EXPECT_EQ(run.blocksReached, 5);
    EXPECT_EQ(run.blocksInRow, 11);
    stars.Begin();
    EXPECT_EQ(stars.Current(false).blocksReached, 0);
    EXPECT_EQ(LevelStars::Rate(stars.Current(false)), 0);
}

}  // namespace
