#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace Snow
{
class SceneObject;
class Text;
}

/// A small line at the foot of the screen, shown only while the player's progress cannot be saved:
/// "Progress cannot be saved: the disk is full". While it shows, it has the store try again every few
/// seconds, and it goes away once a save gets through. Nothing of it is built until it is first needed.
class SaveNotice : public Snow::Component
{
public:
    /// Seconds between two tries to write what is waiting. [Units: seconds]
    static constexpr float kRetryInterval = 3.0f;

    void Tick(float dt) override;

    // The text, and what is switched on and off with it (its backing; the text's own object when none).
    // Neither is this component's own object, which keeps ticking while they are hidden. Set by the scene,
    // or by `m_makeNotice` the first time the notice is needed.
    Snow::Text* m_noticeTxt = nullptr;
    Snow::SceneObject* m_noticeRoot = nullptr;
    std::function<void(SaveNotice&)> m_makeNotice;

private:
    float m_sinceRetry = 0.0f;
    std::string m_shown;
};
