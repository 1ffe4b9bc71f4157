#include "engine/scene/Resources.h"
#include "game/content/GameContent.h"
#include "game/course/CourseKinds.h"
#include "game/course/GateTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The builder, the pools, the pattern check and the bot's reader find a kind by its name or by its template,
// so both must lead back to one row, and every row must name a template the game has.
TEST(CourseKinds, EachKindIsFoundByItsNameAndItsTemplateAndHasThatTemplate)
{
    RegisterGameContent();
    std::set<std::string_view> names;
    std::set<std::string_view> templates;
    for (const CourseKindInfo& kind : kCourseKinds)
    {
        EXPECT_TRUE(names.insert(kind.unitName).second) << kind.unitName;
        EXPECT_EQ(FindCourseKind(kind.unitName), &kind) << kind.unitName;
        if (kind.kind == CourseKind::End)
        {
            EXPECT_TRUE(kind.templateName.empty());
            continue;
        }
        EXPECT_TRUE(templates.insert(kind.templateName).second) << kind.templateName;
        EXPECT_EQ(FindCourseKindByTemplate(kind.templateName), &kind) << kind.templateName;
        EXPECT_TRUE(Snow::Resources::HasTemplate(kind.templateName)) << kind.templateName;
        EXPECT_GT(kind.poolSize, 0) << kind.unitName;
    }
    EXPECT_EQ(FindCourseKind("human"), nullptr) << "names are matched as written";
    EXPECT_EQ(FindCourseKindByTemplate(""), nullptr);
}

TEST(GateTypes, NamesAndSignsAreTheStoredOnesAndAnUnknownNumberHasNone)
{
    EXPECT_EQ(ToString(GrowthPlatformType::SUB), "SUB");
    EXPECT_EQ(static_cast<int>(GrowthPlatformType::SUB), 2) << "stored patterns hold the number";
    // A gate's label is its sign and its number, so a sign must say which type it is and not read as a digit.
    std::set<char> signs;
    for (const GateTypeInfo& gate : kGateTypes)
    {
        EXPECT_TRUE(signs.insert(gate.sign).second) << gate.name;
        EXPECT_FALSE(gate.sign >= '0' && gate.sign <= '9') << gate.name;
    }
    EXPECT_EQ(FindGateType(static_cast<GrowthPlatformType>(7)), nullptr);
    EXPECT_EQ(ToString(static_cast<GrowthPlatformType>(7)), "");
}
