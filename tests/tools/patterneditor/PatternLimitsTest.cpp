// Patterns that would stall a level are refused by the builder of the game and by `--pattern-check` alike.
#include "game/content/GameContent.h"
#include "game/course/MapPattern.h"
#include "game/course/MapPatternMgr.h"
#include "game/course/PatternValidator.h"
#include "tests/support/EngineFixture.h"
#include "tests/tools/patterneditor/ToolAssets.h"
#include "tools/patterneditor/PatternCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::string Element(const std::string& name, const std::string& pos, const std::string& rest = {})
{
    return "{\"UnitName\":\"" + name + "\",\"Pos\":" + pos + rest + "}";
}
std::string At(const std::string& z)
{
    return "{\"x\":0.0,\"y\":0.0,\"z\":" + z + "}";
}
std::string Pattern(std::vector<std::string> elements)
{
    std::string text = "[";
    for (size_t i = 0; i < elements.size(); ++i) text += (i ? "," : "") + elements[i];
    return text + "]";
}

class PatternLimitsTest : public SnowTest::EngineTest
{
protected:
    PatternLimitsTest() { RegisterGameContent(); }
    // The authoring tool's builder: fresh templates rather than pooled objects.
    MapPatternMgr* Builder()
    {
        MapPatternMgr* builder = GetScene().CreateObject("Builder")->AddComponent<MapPatternMgr>();
        builder->SetPlaying(false);
        return builder;
    }
    SnowTest::ToolAssets m_assets;
};

TEST_F(PatternLimitsTest, EachPatternBeyondTheLimitsIsRefusedByTheBuilderAndTheCheck)
{
    const std::string end = Element("EndPos", At("40.0"));
    std::vector<std::string> manyTrees(PatternValidator::kMaxObjects, Element("TreeRoot", At("5.0")));
    manyTrees.push_back(end);
    struct Case
    {
        std::string text;
        const char* says;
    };
    const std::vector<Case> cases = {
        {Pattern({Element("EndPos", At("1e30"))}), "\"EndPos\" at z 1e+30 is not ahead"},
        {Pattern({Element("EndPos", At("-200.0"))}), "\"EndPos\" at z -200 is not ahead"},
        {Pattern({Element("EndPos", At("1500.0"))}), "within 1000"},
        {Pattern(manyTrees), "it holds 501 objects, more than 500"},
        {Pattern({Element("TreeRoot", "{\"x\":1e6,\"y\":0.0,\"z\":5.0}"), end}), "\"Pos\" (1e+06, 0, 5)"},
        {Pattern({Element("TreeRoot", "{\"x\":1e39,\"y\":0.0,\"z\":5.0}"), end}), "number overflow"},
        {Pattern({Element("Slope", At("5.0"), ",\"Rotation\":{\"x\":0.0,\"y\":1e5,\"z\":0.0}"), end}),
         "\"Rotation\" (0, 100000, 0)"},
        {Pattern({Element("TreeRoot", At("5.0"), ",\"PackData\":\"{\\\"x\\\":1e6,\\\"y\\\":1,\\\"z\\\":1}\""),
                  end}),
         "scale (1e+06, 1, 1)"},
        {Pattern({Element("Human", At("5.0"), ",\"PackData\":\"" + std::string(2000, ' ') + "\""), end}),
         "\"PackData\" is 2000 bytes"},
        {"[" + std::string(PatternValidator::kMaxTextBytes, ' ') + end + "]", "bytes long, more than 1048576"},
    };
    MapPatternMgr* builder = Builder();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.says);
        m_assets.WritePattern(20, c.text);
        m_log.Clear();
        EXPECT_EQ(builder->CreatePatten(20), nullptr);
        ASSERT_EQ(m_log.Count(Snow::LogLevel::Error), 1);
        EXPECT_NE(m_log.Lines().back().text.find("Pattern 20 is malformed"), std::string::npos);
        EXPECT_NE(m_log.Lines().back().text.find(c.says), std::string::npos)
            << m_log.Lines().back().text.substr(0, 300);
        const PatternSummary summary = CheckPattern(20);
        ASSERT_FALSE(summary.Ok());
        EXPECT_NE(summary.Line().find(c.says), std::string::npos) << summary.Line().substr(0, 300);
    }
}

TEST_F(PatternLimitsTest, AnOverLongUnitNameSkipsItsElementWithAWarningAndTheRestIsBuilt)
{
    m_assets.WritePattern(
        20,
        Pattern({Element("TreeRoot", At("5.0")), Element("TreeRoot" + std::string(100'000, 'x'), At("8.0")),
                 Element("Slope", At("12.0"), ",\"PackData\":\"{\\\"x\\\":1e6,\\\"y\\\":1,\\\"z\\\":1}\""),
                 Element("EndPos", At("40.0"))}));
    MapPatternMgr* builder = Builder();
    MapPattern* pattern = builder->CreatePatten(20);
    // The other limits still hold: the ramp's scale refuses the pattern, and its element keeps its number.
    EXPECT_EQ(pattern, nullptr);
    ASSERT_EQ(m_log.Count(Snow::LogLevel::Error), 1);
    EXPECT_NE(m_log.Lines().back().text.find("element 2 (\"Slope\"): scale (1e+06"), std::string::npos);

    m_assets.WritePattern(20, Pattern({Element("TreeRoot", At("5.0")),
                                       Element("TreeRoot" + std::string(100'000, 'x'), At("8.0")),
                                       Element("Slope", At("12.0")), Element("EndPos", At("40.0"))}));
    m_log.Clear();
    pattern = builder->CreatePatten(20);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->GetTransform().Children().size(), 3u);
    EXPECT_EQ(pattern->Datas().size(), 3u) << "the tool is never handed the name to lay out";
    EXPECT_EQ(m_log.Count(Snow::LogLevel::Error), 0);
    ASSERT_EQ(m_log.Count(Snow::LogLevel::Warning), 1);
    const std::string warning = m_log.Lines().back().text;
    EXPECT_NE(
        warning.find("Pattern 20: element 1: its \"UnitName\" is 100008 bytes long, more than 64, so it is "
                     "skipped"),
        std::string::npos)
        << warning.substr(0, 300);
    EXPECT_LT(warning.size(), 200u) << "the name itself is not written out";
    const PatternSummary summary = CheckPattern(20);
    EXPECT_NE(summary.Line().find("element 1: its \"UnitName\" is 100008 bytes long"), std::string::npos);
    EXPECT_LT(summary.Line().size(), 400u);
}

TEST_F(PatternLimitsTest, AGateOfAnUnknownTypeKeepsItsPatternAndIsNamedInAWarning)
{
    m_assets.WritePattern(
        20, Pattern({Element("TreeRoot", At("5.0")),
                     Element("GrowthPlatform", At("10.0"), ",\"PackData\":\"{\\\"Type\\\":7,\\\"Num\\\":2}\""),
                     Element("EndPos", At("40.0"))}));
    MapPatternMgr* builder = Builder();
    MapPattern* pattern = builder->CreatePatten(20);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->GetTransform().Children().size(), 3u);
    EXPECT_EQ(m_log.Count(Snow::LogLevel::Error), 0);
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Warning,
                          "[MapPatternMgr] - Pattern 20: the gate of element 1 has the unknown type 7 and does "
                          "nothing."));
    // The author is told too.
    EXPECT_NE(CheckPattern(20).Line().find("element 1: gate type 7 is not"), std::string::npos);
}

}  // namespace
