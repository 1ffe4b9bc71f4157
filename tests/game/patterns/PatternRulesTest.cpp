/*
 * Builds small course patterns as text, decodes them and tests that the rules accept a fair
 * stretch and report the fault in broken ones. The element builders return single JSON objects,
 * File joins them into a document, and Problems decodes it and hands the pattern to a check.
 * Numbers travel as strings because their written form is itself under test: "0" and "6.50" must
 * be rejected although they name ordinary values.
 */
#include "tests/game/patterns/PatternRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace PatternRules;

// Fixtures are written in the stored form, one element a line; numbers are given as they must be written.
std::string El(const std::string& name, const std::string& x, const std::string& z,
               const std::string& pack = "", const std::string& turn = "0.0")
{
    // The payload is JSON inside a JSON string, so its quotes need a backslash. Nothing else is
    // escaped, so `pack` must hold no backslashes or control characters.
    std::string escaped;
    for (char c : pack) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    return "{\"UnitName\":\"" + name + "\",\"Pos\":{\"x\":" + x + ",\"y\":0.0,\"z\":" + z +
           "},\"Rotation\":{\"x\":0.0,\"y\":" + turn + ",\"z\":0.0},\"PackData\":\"" + escaped + "\"}";
}

std::string Tree(const std::string& x, const std::string& z)
{
    return El("TreeRoot", x, z, R"({"x":1.0,"y":1.0,"z":1.0})");
}
std::string Gate(const std::string& x, const std::string& z, int type, int num)
{
    return El("GrowthPlatform", x, z,
              "{\"Type\":" + std::to_string(type) + ",\"Num\":" + std::to_string(num) + "}");
}
std::string Skier(const std::string& x, const std::string& z)
{
    return El("Human", x, z, R"({"ShowHelp":true})");
}
std::string End(const std::string& z)
{
    return El("EndPos", "0.0", z);
}

std::string File(const std::vector<std::string>& elements)
{
    std::string text = "[\n";
    for (std::size_t i = 0; i < elements.size(); ++i)
        text += elements[i] + (i + 1 < elements.size() ? ",\n" : "\n");
    return text + "]\n";
}

using Check = std::function<std::vector<std::string>(const Pattern&)>;

// Judges a pattern as a stretch chained behind another, entered from anywhere. Problems keep the
// order of the checks, so the first one printed comes from the earliest check that complained.
const Check kAll = [](const Pattern& p)
{
    std::vector<std::string> all;
    for (const auto& part : {CheckEnd(p, 40.0f, 90.0f), CheckPayloads(p), CheckPlacement(p),
                             CheckLane(p, true), CheckLoneSkier(p, true), CheckGatesAndRamps(p)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
};

// `check` runs only on a pattern that decoded without complaint; otherwise the decoding problems
// come back alone, and the rule a fixture was meant for is not reached.
std::vector<std::string> Problems(const std::string& text, const Check& check)
{
    std::vector<std::string> problems;
    const Pattern pattern = Decode(text, problems);
    if (problems.empty())
        problems = check(pattern);
    return problems;
}

TEST(PatternRules, AcceptsAFairStretchWrittenAsTheGameWritesIt)
{
    // Trunks of radius 0.25 leave 2.5 between the two trees, too little for a lane 3 wide, so the
    // lane has to pass outside one of them.
    const std::string text = File({Skier("0.0", "6.0"), Tree("-1.5", "14.0"), Tree("1.5", "14.0"),
                                   Gate("-2.1", "30.0", 0, 2), Gate("2.1", "30.0", 2, 3),
                                   El("Slope", "0.0", "40.0", R"({"x":1.0,"y":1.0,"z":1.0})"), End("50.0")});
    const auto problems = Problems(text, kAll);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(PatternRules, RejectsWhatAPlayerOrTheGameCouldNotCopeWith)
{
    struct Case
    {
        const char* fault;
        std::string text;
        std::string expected;  // part of the problem reported
    };
    std::vector<std::string> wall;
    // Trunks 1.3 apart with radius 0.25 leave gaps of 0.8, and less than 1 remains to the bank at
    // either side, so no lane 3 wide fits.
    for (const char* x : {"-4.0", "-2.7", "-1.4", "-0.1", "1.2", "2.5", "3.8"})
        wall.push_back(Tree(x, "20.0"));
    wall.push_back(End("50.0"));

    // Distances follow from the default Footprints. An animal at x 0 notices 6 units around it,
    // past both banks at 5, so a lone skier cannot slip by; one at z 42 can walk 3 and notice 6
    // further, reaching 51 where the stretch ends at 50.
    const Case cases[] = {
        {"not JSON", "[{\"UnitName\":", "not valid JSON"},
        {"a number without its decimal point",
         File({El("Human", "0", "6.0", R"({"ShowHelp":true})"), End("50.0")}), "wrong type"},
        {"a number with a needless zero",
         File({El("Human", "0.0", "6.50", R"({"ShowHelp":true})"), End("50.0")}),
         "line 2 is not written as the game writes it"},
        {"members out of order",
         "[\n{\"Pos\":{\"x\":0.0,\"y\":0.0,\"z\":6.0},\"UnitName\":\"Human\",\"Rotation\":{\"x\":0.0,\"y\":0."
         "0,\"z\":0.0},"
         "\"PackData\":\"\"}\n]\n",
         "in that order"},
        {"two ends", File({End("40.0"), End("50.0")}), "2 EndPos"},
        {"no end", File({Skier("0.0", "6.0")}), "0 EndPos"},
        {"too short for a stretch", File({End("30.0")}), "outside 40..90"},
        {"an unknown object", File({El("Rock", "0.0", "6.0"), End("50.0")}), "not a kind of object"},
        {"a gate number written as a float",
         File({El("GrowthPlatform", "0.0", "6.0", R"({"Type":1,"Num":2.0})"), End("50.0")}),
         "not {\"Type\":<int>,\"Num\":<int>}"},
        {"a gate of no type", File({Gate("0.0", "6.0", 3, 2), End("50.0")}), "types 0..2"},
        {"a payload with spaces", File({El("Human", "0.0", "6.0", R"({"ShowHelp": true})"), End("50.0")}),
         "not written as the game writes it"},
        {"an object beyond the bank", File({Skier("4.5", "6.0"), End("50.0")}), "off the slope"},
        {"a skier against a trunk", File({Tree("0.0", "20.0"), Skier("0.5", "20.0"), End("50.0")}),
         "too close"},
        {"an animal pacing across", File({El("Animal", "3.8", "25.0", "", "90.0"), End("50.0")}),
         "across the lanes"},
        {"a wall of trees across the slope", File(wall), "a lane 3 wide cannot get past z"},
        {"an animal in the middle", File({El("Animal", "0.0", "25.0"), End("50.0")}), "a lone skier"},
        {"an animal by the end of its stretch", File({El("Animal", "3.8", "42.0"), End("50.0")}),
         "outside its stretch"},
        {"a tree at the very start of a stretch", File({Tree("0.0", "2.0"), End("50.0")}),
         "within 4 of an end"},
        {"a lone minus gate", File({Gate("0.0", "25.0", 2, 5), End("50.0")}), "no better gate beside it"},
        {"a multiply gate the ramp jumps over",
         File({El("Slope", "0.0", "10.0", R"({"x":1.0,"y":1.0,"z":1.0})"), Gate("0.0", "20.0", 0, 2),
               End("50.0")}),
         "under the flight"},
    };
    for (const Case& c : cases)
    {
        // A fixture may break several rules at once, so one problem containing the expected text
        // is enough.
        const auto problems = Problems(c.text, kAll);
        bool found = false;
        for (const std::string& problem : problems)
            found = found || problem.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.fault << ": expected a problem with \"" << c.expected << "\", got "
                           << (problems.empty() ? std::string("none") : problems.front());
    }
}

TEST(PatternRules, ALaneMayWindButNotJumpAcrossTheSlope)
{
    // Openings 6 units apart across the slope: reachable when the walls are far apart, not when close.
    auto walls = [](const std::string& secondZ)
    {
        std::vector<std::string> trees;
        for (const char* x : {"-4.0", "-2.7", "-1.4", "-0.1", "1.2"})  // opening on the right, 2.5 .. 5
            trees.push_back(Tree(x, "10.0"));
        for (const char* x : {"-1.2", "0.1", "1.4", "2.7", "4.0"})  // opening on the left, -5 .. -2.5
            trees.push_back(Tree(x, secondZ));
        trees.push_back(End("60.0"));
        return File(trees);
    };
    // The centre of a lane 3 wide must move from at least 2.95 beside the first trunks to at most
    // -2.95 beside the second. That is 5.9 sideways, which at 0.6 per unit takes about 10 units of
    // slope: 20 are enough, 3 are not. The passing case also shows that these fixtures decode, so
    // the failing one is down to the lane.
    EXPECT_TRUE(Problems(walls("30.0"), [](const Pattern& p) { return CheckLane(p, true); }).empty());
    EXPECT_FALSE(Problems(walls("13.0"), [](const Pattern& p) { return CheckLane(p, true); }).empty());
}

}  // namespace
