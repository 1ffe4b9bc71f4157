#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Snow
{
class Scene;
}

/// What the game tells whoever follows its level runs from outside (the run report): the answers of the
/// game's own rules and state, so the follower needs to know nothing of its windows, pools or level rules.
/// Every answer is safe with no level loaded (zero, empty or none).
class LevelReport
{
public:
    /// Skiers in the player's crowd now.
    static int CrowdSize();
    /// Forward speed the crowd skis at this level. [Units: world units per second]
    static float CrowdSpeed();
    /// Pattern numbers the current course was built from.
    static std::vector<int> CoursePatterns();
    /// Sum of the bonus blocks the crowd has hit in this level.
    static int Bonus();
    /// Stars the finish screen shows for the run that opened it. [Result: 0..3]
    static int Stars();
    /// The reward the finish screen offers, while the finish screen is up; none otherwise.
    static std::optional<int> FinishScreenReward();
    /// The player's coins.
    static int Coins();
    /// Objects the game's pools hold, in use or handed out before; not those made ahead for play that no
    /// one has taken yet (see `PoolReserve`), which are reserved room, not what play has needed.
    static int PooledObjects();
    /// The scene's objects, less those that make up pooled objects made ahead and never taken.
    static int SceneObjects(const Snow::Scene& scene);
    /// Id of the outfit the crowd wears.
    static std::string Outfit();
    /// Outfits the player owns, the default one included.
    static int OwnedOutfits();
};
