#include "game/base/PayloadJson.h"
#include "game/course/AvatarData.h"
#include "game/course/GateTypes.h"
#include "game/course/GrowthPlatformData.h"
#include "game/course/PatternEditorData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(PayloadJson, WritesVectorsAsShortestFloatTextWithAPoint)
{
    struct Case
    {
        Snow::Vector3 v;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{2.0f, 2.0f, 2.0f}, R"({"x":2.0,"y":2.0,"z":2.0})"},
        {{0.0f, 1.5f, 42.0f}, R"({"x":0.0,"y":1.5,"z":42.0})"},
        {{1.2f, -0.1f, 250.0f}, R"({"x":1.2,"y":-0.1,"z":250.0})"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PayloadJson::WriteVector3(c.v), c.text);
        EXPECT_EQ(PayloadJson::ReadVector3(c.text), c.v) << c.text;
    }
}

TEST(PayloadJson, ReadsNullAsZeroAndMissingMembersAsZero)
{
    EXPECT_EQ(PayloadJson::ReadVector3("null"), Snow::Vector3(0.0f));
    EXPECT_EQ(PayloadJson::ReadVector3(R"({"y":3})"), Snow::Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(PayloadJson::ReadVector3(R"({"x":1,"y":2,"z":3,"w":9})"), Snow::Vector3(1.0f, 2.0f, 3.0f));
}

TEST(PayloadJson, RejectsMalformedVectors)
{
    for (const char* text : {"", "{", "[1,2,3]", R"({"x":"1"})", "3", R"({"x":true})"})
        EXPECT_THROW(PayloadJson::ReadVector3(text), PatternFormatError) << text;
}

TEST(AvatarData, RoundTripsAndDefaultsToShowingHelp)
{
    EXPECT_EQ(AvatarData{true}.ToJson(), R"({"ShowHelp":true})");
    EXPECT_EQ(AvatarData{false}.ToJson(), R"({"ShowHelp":false})");
    EXPECT_FALSE(AvatarData::FromJson(R"({"ShowHelp":false})").ShowHelp);
    EXPECT_TRUE(AvatarData::FromJson("{}").ShowHelp);
    EXPECT_THROW(AvatarData::FromJson(R"({"ShowHelp":1})"), PatternFormatError);
    EXPECT_THROW(AvatarData::FromJson("not json"), PatternFormatError);
}

TEST(GrowthPlatformData, WritesTypeThenNumAndReadsMissingMembersAsZero)
{
    EXPECT_EQ((GrowthPlatformData{GrowthPlatformType::ADD, 5}).ToJson(), R"({"Type":1,"Num":5})");
    const GrowthPlatformData sub = GrowthPlatformData::FromJson(R"({"Type":2,"Num":3})");
    EXPECT_EQ(sub.Type, GrowthPlatformType::SUB);
    EXPECT_EQ(sub.Num, 3);
    const GrowthPlatformData empty = GrowthPlatformData::FromJson("{}");
    EXPECT_EQ(empty.Type, GrowthPlatformType::MULTIPLE);
    EXPECT_EQ(empty.Num, 0);
}

TEST(GrowthPlatformData, RejectsNonIntegersAndKeepsUnknownTypesAsUnknown)
{
    for (const char* text :
         {R"({"Type":1,"Num":2.5})", R"({"Type":"ADD"})", R"({"Num":99999999999})", "[]"})
        EXPECT_THROW(GrowthPlatformData::FromJson(text), PatternFormatError) << text;
    for (const char* text : {R"({"Type":99,"Num":1})", R"({"Type":-1})"})
        EXPECT_FALSE(GrowthPlatformData::FromJson(text).KnownType()) << text;
    EXPECT_EQ(GrowthPlatformData::FromJson(R"({"Type":99,"Num":1})").ToJson(), R"({"Type":99,"Num":1})");
    EXPECT_TRUE(GrowthPlatformData::FromJson(R"({"Type":2})").KnownType());
}

TEST(PatternEditorData, WritesMembersInOrderAndReadsItBack)
{
    PatternEditorData tree;
    tree.UnitName = "TreeRoot";
    tree.Pos = {1.0f, 0.0f, 10.0f};
    tree.Rotation = {0.0f, 90.0f, 0.0f};
    tree.PackData = PayloadJson::WriteVector3({2.0f, 2.0f, 2.0f});
    const std::string text = PatternEditorData::WriteList({tree});
    EXPECT_EQ(text,
              R"([{"UnitName":"TreeRoot","Pos":{"x":1.0,"y":0.0,"z":10.0},)"
              R"("Rotation":{"x":0.0,"y":90.0,"z":0.0},"PackData":"{\"x\":2.0,\"y\":2.0,\"z\":2.0}"}])");

    const std::vector<PatternEditorData> back = PatternEditorData::ParseList(text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].UnitName, tree.UnitName);
    EXPECT_EQ(back[0].Pos, tree.Pos);
    EXPECT_EQ(back[0].Rotation, tree.Rotation);
    EXPECT_EQ(back[0].PackData, tree.PackData);
}

TEST(PatternEditorData, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored)
{
    const std::vector<PatternEditorData> datas = PatternEditorData::ParseList(
        R"([{"UnitName":"EndPos","Pos":{"z":120},"Extra":5},{"Rotation":null}])");
    ASSERT_EQ(datas.size(), 2u);
    EXPECT_EQ(datas[0].UnitName, "EndPos");
    EXPECT_EQ(datas[0].Pos, Snow::Vector3(0.0f, 0.0f, 120.0f));
    EXPECT_EQ(datas[0].Rotation, Snow::Vector3(0.0f));
    EXPECT_EQ(datas[0].PackData, "");
    EXPECT_EQ(datas[1].UnitName, "");
    EXPECT_EQ(datas[1].Rotation, Snow::Vector3(0.0f));
}

TEST(PatternEditorData, RejectsTextsThatAreNotAPatternList)
{
    for (const char* text : {"", "{}", "[1]", R"([{"UnitName":3}])", R"([{"Pos":[1,2,3]}])",
                             R"([{"PackData":{"x":1}}])", "[{\"UnitName\":\"TreeRoot\""})
        EXPECT_THROW(PatternEditorData::ParseList(text), PatternFormatError) << text;
}

}  // namespace
