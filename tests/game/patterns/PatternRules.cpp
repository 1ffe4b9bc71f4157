#include "tests/game/patterns/PatternRules.h"

#include "tests/game/patterns/SteeringCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>

namespace PatternRules
{

namespace
{

// The game reads and writes patterns with 32-bit floats and members kept in order; so do we, so that a
// number or a member order the game would write differently shows up as a difference in the text.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

constexpr float kXLimit = 4.0f;
constexpr float kEps = 1e-4f;

std::string Num(float v)
{
    std::ostringstream out;
    out << std::round(v * 100.0f) / 100.0f;
    return out.str();
}

bool HasMembers(const Json& value, std::initializer_list<const char*> names)
{
    if (!value.is_object() || value.size() != names.size())
        return false;
    auto it = value.begin();
    for (const char* name : names)
    {
        if (it.key() != name)
            return false;
        ++it;
    }
    return true;
}

// Vector members are floats, which the game always writes with a decimal point or an exponent.
bool IsVector(const Json& value)
{
    return HasMembers(value, {"x", "y", "z"}) && value["x"].is_number_float() && value["y"].is_number_float() &&
           value["z"].is_number_float();
}

std::optional<Json> ParsePayload(const std::string& text)
{
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

struct Box
{
    float x, z, halfX, halfZ;
};

float Scale(const Unit& unit, char axis)
{
    auto value = ParsePayload(unit.packData);
    if (!value || !IsVector(*value))
        return 1.0f;
    return (*value)[std::string(1, axis)].get<float>();
}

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

std::optional<std::pair<int, int>> GateSettings(const Unit& gate)
{
    auto value = ParsePayload(gate.packData);
    if (!value || !HasMembers(*value, {"Type", "Num"}) || !(*value)["Type"].is_number_integer() ||
        !(*value)["Num"].is_number_integer())
        return std::nullopt;
    return std::make_pair((*value)["Type"].get<int>(), (*value)["Num"].get<int>());
}

constexpr int kSub = 2;

bool IsSubGate(const Unit& unit)
{
    auto settings = GateSettings(unit);
    return unit.name == "GrowthPlatform" && settings && settings->first == kSub;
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
            result.push_back(Blocker::Box(unit.x, unit.z, sizes.gateHalfWidth, sizes.gateHalfDepth, Describe(unit)));
        else if (unit.name == "Animal")
            result.push_back(AnimalBlocker(unit, animalsByNotice ? sizes.animalNotice : sizes.animalBodyRadius, sizes,
                                           Describe(unit)));
    }
    return result;
}

std::vector<std::string> Steer(const Pattern& pattern, bool fromAnyEntry, float halfWidth, float reach, float slope,
                               bool animalsByNotice, const Footprints& sizes, const std::string& who)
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
        for (const std::string& what : result.nearby)
            message += " " + what;
        message += ")";
    }
    return {message};
}

}  // namespace

std::string Describe(const Unit& unit)
{
    return unit.name + " (" + Num(unit.x) + ", " + Num(unit.z) + ")";
}

Pattern Decode(std::string_view text, std::vector<std::string>& problems)
{
    Pattern pattern;
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded())
    {
        problems.push_back("not valid JSON");
        return pattern;
    }
    if (!doc.is_array())
    {
        problems.push_back("not a JSON array");
        return pattern;
    }
    std::string rewritten = "[\n";
    for (std::size_t i = 0; i < doc.size(); ++i)
    {
        const Json& element = doc[i];
        const std::string where = "element " + std::to_string(i + 1);
        if (!HasMembers(element, {"UnitName", "Pos", "Rotation", "PackData"}))
        {
            problems.push_back(where + " is not an object of UnitName, Pos, Rotation, PackData in that order");
            continue;
        }
        if (!element["UnitName"].is_string() || !element["PackData"].is_string() || !IsVector(element["Pos"]) ||
            !IsVector(element["Rotation"]))
        {
            problems.push_back(where + " has a member of the wrong type (a string, or a vector of x, y, z written with "
                                       "decimal points)");
            continue;
        }
        Unit unit;
        unit.name = element["UnitName"].get<std::string>();
        unit.x = element["Pos"]["x"].get<float>();
        unit.y = element["Pos"]["y"].get<float>();
        unit.z = element["Pos"]["z"].get<float>();
        unit.rotX = element["Rotation"]["x"].get<float>();
        unit.rotY = element["Rotation"]["y"].get<float>();
        unit.rotZ = element["Rotation"]["z"].get<float>();
        unit.packData = element["PackData"].get<std::string>();
        if (unit.name == "EndPos")
            pattern.length = unit.z;
        pattern.units.push_back(std::move(unit));
        rewritten += element.dump() + (i + 1 < doc.size() ? ",\n" : "\n");
    }
    rewritten += "]\n";
    if (problems.empty() && rewritten != text)
    {
        std::istringstream a{std::string(text)}, b{rewritten};
        std::string lineA, lineB;
        int line = 0;
        while (std::getline(a, lineA) && std::getline(b, lineB) && lineA == lineB)
            ++line;
        problems.push_back("line " + std::to_string(line + 1) + " is not written as the game writes it: expected " +
                           lineB);
    }
    return pattern;
}

std::vector<std::string> CheckEnd(const Pattern& pattern, float minLength, float maxLength)
{
    std::vector<std::string> problems;
    const auto ends = std::count_if(pattern.units.begin(), pattern.units.end(),
                                    [](const Unit& unit) { return unit.name == "EndPos"; });
    if (ends != 1)
        return {"has " + std::to_string(ends) + " EndPos objects, not one"};
    for (const Unit& unit : pattern.units)
    {
        if (unit.name == "EndPos")
        {
            if (std::abs(unit.x) > kEps)
                problems.push_back("EndPos is off the centre line at x " + Num(unit.x));
            if (unit.z < minLength - kEps || unit.z > maxLength + kEps)
                problems.push_back("is " + Num(unit.z) + " long, outside " + Num(minLength) + ".." + Num(maxLength));
        }
        else if (unit.z <= 0.0f || unit.z >= pattern.length)
            problems.push_back(Describe(unit) + " lies outside the pattern's 0.." + Num(pattern.length));
    }
    return problems;
}

std::vector<std::string> CheckPayloads(const Pattern& pattern)
{
    std::vector<std::string> problems;
    for (const Unit& unit : pattern.units)
    {
        const std::string who = Describe(unit);
        if (unit.name == "Animal" || unit.name == "EndPos")
        {
            if (!unit.packData.empty())
                problems.push_back(who + " carries a payload it does not read");
            continue;
        }
        if (unit.name != "Human" && unit.name != "TreeRoot" && unit.name != "Slope" && unit.name != "GrowthPlatform")
        {
            problems.push_back(who + " is not a kind of object the course knows");
            continue;
        }
        const auto value = ParsePayload(unit.packData);
        if (!value)
        {
            problems.push_back(who + " has a payload that is not JSON: " + unit.packData);
            continue;
        }
        if (value->dump() != unit.packData)
            problems.push_back(who + " payload is not written as the game writes it: expected " + value->dump());
        if (unit.name == "Human" && !(HasMembers(*value, {"ShowHelp"}) && (*value)["ShowHelp"].is_boolean()))
            problems.push_back(who + " payload is not {\"ShowHelp\":<bool>}");
        if (unit.name == "TreeRoot" || unit.name == "Slope")
        {
            const float low = unit.name == "TreeRoot" ? 1.0f : 0.5f;
            const float high = unit.name == "TreeRoot" ? 2.5f : 2.0f;
            if (!IsVector(*value))
                problems.push_back(who + " payload is not a scale vector");
            else
                for (const char* axis : {"x", "y", "z"})
                    if ((*value)[axis].get<float>() < low || (*value)[axis].get<float>() > high)
                        problems.push_back(who + " scale " + axis + " is outside " + Num(low) + ".." + Num(high));
        }
        if (unit.name == "GrowthPlatform")
        {
            const auto settings = GateSettings(unit);
            if (!settings)
                problems.push_back(who + " payload is not {\"Type\":<int>,\"Num\":<int>}");
            else if (settings->first < 0 || settings->first > 2 || settings->second < 1 || settings->second > 50)
                problems.push_back(who + " has type " + std::to_string(settings->first) + " and number " +
                                   std::to_string(settings->second) + " (types 0..2, numbers 1..50)");
        }
    }
    return problems;
}

std::vector<std::string> CheckPlacement(const Pattern& pattern, const Footprints& sizes)
{
    std::vector<std::string> problems;
    std::vector<std::pair<const Unit*, Outline>> outlines;
    for (const Unit& unit : pattern.units)
    {
        const std::string who = Describe(unit);
        if (std::abs(unit.x) > kXLimit + kEps)
            problems.push_back(who + " is off the slope (|x| > 4)");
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
    std::vector<std::string> problems =
        Steer(pattern, fromAnyEntry, sizes.avatarRadius, sizes.wallX - 0.5f, 0.8f, true, sizes,
              "a lone skier keeping clear of animals");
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
        return unit.z >= entry + 3.0f && unit.z <= entry + 17.6f && std::abs(unit.x - box.x) < box.halfX + halfWidth;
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
            problems.push_back(Describe(*gate) + " is a minus gate with no better gate beside it and no ramp over it");
    }
    for (const Unit& unit : pattern.units)
        if (unit.name == "Human")
            for (const Unit* ramp : ramps)
                if (inFlight(*ramp, unit, sizes.avatarRadius))
                    problems.push_back(Describe(unit) + " waits under the flight of " + Describe(*ramp));
    return problems;
}

}  // namespace PatternRules
