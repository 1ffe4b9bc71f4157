#include "game/ui/PauseUI.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/ui/MenuKeys.h"

namespace
{
// The item chosen for keys stands out by its size, readable on any colour.
constexpr float kChosenScale = 1.1f;
}  // namespace

bool PauseUI::AnyPaused()
{
    Snow::Scene* scene = Snow::Scene::CurrentOrNull();
    const PauseUI* pause = scene ? scene->FindFirstActive<PauseUI>() : nullptr;
    return pause && pause->m_paused;
}

void PauseUI::Pause()
{
    if (m_paused)
        return;
    m_paused = true;
    Snow::Time::SetTimeScale(0.0f);
    m_menu->SetActive(true);
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        m_items[static_cast<size_t>(i)]->GetSceneObject().SetActive(Shown(i));
    m_chosen = 0;
    Choose(0);
}

void PauseUI::Resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    Snow::Time::SetTimeScale(1.0f);
    m_menu->SetActive(false);
}

bool PauseUI::Shown(int item) const
{
    return !m_itemShown || m_itemShown(item);
}

void PauseUI::Choose(int item)
{
    m_chosen = item;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        m_items[static_cast<size_t>(i)]->GetTransform().SetLocalScale(
            Snow::Vector3(i == item ? kChosenScale : 1.0f));
}

void PauseUI::Step(int direction)
{
    const int n = static_cast<int>(m_items.size());
    for (int k = 1; k <= n; ++k)
    {
        const int i = ((m_chosen + direction * k) % n + n) % n;
        if (Shown(i))
        {
            Choose(i);
            return;
        }
    }
}

void PauseUI::Tick(float)
{
    // Losing the window pauses once; coming back leaves the menu up until the player answers it.
    const bool focus = Snow::Input::HasFocus();
    if (!focus && m_hadFocus)
        Pause();
    m_hadFocus = focus;

    if (!m_paused)
    {
        if (MenuKeys::Pause())
            Pause();
        return;
    }
    if (MenuKeys::Pause() || MenuKeys::Back())
        Resume();
    else if (MenuKeys::Up())
        Step(-1);
    else if (MenuKeys::Down())
        Step(1);
    else if (MenuKeys::Submit())
        m_items[static_cast<size_t>(m_chosen)]->Press();
}

void PauseUI::LateTick(float)
{
    const bool muted = Snow::AudioSystem::Muted();
    if (m_soundOn->ActiveSelf() == muted)
        m_soundOn->SetActive(!muted);
    if (m_soundOff->ActiveSelf() != muted)
        m_soundOff->SetActive(muted);
    // The pause button has nothing to do while its menu is up.
    Snow::SceneObject& pause = m_pauseButton->GetSceneObject();
    if (pause.ActiveSelf() == m_paused)
        pause.SetActive(!m_paused);
}

void PauseUI::OnDisable()
{
    // A scene that goes while paused must not leave the next one standing still.
    Resume();
}
