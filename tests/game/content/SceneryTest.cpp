#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/content/Scenery.h"
#include "tests/support/EngineFixture.h"

#include <glm/geometric.hpp>

#include <functional>
#include <vector>

namespace SnowTest
{

using SceneryTest = EngineTest;

namespace
{
void ForEachObject(Snow::SceneObject& root, const std::function<void(Snow::SceneObject&)>& visit)
{
    visit(root);
    for (Snow::Transform* child : root.GetTransform().Children())
        ForEachObject(child->GetSceneObject(), visit);
}
}  // namespace

// The course is laid out from the seeded source; dressing the slope must not shift it, or a seed would
// replay a different course after a change of scenery.
TEST_F(SceneryTest, DressingTheBanksLeavesTheSeededSequenceAlone)
{
    Snow::Random::Seed(42);
    const std::uint32_t expected = Snow::Random::NextUInt();

    Snow::Random::Seed(42);
    // A length of its own, so the meshes are built here rather than found from an earlier test.
    for (float side : {1.0f, -1.0f})
    {
        Snow::SceneObject* bank = GetScene().CreateObject("Bank");
        Scenery::DressBank(GetScene(), bank->GetTransform(), side, 0.7f, 123.0f);
    }
    Scenery::SnowGroundMesh(41.0f, 123.0f, 40.0f);
    EXPECT_EQ(Snow::Random::NextUInt(), expected);
}

// The banks' dressing is looks only: nothing in it collides or carries a tag the game reacts to, and its
// drawn stretches run the whole length of the course at the ground under the bank.
TEST_F(SceneryTest, ADressedBankOnlyDrawsAlongTheWholeCourse)
{
    const float length = 640.0f;
    Snow::SceneObject* bank = GetScene().CreateObject("Bank");
    bank->GetTransform().SetPosition({5.0f, 0.7f, -18.0f});
    Scenery::DressBank(GetScene(), bank->GetTransform(), 1.0f, 0.7f, length);

    float reach = 0.0f;
    int drawn = 0;
    ForEachObject(*bank,
                  [&](Snow::SceneObject& obj)
                  {
                      if (&obj == bank)
                          return;
                      EXPECT_EQ(obj.GetComponent<Snow::Collider>(), nullptr) << obj.GetName();
                      EXPECT_EQ(obj.GetTag(), "Untagged") << obj.GetName();
                      auto* r = obj.GetComponent<Snow::MeshRenderer>();
                      if (!r || !r->GetMesh() || r->GetMesh()->VertexCount() == 0)
                          return;
                      ++drawn;
                      const Snow::Bounds& b = r->GetMesh()->GetBounds();
                      const Snow::Vector3 far =
                          r->WorldMatrix() * Snow::Vector4(b.center + b.size * 0.5f, 1.0f);
                      reach = std::max(reach, far.z);
                      EXPECT_NEAR(obj.GetTransform().Position().y, 0.0f, 1e-4f) << "off the ground";
                  });
    EXPECT_GT(drawn, 2);
    EXPECT_GE(reach, -18.0f + length - 1.0f);
}

TEST_F(SceneryTest, TheSnowGroundCoversItsAreaFacingUp)
{
    const auto mesh = Scenery::SnowGroundMesh(41.0f, 640.0f, 300.0f);
    const Snow::Bounds& b = mesh->GetBounds();
    EXPECT_NEAR(b.size.x, 41.0f, 1e-3f);
    EXPECT_NEAR(b.size.z, 640.0f, 1e-3f);
    EXPECT_NEAR(b.center.z, 300.0f, 1e-3f);
    EXPECT_NEAR(b.size.y, 0.0f, 1e-6f);
    const auto& p = mesh->Vertices();
    const auto& idx = mesh->Indices();
    ASSERT_FALSE(idx.empty());
    ASSERT_EQ(idx.size() % 3, 0u);
    for (size_t i = 0; i < idx.size(); i += 3)
    {
        const Snow::Vector3 n = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
        ASSERT_GT(n.y, 0.0f) << "triangle " << i / 3 << " faces down";
    }
}

}  // namespace SnowTest
