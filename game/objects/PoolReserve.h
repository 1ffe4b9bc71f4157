#pragma once

/// What the course ahead of a crowd may take from the pools in play, made before play: skiers for its
/// gates and the effects that skiers set off. A pool that grows in play makes a whole skier (hundreds of
/// heap blocks) in the frame a gate hands it out; made at the level's build, the objects wait switched off
/// and uncreated, and a get hands them out as if made then (see `Quarn::Pool::Pool::Reserve`).
class PoolReserve
{
public:
    struct Demand
    {
        /// Skiers the gates ahead can add to the crowd, no one lost on the way.
        int skiers = 0;
        /// The largest crowd the course ahead can make: each skier of it may set off one landing effect
        /// and one disappearing effect (on a ramp, at a gate that takes it, at a bonus block) at about the
        /// same time.
        int crowd = 0;
    };

    /// The demand of the gates and rescue skiers at or past `fromZ` (down the slope) on a crowd of
    /// `crowd`. A crowd meets a row of gates side by side one gate a skier: the row adds what its most
    /// multiplying gate adds for the whole crowd, plus what every gate that counts down holds.
    /// [Units: world units]
    static Demand Ahead(int crowd, float fromZ);
    /// Makes the skier and effect pools hold `Ahead(crowd, fromZ)` free.
    static void Make(int crowd, float fromZ);
};
