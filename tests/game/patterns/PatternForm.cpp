#include "tests/game/patterns/PatternJson.h"
#include "tests/game/patterns/PatternRules.h"

#include <algorithm>

namespace PatternRules
{

using namespace Detail;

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
            problems.push_back(where +
                               " is not an object of UnitName, Pos, Rotation, PackData in that order");
            continue;
        }
        if (!element["UnitName"].is_string() || !element["PackData"].is_string() ||
            !IsVector(element["Pos"]) || !IsVector(element["Rotation"]))
        {
            problems.push_back(
                where +
                " has a member of the wrong type (a string, or a vector of x, y, z written with "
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
        while (std::getline(a, lineA) && std::getline(b, lineB) && lineA == lineB) ++line;
        problems.push_back("line " + std::to_string(line + 1) +
                           " is not written as the game writes it: expected " + lineB);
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
                problems.push_back("is " + Num(unit.z) + " long, outside " + Num(minLength) + ".." +
                                   Num(maxLength));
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
        if (unit.name != "Human" && unit.name != "TreeRoot" && unit.name != "Slope" &&
            unit.name != "GrowthPlatform")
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
            problems.push_back(who + " payload is not written as the game writes it: expected " +
                               value->dump());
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
                        problems.push_back(who + " scale " + axis + " is outside " + Num(low) + ".." +
                                           Num(high));
        }
        if (unit.name == "GrowthPlatform")
        {
            const auto settings = GateSettings(unit);
            if (!settings)
                problems.push_back(who + " payload is not {\"Type\":<int>,\"Num\":<int>}");
            else if (settings->first < 0 || settings->first > 2 || settings->second < 1 ||
                     settings->second > 50)
                problems.push_back(who + " has type " + std::to_string(settings->first) + " and number " +
                                   std::to_string(settings->second) + " (types 0..2, numbers 1..50)");
        }
    }
    return problems;
}

}  // namespace PatternRules
