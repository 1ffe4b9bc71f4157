#include "game/ui/MainGameUIMgr.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

#include <fmt/format.h>

UIWindow* MainGameUIMgr::FindUI(std::string_view uiName) const
{
    const auto it = m_UIs.find(uiName);
    return it != m_UIs.end() ? it->second.Get() : nullptr;
}

UIWindow* MainGameUIMgr::GetUI(std::string_view uiName)
{
    if (const auto it = m_UIs.find(uiName); it != m_UIs.end())
    {
        if (UIWindow* window = it->second.Get())
            return window;
        // Windows are never destroyed by us; if something else did, make it again rather than hand out a
        // corpse.
        m_UIs.erase(it);
    }

    Snow::Scene& scene = GetSceneObject().GetScene();
    const std::string path = fmt::format("UI/{0}", uiName);
    Snow::SceneObject* root = scene.Instantiate(path);
    if (!root)
    {
        Snow::Log::Error("[MainGameUIMgr] - No window template \"{0}\"; \"{1}\" cannot be shown.", path,
                         uiName);
        return nullptr;
    }
    UIWindow* window = root->GetComponent<UIWindow>();
    if (!window)
    {
        Snow::Log::Error("No UIWindow can get , name = {0}", uiName);
        // Nothing will ever manage it, so it must not linger on screen.
        scene.Destroy(root);
        return nullptr;
    }

    Snow::Canvas* canvas = UICavas.Get();
    if (!canvas)
    {
        canvas = scene.FindFirstActive<Snow::Canvas>();
        Snow::Log::Warning("[MainGameUIMgr] - No UI canvas set; \"{0}\" goes under the first canvas found.",
                           uiName);
    }
    if (canvas)
        root->GetTransform().SetParent(&canvas->GetTransform(), false);
    window->Hide();
    m_UIs.emplace(std::string(uiName), window);
    return window;
}

UIWindow* MainGameUIMgr::ShowWindow(std::string_view uiName)
{
    UIWindow* window = GetUI(uiName);
    if (!window)
        return nullptr;
    window->Show();
    window->GetTransform().SetAsLastSibling();
    return window;
}

void MainGameUIMgr::CloseUI(std::string_view uiName)
{
    if (UIWindow* window = FindUI(uiName))
        window->Hide();
    else
        Snow::Log::Error("no this ui = {0} can close", uiName);
}
