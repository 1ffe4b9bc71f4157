#pragma once

#include <vector>

class Avatar;
class MainCamera;

/// The skiers knocked out in this level whose body parts are still in the physics step. A skier's parts
/// leave it (frozen where they lie, still drawn) once they have flown a few seconds or the camera has
/// left them behind (see CameraReach): by then they are at rest or out of sight for good, and a level's crowd
/// of debris would otherwise keep the step busy until the reset. Owned by the player controller.
class KnockedOutParts
{
public:
    /// Seconds a skier's parts stay in the physics step after the knock-out. [Units: scaled seconds]
    static constexpr float kFlightTime = 2.0f;

    /// `avatar` was just knocked out; returns whether its parts are to fly. Where `camera` has already left
    /// it behind they are not (their flight and removal would only cost the step), and any still flying
    /// from an earlier knock-out are frozen (null camera: they fly).
    bool Add(Avatar& avatar, const MainCamera* camera);
    /// `avatar` is whole again (back to the pool) and no longer tracked.
    void Remove(const Avatar& avatar);
    /// Ages every tracked skier by `dt` and freezes the parts of those that have flown long enough or that
    /// the camera has left behind (null camera: age only).
    void Update(float dt, const MainCamera* camera);
    int Count() const { return static_cast<int>(m_entries.size()); }
    /// Knocked-out skiers still drawn and spraying snow: both stop once the camera has left the skier and
    /// its parts behind (see CameraReach), as they do for the crowd's own skiers there.
    int SprayCount() const { return static_cast<int>(m_sprays.size()); }

private:
    struct Entry
    {
        Avatar* avatar;
        float age;
    };
    std::vector<Entry> m_entries;
    std::vector<Avatar*> m_sprays;
};
