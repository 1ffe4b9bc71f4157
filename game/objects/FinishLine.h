#pragma once

#include "engine/scene/Component.h"
#include "game/base/Wired.h"

#include <vector>

namespace Snow
{
class Collider;
class SceneObject;
class TextMesh;
}  // namespace Snow

/// The finish line: the first crowd avatar that crosses it shows "Level {0} Completed" and the victory
/// effects and tells the game manager; later crossings are ignored until its pool takes it back.
class FinishLine : public Snow::Component, public Wired
{
public:
    // Set by the template.
    std::vector<Snow::SceneObject*> m_victoryEffects;
    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_levelCompletedTxt", m_levelCompletedTxt);
        refs.Need("m_victoryEffects", m_victoryEffects);
    }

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
