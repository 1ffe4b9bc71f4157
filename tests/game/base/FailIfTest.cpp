#include "engine/core/Log.h"
#include "game/base/FailIf.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace
{
int halfCheckLine = 0;
int bumpCheckLine = 0;

int Half(int n)
{
    halfCheckLine = __LINE__ + 1;
    SNOW_FAIL_IF(n < 0, fmt::format("Half takes a count, not {0}", n), -1);
    return n / 2;
}

void Bump(int* counter)
{
    bumpCheckLine = __LINE__ + 1;
    SNOW_FAIL_IF(!counter, "Bump takes a counter");
    ++*counter;
}

TEST(FailIf, AFailedPreconditionSaysWhereAndWhyAndReturnsWithoutGoingOn)
{
    Snow::LogCapture log;
    EXPECT_EQ(Half(8), 4);
    int counter = 0;
    Bump(&counter);
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(log.Lines().empty()) << "a precondition that holds says nothing";

    EXPECT_EQ(Half(-3), -1);
    Bump(nullptr);
    ASSERT_EQ(log.Count(Snow::LogLevel::Error), 2);
    EXPECT_EQ(log.Lines()[0].text, fmt::format("[tests/game/base/FailIfTest.cpp:{0}] Half takes a count, not -3 "
                                               "(condition \"n < 0\" is true)",
                                               halfCheckLine));
    EXPECT_EQ(log.Lines()[1].text, fmt::format("[tests/game/base/FailIfTest.cpp:{0}] Bump takes a counter "
                                               "(condition \"!counter\" is true)",
                                               bumpCheckLine));
}
}  // namespace
