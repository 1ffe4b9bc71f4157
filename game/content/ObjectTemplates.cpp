#include "game/content/ObjectTemplates.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/crowd/SnowBank.h"

namespace ObjectTemplateParts
{
Snow::SceneObject* Child(Snow::Scene& scene, Snow::Transform& parent, std::string name,
                         const Snow::Vector3& position)
{
    Snow::SceneObject* obj = scene.CreateObject(std::move(name), &parent);
    obj->GetTransform().SetLocalPosition(position);
    return obj;
}

Snow::SceneObject* MeshChild(Snow::Scene& scene, Snow::Transform& parent, std::string name,
                             const std::shared_ptr<Snow::Mesh>& mesh,
                             const std::shared_ptr<Snow::Material>& material, const Snow::Vector3& position)
{
    Snow::SceneObject* obj = Child(scene, parent, std::move(name), position);
    auto* r = obj->AddComponent<Snow::MeshRenderer>();
    r->SetMesh(mesh);
    r->SetMaterial(material);
    return obj;
}

std::shared_ptr<Snow::Material> Toon(std::string name, const Snow::Color& color, const Snow::Color& shade)
{
    auto m = std::make_shared<Snow::Material>(Snow::ShaderKind::Toon, std::move(name));
    m->SetColor("_Color", color);
    m->SetColor("_SColor", shade);
    return m;
}

std::shared_ptr<Snow::Material> Unlit(std::string name, const Snow::Color& color, bool transparent)
{
    auto m = std::make_shared<Snow::Material>(
        transparent ? Snow::ShaderKind::UnlitTransparent : Snow::ShaderKind::Unlit, std::move(name));
    m->SetColor("_Color", color);
    if (transparent)
        m->SetBlend(Snow::BlendMode::Alpha);
    return m;
}

int Layer(std::string_view name)
{
    const int layer = Snow::Layers::NameToLayer(name);
    return layer < 0 ? 0 : layer;
}
}  // namespace ObjectTemplateParts

std::shared_ptr<Snow::Material> SharedTreeMaterial()
{
    static const std::shared_ptr<Snow::Material> material = ObjectTemplateParts::Toon(
        "TreeLeaves", Snow::Color::FromBytes(46, 160, 96), Snow::Color::FromBytes(22, 96, 78));
    return material;
}

namespace
{
// Knocked-out body parts only need to land on the ground and bounce off trees; a layer of their own keeps
// them from piling up contact pairs with each other, the crowd and every trigger of the course.
int ClaimDebrisLayer()
{
    const int known = Snow::Layers::NameToLayer("Debris");
    if (known >= 0)
        return known;
    for (int slot = 13; slot < 31; ++slot)
        if (Snow::Layers::LayerToName(slot).empty())
        {
            Snow::Layers::Define(slot, "Debris");
            return slot;
        }
    return -1;
}
}  // namespace

void RegisterObjectTemplates()
{
    using namespace ObjectTemplateParts;
    const int debris = ClaimDebrisLayer();
    RegisterHumanTemplates();
    RegisterCourseTemplates();
    RegisterFinishTemplates();

    // Crowd avatars never react to each other, and waiting skiers only to the crowd, so those pairs are
    // kept out of the contact search altogether.
    const int player = Snow::Layers::NameToLayer("Player");
    const int rescue = Snow::Layers::NameToLayer("RescuePlayer");
    const int obstacle = Snow::Layers::NameToLayer("Obstacle");
    const int ground = Snow::Layers::NameToLayer("Ground");
    // The ground is found by the avatars' own sphere test, never by their triggers.
    for (int other : {player, ground})
        if (player >= 0 && other >= 0)
            Snow::Physics::IgnoreLayerCollision(player, other);
    for (int other : {rescue, obstacle, ground})
        if (rescue >= 0 && other >= 0)
            Snow::Physics::IgnoreLayerCollision(rescue, other);
    for (int other : {debris, 0, player, rescue})
        if (debris >= 0 && other >= 0)
            Snow::Physics::IgnoreLayerCollision(debris, other);
}

Snow::SceneObject* CreateSnowBank(Snow::Scene& scene, const std::string& name, float side, float length)
{
    Snow::SceneObject* bank = scene.CreateObject(name);
    bank->GetTransform().SetPosition(Snow::Vector3(5.0f * side, 0.7f, -18.0f));
    Snow::SceneObject* body = scene.CreateObject("Body", &bank->GetTransform());
    // On the obstacle layer so that skiers meet it, but not tagged as an obstacle: it holds, it never
    // knocks out.
    body->SetLayer(Snow::Layers::NameToLayer("Obstacle"));
    Snow::BoxCollider* box = body->AddComponent<Snow::BoxCollider>();
    box->SetSize(Snow::Vector3(2.0f, 1.4f, length));
    box->SetCenter(Snow::Vector3(side, 0.0f, length * 0.5f));
    body->AddComponent<SnowBank>()->m_side = side;
    return bank;
}
