/*
 * Copies an object tree in one of two ways. An object with a template path is built again from
 * that template, and `TakeOverValues` then walks both trees in step to carry the values across. An
 * object without one is first searched whole for components that cannot be copied, then rebuilt
 * piece by piece by `BuildAnew`.
 */
#include "engine/scene/SceneClone.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <typeinfo>

namespace Snow
{
namespace
{

// Leaves out the active flag: both callers set it last, when components and children are in place.
void CopyObjectState(const SceneObject& from, SceneObject& to)
{
    to.SetName(from.GetName());
    to.SetTag(from.GetTag());
    to.SetLayer(from.GetLayer());
    Transform& t = to.GetTransform();
    t.SetLocalPosition(from.GetTransform().LocalPosition());
    t.SetLocalRotation(from.GetTransform().LocalRotation());
    t.SetLocalScale(from.GetTransform().LocalScale());
}

// The template build gave the copy the same tree and the same components in the same order; where the
// unit was changed since (children added or removed) the pairs simply stop matching and are left alone.
void TakeOverValues(const SceneObject& from, SceneObject& to)
{
    CopyObjectState(from, to);
    const auto& src = from.Components();
    const auto& dst = to.Components();
    for (size_t i = 0; i < src.size() && i < dst.size(); ++i)
    {
        // Pairs match by index and exact type. If the original holds A, B and the copy A, X, B,
        // then A takes its values, B meets X and is skipped, and the copy's own B keeps what the
        // template gave it.
        if (typeid(*src[i]) != typeid(*dst[i]))
            continue;
        if (auto* cloneable = dynamic_cast<ICloneable*>(dst[i].get()))
            cloneable->CopyFrom(*src[i]);
    }
    const auto& srcChildren = from.GetTransform().Children();
    const auto& dstChildren = to.GetTransform().Children();
    // Children pair by position alone, names are not compared; with three in the original and two
    // in the copy, the third is left out.
    for (size_t i = 0; i < srcChildren.size() && i < dstChildren.size(); ++i)
        TakeOverValues(srcChildren[i]->GetSceneObject(), dstChildren[i]->GetSceneObject());
    // Copies the own flag, not the state in the hierarchy, so an original hidden only by an
    // inactive parent gives a copy that is active in itself.
    to.SetActive(from.ActiveSelf());
}

// Looks at the object's own components, then depth first below it; null means the whole tree can
// go through `BuildAnew`.
const Component* FirstNotCloneable(const SceneObject& object)
{
    for (const auto& c : object.Components())
        if (!dynamic_cast<const ICloneable*>(c.get()))
            return c.get();
    for (const Transform* child : object.GetTransform().Children())
        if (const Component* c = FirstNotCloneable(child->GetSceneObject()))
            return c;
    return nullptr;
}

SceneObject* BuildAnew(const SceneObject& from, Scene& scene, Transform* parent)
{
    SceneObject* to = scene.CreateObject(from.GetName(), parent);
    CopyObjectState(from, *to);
    // The reference cast throws on a component that is not `ICloneable`, so `FirstNotCloneable`
    // must have returned null for the tree beforehand.
    for (const auto& c : from.Components()) dynamic_cast<const ICloneable&>(*c).CloneTo(*to);
    for (const Transform* child : from.GetTransform().Children())
        BuildAnew(child->GetSceneObject(), scene, &to->GetTransform());
    to->SetActive(from.ActiveSelf());
    return to;
}

}  // namespace

SceneObject* CloneObject(SceneObject& original, Transform* parent)
{
    Scene& scene = original.GetScene();
    // Opened before anything is created, so creation hooks do not run on a copy that still lacks
    // its values.
    Scene::BuildScope scope(scene);
    if (!original.TemplatePath().empty())
    {
        SceneObject* copy = scene.Instantiate(original.TemplatePath(), parent);
        if (!copy)
        {
            Log::Error("[Scene] - The template \"{0}\" is gone; no copy of \"{1}\" was made.",
                       original.TemplatePath(), original.GetName());
            return nullptr;
        }
        TakeOverValues(original, *copy);
        return copy;
    }
    // Checked before the first object is made, so a refusal leaves no half-built copy in the
    // scene.
    if (const Component* c = FirstNotCloneable(original); c)
    {
        (void)c;
        Log::Error("[Scene] - \"{0}\" holds a component that cannot be copied; no copy was made.",
                   original.GetName());
        return nullptr;
    }
    return BuildAnew(original, scene, parent);
}

}  // namespace Snow
