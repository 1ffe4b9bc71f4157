#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/events/Singleton.h"
#include "game/ui/UIWindow.h"

#include <map>
#include <string>
#include <string_view>

namespace Snow
{
class Camera;
class Canvas;
}  // namespace Snow

/// The registry of the game's full-screen windows: each one is made from the template "UI/{name}" the
/// first time it is asked for, kept for the scene's life (never destroyed) and shown or hidden by name.
class MainGameUIMgr : public Snow::Component, public Quarn::SceneSingleton<MainGameUIMgr>
{
public:
    /// The UI camera, set by the scene; nothing here reads it.
    Snow::Ref<Snow::Camera> UICamera;
    /// The canvas every window is put under, set by the scene.
    Snow::Ref<Snow::Canvas> UICavas;

    /// Gets or makes the window, shows it on top of the other windows and answers its T; null when the
    /// window cannot be made or has no T.
    template <typename T>
    T* ShowUI(std::string_view uiName)
    {
        UIWindow* window = ShowWindow(uiName);
        return window ? window->GetSceneObject().template GetComponent<T>() : nullptr;
    }
    /// Hides the window of that name; an error line when it was never made.
    void CloseUI(std::string_view uiName);

    /// The window of that name if it was made already (for tests and tools); null otherwise.
    UIWindow* FindUI(std::string_view uiName) const;
    int WindowCount() const { return static_cast<int>(m_UIs.size()); }

private:
    UIWindow* ShowWindow(std::string_view uiName);
    UIWindow* GetUI(std::string_view uiName);

    std::map<std::string, Snow::Ref<UIWindow>, std::less<>> m_UIs;
};
