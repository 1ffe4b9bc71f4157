#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/base/Wired.h"
#include "game/base/WiringCheck.h"
#include "game/content/ContentRegistry.h"
#include "game/content/GameContent.h"
#include "tests/support/EngineFixture.h"

#include <string>

namespace SnowTest
{

namespace
{
// Error lines of the log, one a line, for the failure message.
std::string Errors(const Snow::LogCapture& log)
{
    std::string out;
    for (const Snow::LogCapture::Line& line : log.Lines())
        if (line.level >= Snow::LogLevel::Error)
            out += line.text + "\n";
    return out;
}
}  // namespace

class Lamp : public Snow::Component, public Wired
{
public:
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_bulb", m_bulb);
        refs.Need("m_switches", m_switches);
    }
    Snow::Transform* m_bulb = nullptr;
    std::vector<Snow::SceneObject*> m_switches;
};

class ContentWiringTest : public EngineTest
{
protected:
    ContentWiringTest() { RegisterGameContent(); }
};

// Every scene, then every template inside the game scene: none may leave a required reference unset. A wire
// taken out of a template or scene builder fails here with the template's and the field's name.
TEST_F(ContentWiringTest, EverySceneAndTemplateOfTheGameSetsItsRequiredReferences)
{
    ASSERT_FALSE(ContentRegistry::Scenes().empty());
    ASSERT_FALSE(ContentRegistry::Templates().empty());
    for (const std::string& scene : ContentRegistry::Scenes())
    {
        m_log.Clear();
        ASSERT_TRUE(GetScene().LoadSceneNow(scene)) << scene;
        EXPECT_EQ(Errors(m_log), "") << "scene " << scene;
    }
    ASSERT_TRUE(GetScene().LoadSceneNow("MainGame"));
    for (const std::string& path : ContentRegistry::Templates())
    {
        Snow::SceneObject* root = nullptr;
        try
        {
            root = GetScene().Instantiate(path);
        }
        catch (const WiringError& e)
        {
            ADD_FAILURE() << e.what();
            continue;
        }
        ASSERT_NE(root, nullptr) << path;
        EXPECT_EQ(WiringCheck::Missing(*root), "") << path;
    }
}

TEST_F(ContentWiringTest, BuildingATemplateThatLeavesAWireUnsetNamesTheTemplateAndTheFields)
{
    ContentRegistry::RegisterTemplate("Test/HalfWiredLamp",
                                      [](Snow::Scene& scene)
                                      {
                                          Snow::SceneObject* root = scene.CreateObject("Lamp");
                                          Snow::SceneObject* child =
                                              scene.CreateObject("Shade", &root->GetTransform());
                                          child->SetActive(false);
                                          child->AddComponent<Lamp>()->m_bulb = &root->GetTransform();
                                          return root;
                                      });
    try
    {
        GetScene().Instantiate("Test/HalfWiredLamp");
        FAIL() << "a half-wired template was built";
    }
    catch (const WiringError& e)
    {
        EXPECT_EQ(std::string(e.what()),
                  "template \"Test/HalfWiredLamp\" leaves unset: SnowTest::Lamp.m_switches");
    }
}

}  // namespace SnowTest
