#include "game/base/WiringCheck.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/base/Wired.h"

#include <fmt/format.h>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace
{
std::string ClassName(const Wired& wired)
{
    const char* mangled = typeid(wired).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

void Fail(const std::string& missing, std::string_view kind, std::string_view name)
{
    if (!missing.empty())
        throw WiringError(fmt::format("{0} \"{1}\" leaves unset: {2}", kind, name, missing));
}
}  // namespace

std::string WiringCheck::Missing(const Snow::SceneObject& root)
{
    std::vector<Wired*> wired;
    root.GetComponentsInChildren(wired, true);
    std::string out;
    for (const Wired* w : wired)
    {
        RequiredRefs refs;
        w->DeclareRequired(refs);
        for (std::string_view field : refs.Missing())
            out += fmt::format("{0}{1}.{2}", out.empty() ? "" : ", ", ClassName(*w), field);
    }
    return out;
}

void WiringCheck::Template(const Snow::SceneObject& root, std::string_view templatePath)
{
    Fail(Missing(root), "template", templatePath);
}

void WiringCheck::Scene(const Snow::Scene& scene, std::string_view sceneName)
{
    std::vector<Snow::SceneObject*> roots;
    scene.GetRootObjects(roots);
    std::string missing;
    for (const Snow::SceneObject* root : roots)
        if (std::string m = Missing(*root); !m.empty())
            missing += (missing.empty() ? "" : ", ") + m;
    Fail(missing, "scene", sceneName);
}
