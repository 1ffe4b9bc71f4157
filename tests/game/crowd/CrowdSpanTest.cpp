#include "game/crowd/CrowdSpan.h"

#include <gtest/gtest.h>

namespace
{

TEST(CrowdSpan, PutsALabelBesideTheCrowdOnItsOwnSideWhileThereIsRoom)
{
    CrowdSpan crowd;
    crowd.empty = false;
    crowd.minX = -1.0f;
    crowd.maxX = 2.0f;
    // A label 0.5 wide keeps 0.5 + a skier's radius (0.25) from the outermost skiers.
    struct Case
    {
        const char* what;
        float want;
        float limit;
        float expected;
    };
    const Case cases[] = {
        {"clear of the crowd already", 3.0f, 5.0f, 3.0f},
        {"clear on the other side", -1.8f, 5.0f, -1.8f},
        {"over the crowd, nearer its right", 1.0f, 5.0f, 2.75f},
        {"over the crowd, nearer its left", 0.0f, 5.0f, -1.75f},
        {"its own side out of the view", 1.0f, 2.5f, -1.75f},
        {"no room on either side", 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(crowd.BesideX(c.want, 0.5f, c.limit), c.expected) << c.what;
    EXPECT_FLOAT_EQ(CrowdSpan{}.BesideX(0.3f, 0.5f, 5.0f), 0.3f) << "no crowd, nothing to keep off";
}

}  // namespace
