#pragma once

#include "engine/scene/Component.h"
#include "game/base/Wired.h"

#include <functional>
#include <vector>

namespace Snow
{
class Button;
class Image;
class SceneObject;
}  // namespace Snow

/// The pause menu over the game, and the HUD's two round buttons beside it (pause, and sound on/off).
/// Escape, P, the pad's Start, the pause button and the window losing focus pause the game: time stands
/// still (the time scale is 0, so no physics step, tween, timer or skier moves) and the menu shows. Its
/// items are answered by pointer, by the arrow keys (or the pad's cross) with Return (or the pad's A), and
/// Escape, P, Start or the pad's B resume. What the items do is wired by the scene.
class PauseUI : public Snow::Component, public Wired
{
public:
    /// Stops time and shows the menu, its first item chosen for keys.
    void Pause();
    /// Hides the menu and lets time run again.
    void Resume();
    bool IsPaused() const { return m_paused; }

    /// The item keys would answer now. [Limits: 0 <= value < m_items.size()]
    int Chosen() const { return m_chosen; }

    /// Whether the menu is up in the current scene.
    static bool AnyPaused();

    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_menu", m_menu);
        refs.Need("m_items", m_items);
        refs.Need("m_pauseButton", m_pauseButton);
        refs.Need("m_soundOn", m_soundOn);
        refs.Need("m_soundOff", m_soundOff);
    }

    // Set by the scene.
    /// The dimmed screen and its panel, switched on while paused.
    Snow::SceneObject* m_menu = nullptr;
    /// The menu's items top to bottom (Resume, Restart level, Quit).
    std::vector<Snow::Button*> m_items;
    /// Items shown only while `m_itemShown` says so (Restart only in a run); others are always shown.
    std::function<bool(int item)> m_itemShown;
    Snow::Button* m_pauseButton = nullptr;
    /// The sound button's two faces, as the mute stands (by the button or the M key).
    Snow::SceneObject* m_soundOn = nullptr;
    Snow::SceneObject* m_soundOff = nullptr;

protected:
    void Tick(float dt) override;
    void LateTick(float dt) override;
    void OnDisable() override;

private:
    bool Shown(int item) const;
    void Choose(int item);
    void Step(int direction);

    bool m_paused = false;
    bool m_hadFocus = true;
    int m_chosen = 0;
};
