#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// What one level run came to, from its start to the answer on its finish screen.
struct LevelRun
{
    int level = 0;
    /// The level's pattern numbers (one up to level 10, the nine stored numbers above).
    std::vector<int> patterns;
    /// Crowd speed of the level. [Units: world units per second]
    float speed = 0.0f;
    bool won = false;
    /// The score reported at the end of the run.
    int score = 0;
    /// Sum of the bonus blocks hit.
    int bonus = 0;
    /// What the finish screen offered (0 after a loss).
    int reward = 0;
    /// Stars the finish screen showed: 0 after a loss, 1 to 3 by how well a won level was played.
    int stars = 0;
    /// The stored coin balance once the finish screen was answered.
    int coins = 0;
    /// Largest crowd of the run, and the crowd when the finish line was crossed (0 after a loss).
    int crowdMax = 0;
    int crowdAtFinish = 0;
    long frames = 0;
    /// Simulated time. [Units: seconds]
    float seconds = 0.0f;
    /// Real time the run took. [Units: milliseconds]
    float wallMs = 0.0f;
    /// Live scene objects and objects held by the game's pools once the run was complete (soak checks).
    int objects = 0;
    int pooled = 0;
    /// Heap the program had in use once the run was complete: what the allocator handed out and has not
    /// been given back, unlike resident memory, which moves with the allocator's own caching. Depends on
    /// the build and the C library, so it is not part of what a seed decides. [Units: KiB]
    long heapKiB = 0;
    /// The outfit the crowd wore once the run was complete (its id), and how many outfits are owned.
    std::string outfit;
    int owned = 1;
    /// The crowd's size in every frame of the run, folded into one number: two runs with the same trace had
    /// the same crowd frame by frame. Not reported; it tells whether a run played again played the same.
    std::uint64_t crowdTrace = 0xcbf29ce484222325ULL;
};
