#include "engine/core/SessionState.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Snow;

namespace
{
// Values a session may leave behind in its statics, from plain numbers to things that own memory.
int g_count = 7;
std::vector<std::string> g_names = {"start"};
}  // namespace

// Two sessions taking turns each see only what they did themselves, and a new one starts as the program did.
TEST(SessionState, SessionsTakingTurnsEachGoOnFromTheirOwnValues)
{
    SessionState::Keep(g_count);
    SessionState::Keep(g_names);
    SessionState::Keep(g_count);  // kept once only

    g_count = 1;
    g_names.push_back("live");
    SessionState live;
    live.Park();
    EXPECT_EQ(g_count, 7) << "a session that has not run yet starts from the start values";
    EXPECT_EQ(g_names, std::vector<std::string>{"start"});

    g_count = 2;
    g_names = {"beside"};
    SessionState beside;
    beside.Park();
    live.Resume();
    EXPECT_EQ(g_count, 1);
    EXPECT_EQ(g_names, (std::vector<std::string>{"start", "live"}));

    // Kept while the other session was parked: that one never touched it and resumes with its start value.
    static double late = 0.5;
    SessionState::Keep(late);
    late = 9.0;
    live.Park();
    beside.Resume();
    EXPECT_EQ(g_count, 2);
    EXPECT_EQ(g_names, std::vector<std::string>{"beside"});
    EXPECT_EQ(late, 0.5);
    beside.Park();
    live.Resume();
    EXPECT_EQ(late, 9.0);
}

// The engine's own session state is kept from start-up on: a session parked in the middle of its random
// sequence and clock goes on with them as if the other had never run.
TEST(SessionState, TheRandomSourceAndTheClockAreEachSessionsOwn)
{
    const auto draws = []
    {
        std::vector<int> d;
        for (int i = 0; i < 5; ++i) d.push_back(Random::Range(0, 1'000'000));
        return d;
    };
    Random::Seed(3);
    std::vector<int> alone = draws();
    const std::vector<int> more = draws();
    alone.insert(alone.end(), more.begin(), more.end());

    Random::Seed(3);
    Time::Reset();
    Time::BeginFrame(0.25f);
    std::vector<int> interleaved = draws();
    SessionState live;
    live.Park();
    EXPECT_EQ(Time::TimeSinceStart(), 0.0);
    Random::Seed(99);
    draws();
    Time::BeginFrame(1.0f);
    SessionState beside;
    beside.Park();
    live.Resume();
    const std::vector<int> rest = draws();
    interleaved.insert(interleaved.end(), rest.begin(), rest.end());
    EXPECT_EQ(interleaved, alone);
    EXPECT_EQ(Time::TimeSinceStart(), 0.25);
}
