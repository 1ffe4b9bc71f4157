#pragma once

#include <vector>

class Avatar;

/// How well a level was played, as the finish card's stars: one for reaching the finish, one for keeping
/// most of the crowd's best size to the finish line, one for reaching far into the bonus row. A crowd that
/// spent the run pressed against a snow bank earns at most one, however it ended.
class LevelStars
{
public:
    /// What a run came to, as the rating reads it.
    struct Run
    {
        bool won = false;
        /// Largest crowd of the run, and the crowd that crossed the finish line.
        int crowdBest = 0;
        int crowdAtFinish = 0;
        /// Bonus blocks up to the farthest one a skier reached, and the blocks of the row.
        int blocksReached = 0;
        int blocksInRow = 0;
        /// Part of the run before the finish line during which most of the crowd pressed against a bank.
        /// [Limits: 0..1]
        float bankShare = 0.0f;
    };

    /// Share of the best crowd that must cross the finish line for the second star. [Limits: 0..1]
    static constexpr float kKeptForStar = 0.8f;
    /// Share of the bonus row that must be reached for the third star. [Limits: 0..1]
    static constexpr float kReachForStar = 0.9f;
    /// A run with more of its time than this at a bank is a bank-hugging run. [Limits: 0..1]
    static constexpr float kHuggingShare = 0.25f;

    /// Stars of `run`. [Result: 0..3; 0 exactly when the run was lost]
    static int Rate(const Run& run);

    /// A new level: forgets the last run.
    void Begin();
    /// One frame in Play: the crowd now and where the banks' inner faces stand (world x, the bank on -x
    /// first). [Units: dt in seconds]
    void Sample(float dt, const std::vector<Avatar*>& crowd, float leftFaceX, float rightFaceX);
    /// The crowd crossed the finish line with `crowd` skiers.
    void OnFinishLine(int crowd);
    /// A skier reached bonus block `index` (0 the first) of a row of `blocks`.
    void OnBlockReached(int index, int blocks);
    /// The rating of the run so far, `won` or not.
    Run Current(bool won) const;

private:
    int m_crowdBest = 0;
    int m_crowdAtFinish = 0;
    int m_blocksReached = 0;
    int m_blocksInRow = 0;
    float m_playTime = 0.0f;
    float m_bankTime = 0.0f;
};
