#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Snow
{
class Scene;
class SceneObject;
}  // namespace Snow

/// A template or scene left a required reference of one of its components unset.
class WiringError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

/// Checks that every `Wired` component of a built template or scene has its required references.
class WiringCheck
{
public:
    /// The unset references below `root` (inactive objects included), one line each
    /// ("Avatar.m_model"), in the order of the tree; empty when all are set.
    static std::string Missing(const Snow::SceneObject& root);
    /// Throws `WiringError` naming the template and each unset field when any is missing.
    static void Template(const Snow::SceneObject& root, std::string_view templatePath);
    /// The same for every root object of a scene just built.
    static void Scene(const Snow::Scene& scene, std::string_view sceneName);
};
