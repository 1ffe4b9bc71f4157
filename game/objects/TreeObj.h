#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/base/Wired.h"
#include "game/course/PatternPayload.h"

#include <string>
#include <vector>

namespace Snow
{
class Collider;
class SceneObject;
class TextMesh;
class Transform;
}  // namespace Snow

/// A scoring tree: the first crowd avatar that enters its trigger makes it shake, sends ON_TRIGGER_TREE and
/// shows a "+n" popup coloured and punched by the streak. It reacts once per placement and is re-armed when
/// its pool takes it back.
class TreeObj : public Snow::Component, public Wired, public PatternPayload
{
public:
    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_treeModel", m_treeModel);
        refs.Need("m_scoreCanvas", m_scoreCanvas);
        refs.Need("m_scoreTxt", m_scoreTxt);
    }

    // Set by the template.
    /// The visible model; its local scale is the tree's size and is what shakes.
    Snow::Transform* m_treeModel = nullptr;
    /// The popup panel above the tree: switched on and off, moved, scaled and faded.
    Snow::SceneObject* m_scoreCanvas = nullptr;
    Snow::TextMesh* m_scoreTxt = nullptr;
    /// Popup colours of the streak bands n <= 3, 4..6 and >= 7.
    std::vector<Snow::Color> m_scoreColors;

    /// Applies the payload: a JSON 3-vector becomes the model's local scale; empty keeps it. Text that is not
    /// a JSON 3-vector throws `PatternFormatError` (a corrupt pattern).
    void Init(const std::string& dataStr) override;
    /// The JSON 3-vector of the model's local scale, what `Init` reads back.
    std::string PackData() const override;

    /// Whether the tree has fired since it was last re-armed.
    bool IsOnAnim() const { return m_isOnAnim; }
    /// Current popup alpha. [Limits: 0..1]
    float ScoreAlpha() const { return m_scoreAlpha; }

    void OnTriggerEnter(Snow::Collider& other) override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void Reset();
    void PlayScoreAnim();
    void OnMoveScoreCompleted();
    void SetScoreAlpha(float alpha);

    bool m_isOnAnim = false;
    Snow::Vector3 m_scorePanelInitPos{0.0f};
    Snow::Vector3 m_scorePanelInitScale{0.0f};
    float m_scoreAlpha = 1.0f;
};
