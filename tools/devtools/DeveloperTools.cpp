#include "tools/devtools/DeveloperTools.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "tools/devtools/HUDFPS.h"
#include "tools/devtools/ScreenShotMgr.h"

#include <vector>

namespace
{
constexpr const char* kObjectName = "DevTools";
}

Snow::SceneObject* AddDeveloperTools(Snow::Scene& scene)
{
    std::vector<Snow::SceneObject*> roots;
    scene.GetRootObjects(roots);
    for (Snow::SceneObject* r : roots)
        if (r->GetName() == kObjectName && r->GetComponent<HUDFPS>())
            return r;

    Snow::SceneObject* tools = scene.CreateObject(kObjectName);
    scene.MarkPersistent(tools);
    {
        Snow::Scene::BuildScope build(scene);
        tools->AddComponent<ScreenShotMgr>()->SpecialFolderPath = SpecialFolder::MyPictures;
        tools->AddComponent<HUDFPS>();
    }
    return tools;
}

bool CaptureScreenshot(const std::string& path)
{
    Snow::Scene* scene = Snow::Scene::CurrentOrNull();
    if (!scene)
    {
        Snow::Log::Error("Screenshot: no scene is running; {0} not written", path);
        return false;
    }
    return scene->GetSystem<Snow::RenderSystem>().SaveScreenshot(path);
}

bool TextFieldHasFocus()
{
    Snow::Scene* scene = Snow::Scene::CurrentOrNull();
    Snow::EventSystem* events = scene ? scene->FindSystem<Snow::EventSystem>() : nullptr;
    Snow::SceneObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    return selected && selected->ActiveInHierarchy() && selected->GetComponent<Snow::InputField>();
}

bool DeveloperKeyDown(Snow::KeyCode key)
{
    return Snow::Input::GetKeyDown(key) && !TextFieldHasFocus();
}
