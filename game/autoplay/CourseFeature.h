#pragma once

#include "game/course/GateTypes.h"

/// What the bot knows of one thing on the course, in world units.
struct CourseFeature
{
    enum class Kind
    {
        /// A tree: trunk that knocks skiers out, and the wider volume that scores.
        Tree,
        /// A gate that adds, multiplies or subtracts skiers.
        Gate,
        /// A ramp that throws skiers into a jump.
        Ramp,
        /// An animal; its place changes every frame.
        Animal,
        /// A skier waiting to be picked up.
        Rescue,
        /// A bonus block behind the finish line.
        Bonus,
        /// The finish line.
        Finish,
    };

    Kind kind = Kind::Tree;
    float x = 0.0f;
    float z = 0.0f;
    /// Half of the lateral extent that acts on a skier (trunk radius, half a gate's width, ...).
    float halfWidth = 0.0f;
    /// Half of the extent along the course.
    float halfDepth = 0.0f;
    /// Gate: its type; other kinds ignore it.
    GrowthPlatformType gateType = GrowthPlatformType::ADD;
    /// Gate: the number still on it; bonus block: its value.
    int value = 0;
    /// False once it no longer acts (a skier picked up, an animal gone back to its pool).
    bool live = true;
    /// Animal: how fast it moves, sideways and along the course. [Units: world units per second]
    float vx = 0.0f;
    float vz = 0.0f;
};
