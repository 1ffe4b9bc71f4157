#include "engine/platform/FrameLimiter.h"

#include <gtest/gtest.h>

namespace
{

using Snow::FrameLimiter;

TEST(FrameLimiter, FastFramesWaitForTheBeatAndSlowOnesAreNotMadeUpFor)
{
    FrameLimiter limiter(50);
    EXPECT_EQ(limiter.WaitFrom(10.0), 0.0);
    // A frame that took 5 ms waits out the other 15 ms of its 20.
    EXPECT_NEAR(limiter.WaitFrom(10.005), 0.015, 1e-9);
    EXPECT_NEAR(limiter.WaitFrom(10.041), 0.0, 1e-9);
    // Slightly late: the next beat stays where it was, so the average holds.
    EXPECT_NEAR(limiter.WaitFrom(10.055), 0.005, 1e-9);
    // A stall of a second restarts the beat rather than racing through the frames it missed.
    EXPECT_EQ(limiter.WaitFrom(11.2), 0.0);
    EXPECT_NEAR(limiter.WaitFrom(11.201), 0.019, 1e-9);
}

TEST(FrameLimiter, RatesAreHeldToTheirRange)
{
    struct Case
    {
        int asked;
        int kept;
    };
    for (const Case& k : {Case{60, 60}, Case{3, FrameLimiter::kMinFps}, Case{100000, FrameLimiter::kMaxFps},
                          Case{144, 144}, Case{0, 0}, Case{-5, 0}})
    {
        FrameLimiter limiter(k.asked);
        EXPECT_EQ(limiter.Fps(), k.kept) << k.asked;
        // No cap never waits.
        if (k.kept == 0)
        {
            EXPECT_EQ(limiter.WaitFrom(1.0), 0.0);
            EXPECT_EQ(limiter.WaitFrom(1.0), 0.0);
        }
    }
}

}  // namespace
