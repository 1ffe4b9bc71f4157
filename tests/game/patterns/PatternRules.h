#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Reading a stored course pattern back and judging it as content: its written form, its payloads, and
/// whether a player who steers well can get through it. Every check answers a list of readable problems,
/// empty when the pattern passes.
namespace PatternRules
{

/// One object of a pattern, decoded.
struct Unit
{
    std::string name;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float rotX = 0.0f, rotY = 0.0f, rotZ = 0.0f;
    std::string packData;
};

struct Pattern
{
    std::vector<Unit> units;
    /// Local z of the "EndPos" object; 0 when there is none.
    float length = 0.0f;
};

/// Sizes the checks assume, in world units (the templates' colliders).
struct Footprints
{
    float trunkRadius = 0.25f;   ///< the trunk keeps its size whatever the tree's scale
    float canopyRadius = 0.95f;  ///< at scale 1; the branches grow with the tree's scale
    float gateHalfWidth = 1.5f;
    float gateHalfDepth = 0.25f;
    float rampHalfWidth = 1.25f;  ///< the ramp's trigger, whatever the model's scale
    float rampHalfLength = 1.5f;
    float avatarRadius = 0.25f;
    float animalBodyRadius = 0.5f;
    float animalNotice = 6.0f;  ///< radius of the animal's detection volume
    float animalPace = 3.0f;    ///< farthest walk from its place, along its facing
    float wallX = 5.0f;         ///< the snow banks stand at -wallX and +wallX
};

/// Parses `text`; problems name the element when the text is not a JSON array of objects with the members
/// "UnitName", "Pos", "Rotation", "PackData" in that order, or not written exactly as the game writes it.
Pattern Decode(std::string_view text, std::vector<std::string>& problems);

/// Exactly one "EndPos" at x 0, its z in [minLength, maxLength]; every other object between 0 and that z.
std::vector<std::string> CheckEnd(const Pattern& pattern, float minLength, float maxLength);

/// Known unit names only, each with a payload of its kind written exactly as its writer would.
std::vector<std::string> CheckPayloads(const Pattern& pattern);

/// Objects on the slope (|x| <= 4, trees to 4.8 at the foot of a bank), on the ground, turned about the
/// vertical only, clear of each other: skiers out of reach of trunks, branches out of gates and ramps.
std::vector<std::string> CheckPlacement(const Pattern& pattern, const Footprints& sizes = {});

/// A lane at least 3 wide, free of trunks, minus gates and animals, can be steered from the start to the
/// end at no more than 0.6 units sideways per unit down the slope. From x 0, or from anywhere when
/// `fromAnyEntry` (a stretch chained behind another), which must also keep 4 units at each end clear.
std::vector<std::string> CheckLane(const Pattern& pattern, bool fromAnyEntry, const Footprints& sizes = {});

/// A lone skier can get through without touching a trunk or a minus gate and without coming into any
/// animal's notice, steering at most 0.8 sideways per unit down the slope.
std::vector<std::string> CheckLoneSkier(const Pattern& pattern, bool fromAnyEntry,
                                        const Footprints& sizes = {});

/// Every minus gate stands beside a better gate in its row, or in the flight of a ramp; gates in a row
/// leave room between them; no better gate or rescue skier lies under a ramp's flight.
std::vector<std::string> CheckGatesAndRamps(const Pattern& pattern, const Footprints& sizes = {});

/// "Human (0, 14)" style name of a unit for messages.
std::string Describe(const Unit& unit);

}  // namespace PatternRules
