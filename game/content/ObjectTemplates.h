#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

namespace Snow
{
class Material;
class Mesh;
class Scene;
class SceneObject;
class Transform;
}  // namespace Snow

/// Registers the templates of the crowd and the course objects ("Human", "SkidTrail", "TreeRoot",
/// "SlopePlatform", "Animal", "GrowthPlatform", "FinishLine", "LandingEffect", "HumanDisappearEffect",
/// "FinalReward", "FinalLastReward") and their layer collision rules. Needs the layer table defined first;
/// safe to call more than once.
void RegisterObjectTemplates();

/// The colliding part of a snow bank, named `name`, at world (5 x `side`, 0.7, -18): a box 2 wide and 1.4 high
/// running `length` units down the slope from there, lying outside its origin on the `side` (+1 toward world
/// +x, -1 toward -x), so the origin is its inner face. It carries the `SnowBank` that holds the crowd.
Snow::SceneObject* CreateSnowBank(Snow::Scene& scene, const std::string& name, float side, float length);

/// The leaf material every tree shares; the level's colour theme recolours its "_Color" and "_SColor".
std::shared_ptr<Snow::Material> SharedTreeMaterial();

/// Building blocks shared by the template files.
class SkierDress;

namespace ObjectTemplateParts
{
/// A child object named `name` under `parent` at local `position`.
Snow::SceneObject* Child(Snow::Scene& scene, Snow::Transform& parent, std::string name,
                         const Snow::Vector3& position = Snow::Vector3(0.0f));
/// A child drawn with `mesh` and `material`.
Snow::SceneObject* MeshChild(Snow::Scene& scene, Snow::Transform& parent, std::string name,
                             const std::shared_ptr<Snow::Mesh>& mesh,
                             const std::shared_ptr<Snow::Material>& material,
                             const Snow::Vector3& position = Snow::Vector3(0.0f));
/// A standing skier of the crowd's meshes under `parent`, its outfit parts handed to `dress` (the shop's
/// preview).
Snow::SceneObject* BuildSkierFigure(Snow::Scene& scene, Snow::Transform& parent, SkierDress& dress);
/// The crowd's own jacket material.
std::shared_ptr<Snow::Material> SkierJacket();
/// A two-tone toon material with a main and a shadow colour.
std::shared_ptr<Snow::Material> Toon(std::string name, const Snow::Color& color, const Snow::Color& shade);
/// An unlit material; translucent when `transparent`.
std::shared_ptr<Snow::Material> Unlit(std::string name, const Snow::Color& color, bool transparent);
/// Layer index of a name in the table, 0 when the table lacks it.
int Layer(std::string_view name);

void RegisterHumanTemplates();
void RegisterCourseTemplates();
void RegisterFinishTemplates();
}  // namespace ObjectTemplateParts
