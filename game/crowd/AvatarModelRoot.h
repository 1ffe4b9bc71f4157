#pragma once

#include "engine/scene/Component.h"
#include "game/base/Wired.h"

namespace Snow
{
class Collider;
class SceneObject;
}  // namespace Snow

class Avatar;

/// The model of an avatar: owns its trigger and applies the contact rules (rescue, obstacle, animal).
/// Its tag and layer carry the avatar's role: "Player" in the crowd, "RescuePlayer" waiting.
class AvatarModelRoot : public Snow::Component, public Wired
{
public:
    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_avatar", m_avatar);
        refs.Need("m_saveEffect", m_saveEffect);
    }

    // Set by the template.
    ::Avatar* m_avatar = nullptr;
    Snow::SceneObject* m_saveEffect = nullptr;

    /// The avatar this model belongs to.
    ::Avatar* Avatar() const { return m_avatar; }
    /// Switches the save effect on or off.
    void VisibleSaveEffect(bool visible);
    /// Hides the save effect.
    void Reset() { VisibleSaveEffect(false); }

    void OnTriggerEnter(Snow::Collider& other) override;
};
