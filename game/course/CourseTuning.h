#pragma once

#include "engine/core/Math.h"

/// Sizes of the course's objects that the game's rules hang on: the templates build their colliders from
/// these, and the autoplay bot plans with the same numbers, so the two cannot drift apart.
struct CourseTuning
{
    /// A skier's body: the trigger on its model. [Units: world units]
    static constexpr float SkierRadius = 0.25f;
    /// How far a skier turns at full steering, either way. [Units: degrees]
    static constexpr float SkierFullTurnDegrees = 50.0f;
    /// A tree's trunk, which knocks skiers out. [Units: world units]
    static constexpr float TrunkRadius = 0.25f;
    /// A skier passing this close to a tree scores it. [Units: world units]
    static constexpr float TreeScoreRadius = 1.5f;
    /// An animal gives chase to skiers this close. [Units: world units]
    static constexpr float AnimalNoticeRadius = 6.0f;
    /// An animal's body, which knocks skiers out. [Units: world units]
    static constexpr float AnimalBodyRadius = 0.5f;
    /// A gate's trigger box (width, height, depth along the course). [Units: world units]
    static constexpr Snow::Vector3 GateSize{3.0f, 1.5f, 0.5f};
    /// A ramp's trigger box. [Units: world units]
    static constexpr Snow::Vector3 RampSize{2.5f, 1.0f, 3.0f};
    /// A bonus block's trigger box, and the last, wide one's. [Units: world units]
    static constexpr Snow::Vector3 BonusBlockSize{2.4f, 1.0f, 1.0f};
    static constexpr Snow::Vector3 LastBonusBlockSize{8.4f, 1.5f, 1.4f};
};
