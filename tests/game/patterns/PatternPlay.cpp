#include "tests/game/patterns/PatternJson.h"
#include "tests/game/patterns/PatternRules.h"
#include "tests/game/patterns/SteeringCheck.h"

#include <algorithm>
#include <cmath>

namespace PatternRules
{

using namespace Detail;

namespace
{

constexpr float kXLimit = 4.0f;
// Trees also stand at the foot of a bank, where they meet a skier pressed against it.
constexpr float kBankFootX = 4.8f;

struct Box
{
    float x, z, halfX, halfZ;
};

float CanopyRadius(const Unit& tree, const Footprints& sizes)
{
    return sizes.canopyRadius * std::max(Scale(tree, 'x'), Scale(tree, 'z'));
}

// The ramp's trigger keeps its size; only a model scaled up beyond it widens what it covers.
Box RampBox(const Unit& ramp, const Footprints& sizes)
{
    return {ramp.x, ramp.z, sizes.rampHalfWidth * std::max(1.0f, Scale(ramp, 'x')),
            sizes.rampHalfLength * std::max(1.0f, Scale(ramp, 'z'))};
}

// The outline each object keeps clear of the others: a circle (half sizes equal, round) or a box.
struct Outline
{
    float x, z, halfX, halfZ;
    bool round;
};

std::optional<Outline> OutlineOf(const Unit& unit, const Footprints& sizes)
{
    if (unit.name == "TreeRoot")
        return Outline{unit.x, unit.z, sizes.trunkRadius, sizes.trunkRadius, true};
    if (unit.name == "Human")
        return Outline{unit.x, unit.z, sizes.avatarRadius, sizes.avatarRadius, true};
    if (unit.name == "Animal")
        return Outline{unit.x, unit.z, sizes.animalBodyRadius, sizes.animalBodyRadius, true};
    if (unit.name == "GrowthPlatform")
        return Outline{unit.x, unit.z, sizes.gateHalfWidth, sizes.gateHalfDepth, false};
    if (unit.name == "Slope")
    {
        const Box box = RampBox(unit, sizes);
        return Outline{box.x, box.z, box.halfX, box.halfZ, false};
    }
    return std::nullopt;
}

float Gap(const Outline& a, const Outline& b)
{
    if (a.round && b.round)
        return std::hypot(a.x - b.x, a.z - b.z) - a.halfX - b.halfX;
    // A circle is measured as its centre against the other outline grown by nothing, minus its radius.
    const float gx = std::abs(a.x - b.x) - (a.round ? 0.0f : a.halfX) - (b.round ? 0.0f : b.halfX);
    const float gz = std::abs(a.z - b.z) - (a.round ? 0.0f : a.halfZ) - (b.round ? 0.0f : b.halfZ);
    const float radii = (a.round ? a.halfX : 0.0f) + (b.round ? b.halfX : 0.0f);
    if (gx <= 0.0f && gz <= 0.0f)
        return std::max(gx, gz) - radii;
    return std::hypot(std::max(gx, 0.0f), std::max(gz, 0.0f)) - radii;
}

// How the animal's pacing stretches its outline: along its facing, which the placement rules keep down
// the slope; any other facing is widened to the box around its walk.
Blocker AnimalBlocker(const Unit& animal, float radius, const Footprints& sizes, std::string what)
{
    const float facing = animal.rotY * 3.14159265f / 180.0f;
    const float alongZ = std::abs(std::cos(facing)) * sizes.animalPace;
    const float alongX = std::abs(std::sin(facing)) * sizes.animalPace;
    return Blocker::Capsule(animal.x, animal.z, radius + alongX, alongZ, std::move(what));
}

std::vector<Blocker> Blockers(const Pattern& pattern, const Footprints& sizes, bool animalsByNotice)
{
    std::vector<Blocker> result;
    for (const Unit& unit : pattern.units)
    {
        if (unit.name == "TreeRoot")
            result.push_back(Blocker::Capsule(unit.x, unit.z, sizes.trunkRadius, 0.0f, Describe(unit)));
        else if (IsSubGate(unit))
            result.push_back(
                Blocker::Box(unit.x, unit.z, sizes.gateHalfWidth, sizes.gateHalfDepth, Describe(unit)));
        else if (unit.name == "Animal")
            result.push_back(AnimalBlocker(
                unit, animalsByNotice ? sizes.animalNotice : sizes.animalBodyRadius, sizes, Describe(unit)));
    }
    return result;
}

std::vector<std::string> Steer(const Pattern& pattern, bool fromAnyEntry, float halfWidth, float reach,
                               float slope, bool animalsByNotice, const Footprints& sizes,
                               const std::string& who)
{
    SteeringCheck check;
    check.halfWidth = halfWidth;
    check.reach = reach;
    check.slope = slope;
    check.length = pattern.length;
    check.fromAnyEntry = fromAnyEntry;
    const SteeringResult result = check.Run(Blockers(pattern, sizes, animalsByNotice));
    if (result.passable)
        return {};
    std::string message = who + " cannot get past z " + Num(result.stuckAt);
    if (!result.nearby.empty())
    {
        message += " (by";
        for (const std::string& what : result.nearby) message += " " + what;
        message += ")";
    }
    return {message};
}

}  // namespace

std::vector<std::string> CheckPlacement(const Pattern& pattern, const Footprints& sizes)
{
    std::vector<std::string> problems;
    std::vector<std::pair<const Unit*, Outline>> outlines;
    for (const Unit& unit : pattern.units)
    {
        const std::string who = Describe(unit);
        const float limit = unit.name == "TreeRoot" ? kBankFootX : kXLimit;
        if (std::abs(unit.x) > limit + kEps)
            problems.push_back(who + (unit.name == "TreeRoot" ? " is beyond the foot of the bank (|x| > 4.8)"
                                                               : " is off the slope (|x| > 4)"));
        if (unit.y != 0.0f)
            problems.push_back(who + " is not on the ground");
        if (unit.rotX != 0.0f || unit.rotZ != 0.0f || unit.rotY < 0.0f || unit.rotY >= 360.0f)
            problems.push_back(who + " is turned other than about the vertical by 0..360");
        if (unit.name == "Animal" && unit.rotY != 0.0f && unit.rotY != 180.0f)
            problems.push_back(who + " does not face along the slope, so it would pace across the lanes");
        if (auto outline = OutlineOf(unit, sizes))
            outlines.emplace_back(&unit, *outline);
    }
    for (std::size_t i = 0; i < outlines.size(); ++i)
        for (std::size_t j = i + 1; j < outlines.size(); ++j)
        {
            const Unit& a = *outlines[i].first;
            const Unit& b = *outlines[j].first;
            auto is = [&](const char* one, const char* other)
            { return (a.name == one && b.name == other) || (a.name == other && b.name == one); };
            Outline first = outlines[i].second;
            Outline second = outlines[j].second;
            // A skier must be reachable without brushing the trunk beside it.
            float needed = is("Human", "TreeRoot") ? 2.0f * sizes.avatarRadius + 0.1f : 0.3f;
            // Branches poking through a gate's panel or over a ramp hide what the player has to read.
            if (is("TreeRoot", "GrowthPlatform") || is("TreeRoot", "Slope"))
            {
                Outline& tree = a.name == "TreeRoot" ? first : second;
                tree.halfX = tree.halfZ = CanopyRadius(a.name == "TreeRoot" ? a : b, sizes);
                needed = 0.0f;
            }
            if (Gap(first, second) < needed - kEps)
                problems.push_back(Describe(a) + " and " + Describe(b) + " stand too close together");
        }
    return problems;
}

std::vector<std::string> CheckLane(const Pattern& pattern, bool fromAnyEntry, const Footprints& sizes)
{
    // The lane may run along a bank: its edge is the bank itself.
    std::vector<std::string> problems =
        Steer(pattern, fromAnyEntry, 1.5f, sizes.wallX - 1.5f, 0.6f, false, sizes, "a lane 3 wide");
    if (!fromAnyEntry)
        return problems;
    // Stretches meet with a gap of 3 to 6: a clear margin at both ends leaves room to cross from the
    // neighbour's lane to this one's, wherever they lie.
    constexpr float kMargin = 4.0f;
    for (const Blocker& b : Blockers(pattern, sizes, false))
    {
        const float reach = b.box ? b.halfZ : b.radius + b.halfLength;
        if (b.z - reach < kMargin || b.z + reach > pattern.length - kMargin)
            problems.push_back(b.what + " stands within " + Num(kMargin) + " of an end of the stretch");
    }
    return problems;
}

std::vector<std::string> CheckLoneSkier(const Pattern& pattern, bool fromAnyEntry, const Footprints& sizes)
{
    std::vector<std::string> problems = Steer(pattern, fromAnyEntry, sizes.avatarRadius, sizes.wallX - 0.5f,
                                              0.8f, true, sizes, "a lone skier keeping clear of animals");
    if (!fromAnyEntry)
        return problems;
    // A stretch is chained to others: its animals must not notice a crowd that is still in the neighbour.
    for (const Unit& unit : pattern.units)
        if (unit.name == "Animal")
        {
            const float reach = sizes.animalPace + sizes.animalNotice;
            if (unit.z - reach < 0.0f || unit.z + reach > pattern.length)
                problems.push_back(Describe(unit) + " notices skiers outside its stretch");
        }
    return problems;
}

std::vector<std::string> CheckGatesAndRamps(const Pattern& pattern, const Footprints& sizes)
{
    std::vector<std::string> problems;
    std::vector<const Unit*> gates, ramps;
    for (const Unit& unit : pattern.units)
    {
        if (unit.name == "GrowthPlatform" && GateSettings(unit))
            gates.push_back(&unit);
        if (unit.name == "Slope")
            ramps.push_back(&unit);
    }
    // Where a crowd that entered the ramp is surely higher than trunks and gates (2 units): the jump
    // climbs past that after 0.2 s and falls below it 1.35 s after the start, at 13 to 15 units/s.
    auto inFlight = [&](const Unit& ramp, const Unit& unit, float halfWidth)
    {
        const Box box = RampBox(ramp, sizes);
        const float entry = box.z - box.halfZ;
        return unit.z >= entry + 3.0f && unit.z <= entry + 17.6f &&
               std::abs(unit.x - box.x) < box.halfX + halfWidth;
    };
    for (const Unit* gate : gates)
    {
        const bool sub = IsSubGate(*gate);
        bool answered = false;
        for (const Unit* other : gates)
            if (other != gate && !IsSubGate(*other) && std::abs(other->z - gate->z) <= 0.5f)
                answered = true;
        for (const Unit* ramp : ramps)
        {
            const bool over = inFlight(*ramp, *gate, 0.0f);
            if (sub && over)
                answered = true;
            if (!sub && inFlight(*ramp, *gate, sizes.gateHalfWidth))
                problems.push_back(Describe(*gate) + " lies under the flight of " + Describe(*ramp));
        }
        if (sub && !answered)
            problems.push_back(Describe(*gate) +
                               " is a minus gate with no better gate beside it and no ramp over it");
    }
    for (const Unit& unit : pattern.units)
        if (unit.name == "Human")
            for (const Unit* ramp : ramps)
                if (inFlight(*ramp, unit, sizes.avatarRadius))
                    problems.push_back(Describe(unit) + " waits under the flight of " + Describe(*ramp));
    return problems;
}

}  // namespace PatternRules
