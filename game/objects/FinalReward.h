#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/base/Wired.h"

#include <vector>

namespace Snow
{
class Collider;
class MeshRenderer;
class SceneObject;
class TextMesh;
class Transform;
}  // namespace Snow

/// The data of one bonus block.
struct FinalRewardData
{
    int Reward = 0;
    float Scale = 1.0f;
    Snow::Color Color = Snow::Color::White();
};

/// A bonus block behind the finish line: hidden until its debut; each crowd avatar that runs into it is
/// consumed and adds its value, and the avatar that empties the crowd ends the level on it.
class FinalReward : public Snow::Component, public Wired
{
public:
    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_rewardTxt", m_rewardTxt);
        refs.Need("m_render", m_render);
        refs.Need("m_effect", m_effect);
        refs.Need("m_modelRoot", m_modelRoot);
    }

    // Set by the template.
    Snow::TextMesh* m_rewardTxt = nullptr;
    /// The block's renderer whose own material colour is set.
    Snow::MeshRenderer* m_render = nullptr;
    /// Switched on when an avatar enters; may be null.
    Snow::SceneObject* m_effect = nullptr;
    /// The visible block, hidden until the debut; may be null.
    Snow::Transform* m_modelRoot = nullptr;
    /// "+{0}" popups that rise from the block, one for each skier it takes, handed out in turn; each is
    /// switched off while at rest. May be empty.
    std::vector<Snow::TextMesh*> m_addPopups;

    /// Stores the data, shows the value, scales the block to `Scale` and colours its material.
    void Init(const FinalRewardData& rewardData);
    /// Shows the model and punches it.
    void Debut();
    /// Hides the model.
    void Hide();
    const FinalRewardData& Data() const { return m_data; }

    void OnTriggerEnter(Snow::Collider& other) override;

protected:
    void OnDisable() override;

private:
    void Punch();
    void PopAdd();

    FinalRewardData m_data;
    size_t m_nextPopup = 0;
};
