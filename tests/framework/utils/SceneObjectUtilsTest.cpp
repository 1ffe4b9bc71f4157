#include "framework/utils/SceneObjectUtils.h"

#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using Quarn::Utils::SceneObjectUtils;
using Snow::SceneObject;

namespace
{
class Marker : public Snow::Component
{
};

class SceneObjectUtilsTest : public SnowTest::EngineTest
{
protected:
    SceneObject* Make(const std::string& name, SceneObject* parent)
    {
        return GetScene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
};
}  // namespace

TEST_F(SceneObjectUtilsTest, FindChildComparesDirectChildrenFirstThenEachSubtreeInChildOrder)
{
    SceneObject* root = Make("X", nullptr);
    SceneObject* a = Make("A", root);
    SceneObject* b = Make("B", root);
    SceneObject* greatGrandchild = Make("Target", Make("A11", Make("A1", a)));
    Make("Target", b);

    EXPECT_EQ(SceneObjectUtils::FindChild(root, "Target"), greatGrandchild);
    SceneObject* direct = Make("Target", root);
    EXPECT_EQ(SceneObjectUtils::FindChild(root, "Target"), direct);
    // The root's own name is never compared.
    EXPECT_EQ(SceneObjectUtils::FindChild(a, "A"), nullptr);
    EXPECT_EQ(SceneObjectUtils::FindChild(root, "Nothing"), nullptr);
    EXPECT_EQ(SceneObjectUtils::FindChild(nullptr, "A"), nullptr);
}

TEST_F(SceneObjectUtilsTest, FindChildContainNameLooksAtDirectChildrenOnlyAndMatchesCase)
{
    SceneObject* root = Make("Root", nullptr);
    SceneObject* row1 = Make("Row1", root);
    Make("Header", root);
    SceneObject* row2 = Make("MyRow2", root);
    Make("Row3", row1);

    EXPECT_EQ(SceneObjectUtils::FindChildContainName(root, "Row"), (std::vector<SceneObject*>{row1, row2}));
    EXPECT_TRUE(SceneObjectUtils::FindChildContainName(root, "row").empty());
    EXPECT_EQ(SceneObjectUtils::FindChildContainName(root, "").size(), 3u);
}

TEST_F(SceneObjectUtilsTest, GetChildComponentIsEmptyWithoutTheChildOrTheComponent)
{
    SceneObject* root = Make("Root", nullptr);
    Marker* marker = Make("Marked", Make("Holder", root))->AddComponent<Marker>();
    Make("Plain", root);
    EXPECT_EQ(SceneObjectUtils::GetChildComponent<Marker>(root, "Marked"), marker);
    EXPECT_EQ(SceneObjectUtils::GetChildComponent<Marker>(root, "Plain"), nullptr);
    EXPECT_EQ(SceneObjectUtils::GetChildComponent<Marker>(root, "Missing"), nullptr);
}
