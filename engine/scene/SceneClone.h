#pragma once

namespace Snow
{

class Component;
class SceneObject;
class Transform;

/// A component that can be copied along with its object by `CloneObject`. Components hold references
/// and engine handles that no generic copy can carry, so each type says how it is copied.
class ICloneable
{
public:
    virtual ~ICloneable() = default;
    /// Adds to `copy` a component of this type holding this one's values; returns it.
    virtual Component* CloneTo(SceneObject& copy) const = 0;
    /// Takes the values of `original`, the component of the same type and place on the object copied.
    virtual void CopyFrom(const Component& original) = 0;
};

/// A copy of `original` and everything below it as it is now, not as it was built: names, own active
/// flags, tags, layers and local placement, and the values of every `ICloneable` component. An object made
/// from a template is copied by building that template again (so its engine components and inner
/// references are wired as the template wires them) and then taking over the values; any other object is
/// built anew, and then every one of its components must be `ICloneable`, or an error is logged and null
/// returned. The copy goes under `parent` (or to the top level) keeping its local placement; creation
/// hooks run once everything is copied.
SceneObject* CloneObject(SceneObject& original, Transform* parent = nullptr);

}  // namespace Snow
