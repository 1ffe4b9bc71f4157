#include "game/flow/LevelStars.h"

#include "engine/scene/Transform.h"
#include "game/course/CourseTuning.h"
#include "game/crowd/Avatar.h"

#include <algorithm>
#include <cmath>

namespace
{
// A skier held by a bank stands a skier's radius inside its face; a hair more covers float error.
constexpr float kAtBankSlack = 0.05f;
}  // namespace

int LevelStars::Rate(const Run& run)
{
    if (!run.won)
        return 0;
    if (run.bankShare > kHuggingShare)
        return 1;
    const float kept = run.crowdBest > 0 ? static_cast<float>(run.crowdAtFinish) / static_cast<float>(run.crowdBest)
                                         : 0.0f;
    const float reach =
        run.blocksInRow > 0 ? static_cast<float>(run.blocksReached) / static_cast<float>(run.blocksInRow) : 0.0f;
    return 1 + (kept >= kKeptForStar ? 1 : 0) + (reach >= kReachForStar ? 1 : 0);
}

void LevelStars::Begin()
{
    *this = LevelStars{};
}

void LevelStars::Sample(float dt, const std::vector<Avatar*>& crowd, float leftFaceX, float rightFaceX)
{
    m_crowdBest = std::max(m_crowdBest, static_cast<int>(crowd.size()));
    if (crowd.empty())
        return;
    m_playTime += dt;
    const float reach = CourseTuning::SkierRadius + kAtBankSlack;
    int atBank = 0;
    for (const Avatar* avatar : crowd)
    {
        const float x = avatar->GetTransform().Position().x;
        if (x <= leftFaceX + reach || x >= rightFaceX - reach)
            ++atBank;
    }
    if (2 * atBank > static_cast<int>(crowd.size()))
        m_bankTime += dt;
}

void LevelStars::OnFinishLine(int crowd)
{
    m_crowdAtFinish = crowd;
    m_crowdBest = std::max(m_crowdBest, crowd);
}

void LevelStars::OnBlockReached(int index, int blocks)
{
    m_blocksInRow = blocks;
    m_blocksReached = std::max(m_blocksReached, index + 1);
}

LevelStars::Run LevelStars::Current(bool won) const
{
    Run run;
    run.won = won;
    run.crowdBest = m_crowdBest;
    run.crowdAtFinish = m_crowdAtFinish;
    run.blocksReached = m_blocksReached;
    run.blocksInRow = m_blocksInRow;
    run.bankShare = m_playTime > 0.0f ? m_bankTime / m_playTime : 0.0f;
    return run;
}
