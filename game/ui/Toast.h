#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Snow
{
class SceneObject;
class Text;
}  // namespace Snow

/// A short line that shows for a moment and goes ("Recording started"), over the game and its pause menu.
class Toast : public Snow::Component
{
public:
    /// How long a line stays, also while the game is paused. [Units: seconds of wall time]
    static constexpr float kSeconds = 2.5f;

    /// Shows `text` on the current scene's toast, replacing the line showing; nothing without one.
    static void Show(const std::string& text);
    /// The line showing, or empty.
    const std::string& Showing() const { return m_showing; }

    // Set by the scene: the line and its backing, switched on while it shows.
    Snow::SceneObject* m_root = nullptr;
    Snow::Text* m_text = nullptr;

protected:
    void Tick(float dt) override;

private:
    void Open(const std::string& text);

    std::string m_showing;
    float m_left = 0.0f;
};
