/*
 * Compares EaseValue with hand-worked curve points, then checks what the listed curves share: 0 at
 * the start, 1 at the end and the same values for any time beyond, with no scene or tween system
 * involved.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Snow;

TEST(Ease, MatchesTheStandardCurves)
{
    struct Case
    {
        Ease ease;
        float t;
        float expected;
    };
    // Expected values from the textbook definitions, written out independently of the code.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::InCirc, 0.9f, 1.0f - std::sqrt(1.0f - 0.81f)},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutCubic, 0.2f, 1.0f - 0.8f * 0.8f * 0.8f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::OutBack, 0.5f, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
        {Ease::OutBack, 0.8f, 1.0f + 2.70158f * -0.008f + 1.70158f * 0.04f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.1f, 0.19f},
    };
    // Every row goes through one EXPECT line, so the message has to name the ease and the time of
    // the row that failed.
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " t " << c.t;
}

TEST(Ease, StartsAtZeroEndsAtOneAndClampsTime)
{
    for (Ease e : {Ease::Linear, Ease::InCirc, Ease::OutCubic, Ease::InOutCubic, Ease::OutQuint,
                   Ease::OutBack, Ease::OutQuad})
    {
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-6f);
        // Time outside 0 to 1 is held at the nearer end: -2 gives the value at 0, and 3 the value
        // at 1.
        EXPECT_NEAR(EaseValue(e, -2.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(e, 3.0f), 1.0f, 1e-6f);
    }
    // At 0.7 the curve gives 1 - 2.70158 * 0.027 + 1.70158 * 0.09, about 1.08.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots on the way
    EXPECT_EQ(DefaultEase, Ease::OutQuad);
}
