#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Snow
{

class Scene;
class SceneObject;
class SceneObjects;
class Transform;

/// Builds the content of a scene or a template. A template builder returns its root object.
using SceneBuilder = std::function<void(Scene&)>;
using TemplateBuilder = std::function<SceneObject*(Scene&)>;

/// Scene loading: the registered scene builders, the scene loaded last, a load asked for during the frame
/// (run at its end), and the building of templates into the running scene. A load keeps the objects marked
/// persistent and destroys the rest.
class SceneLoader
{
public:
    SceneLoader(Scene& scene, SceneObjects& objects) : m_scene(scene), m_objects(objects) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    static void Register(std::string name, SceneBuilder builder);
    static bool Has(std::string_view name);

    /// Loads at the end of the frame (`RunPending`).
    void Request(std::string_view name) { m_pending = name; }
    /// Loads at once; false (with an error line) when no scene has that name.
    bool LoadNow(std::string_view name);
    /// The load asked for during the frame, if any.
    void RunPending();
    const std::string& ActiveName() const { return m_active; }

    /// Runs the template registered under `path`; null when there is none.
    SceneObject* Instantiate(std::string_view path, Transform* parent);

private:
    Scene& m_scene;
    SceneObjects& m_objects;
    std::string m_active;
    std::string m_pending;
};

}  // namespace Snow
