#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests assert on captured lines; the console only needs the failures.
    Snow::Log::SetConsoleLevel(Snow::LogLevel::Error);
    return RUN_ALL_TESTS();
}
