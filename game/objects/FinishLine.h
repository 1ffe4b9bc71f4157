#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Snow
{
class Collider;
class SceneObject;
class TextMesh;
}  // namespace Snow

/// The finish line: the first crowd avatar that crosses it shows "Level {0} Completed" and the victory
/// effects and tells the game manager; later crossings are ignored until its pool takes it back.
class FinishLine : public Snow::Component
{
public:
    // Set by the template.
    std::vector<Snow::SceneObject*> m_victoryEffects;
    Snow::TextMesh* m_levelCompletedTxt = nullptr;

    bool IsTriggered() const { return m_isTrigger; }

    void OnTriggerEnter(Snow::Collider& other) override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void Reset();

    bool m_isTrigger = false;
};
