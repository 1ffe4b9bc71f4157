#include "engine/scene/Resources.h"
#include "tests/tools/patterneditor/ToolAssets.h"
#include "tools/patterneditor/PatternCheck.h"
#include "tools/patterneditor/PatternEditor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool Contains(const std::string& s, const std::string& part)
{
    return s.find(part) != std::string::npos;
}

TEST(PatternCheck, EveryStoredPatternBuildsWithOneEndAhead)
{
    std::ostringstream out;
    EXPECT_EQ(RunPatternCheck(out), 0) << out.str();
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 29u);
    for (int i = 0; i < 28; ++i)
    {
        SCOPED_TRACE(lines[static_cast<size_t>(i)]);
        EXPECT_EQ(lines[static_cast<size_t>(i)].rfind("Pattern " + std::to_string(i + 1) + ": length ", 0),
                  0u);
        EXPECT_TRUE(Contains(lines[static_cast<size_t>(i)], "TreeRoot "));
        EXPECT_TRUE(lines[static_cast<size_t>(i)].ends_with("| ok"));
    }
    EXPECT_EQ(lines.back(), "28 patterns checked, 0 with problems");
}

TEST(PatternCheck, NamesWhatIsWrongWithEachBrokenPattern)
{
    SnowTest::ToolAssets assets;
    auto unit = [](std::string name, float z, std::string pack = {})
    {
        PatternEditorData d;
        d.UnitName = std::move(name);
        d.Pos = {0.0f, 0.0f, z};
        d.PackData = std::move(pack);
        return d;
    };
    assets.WritePattern(1, PatternEditor::WriteText({unit("TreeRoot", 10.0f), unit("Human", 20.0f),
                                                     unit("GrowthPlatform", 30.0f, R"({"Type":1,"Num":4})"),
                                                     unit("EndPos", 50.0f)}));
    assets.WritePattern(2, PatternEditor::WriteText({unit("TreeRoot", 10.0f)}));
    assets.WritePattern(3, "[{\"UnitName\":\"TreeRoot\",");
    assets.WritePattern(4, PatternEditor::WriteText({unit("Igloo", 10.0f), unit("EndPos", 40.0f)}));
    assets.WritePattern(5, PatternEditor::WriteText({unit("EndPos", 40.0f), unit("EndPos", 60.0f)}));
    assets.WritePattern(
        6, PatternEditor::WriteText({unit("TreeRoot", 5.0f, R"({"x":"tall"})"), unit("EndPos", 40.0f)}));
    assets.WritePattern(7, PatternEditor::WriteText({unit("EndPos", 0.0f)}));

    std::ostringstream out;
    EXPECT_EQ(RunPatternCheck(out), 1);
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 29u);
    struct Case
    {
        int pattern;
        const char* says;
    };
    for (const Case& k :
         {Case{1, "length 50.0 to \"EndPos\" | Human 1, TreeRoot 1, Slope 0, Animal 0, GrowthPlatform 1"},
          Case{1, " | ok"},
          Case{2, "it has 0 \"EndPos\""}, Case{3, "it is not a valid pattern"},
          Case{4, "unknown kind \"Igloo\""}, Case{5, "it has 2 \"EndPos\""}, Case{6, "could not be built"},
          Case{7, "\"EndPos\" at z 0 is not ahead of the pattern's start"}, Case{8, "there is no \"MapPattern/Pattern8\""}})
    {
        SCOPED_TRACE(k.pattern);
        EXPECT_TRUE(Contains(lines[static_cast<size_t>(k.pattern - 1)], k.says))
            << lines[static_cast<size_t>(k.pattern - 1)];
    }
    EXPECT_EQ(lines.back(), "28 patterns checked, 27 with problems");
}

}  // namespace
