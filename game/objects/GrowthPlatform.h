#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/base/Wired.h"
#include "game/course/GateTypes.h"
#include "game/course/GrowthPlatformData.h"
#include "game/course/PatternPayload.h"

#include <optional>
#include <string>
#include <vector>

namespace Snow
{
class Collider;
class MeshRenderer;
class SceneObject;
class TextMesh;
class Transform;
}  // namespace Snow

class Avatar;

/// A gate that changes the size of the crowd as each avatar leaves its trigger: MULTIPLE adds N - 1
/// neighbours to every avatar, ADD one neighbour for each of the first N avatars, SUB takes the first N.
class GrowthPlatform : public Snow::Component, public Wired, public PatternPayload
{
public:
    // Set by the template (and, for the first two, by each payload).
    GrowthPlatformType m_type = GrowthPlatformType::MULTIPLE;
    int m_growthNum = 0;
    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_modelRoot", m_modelRoot);
        refs.Need("m_growthImg", m_growthImg);
        refs.Need("m_growthTxt", m_growthTxt);
    }

    /// The gate model that punches; resting local scale (1, 1, 1).
    Snow::Transform* m_modelRoot = nullptr;
    /// The coloured panel.
    Snow::MeshRenderer* m_growthImg = nullptr;
    Snow::Color m_multipleColor = Snow::Color::White();
    Snow::Color m_subColor = Snow::Color::White();
    Snow::TextMesh* m_growthTxt = nullptr;
    Snow::Color m_multipleTxtColor = Snow::Color::White();
    Snow::Color m_subTxtColor = Snow::Color::White();

    /// Applies the payload ({"Type":t,"Num":n}, t a stored number of kGateTypes); empty keeps the current settings. Refreshes the look
    /// and resets the model in every case. Text that is not JSON of that form throws `PatternFormatError`.
    void Init(const std::string& dataStr) override;
    /// The type and the configured number as JSON, what `Init` reads back.
    std::string PackData() const override;

    /// The live number: the factor of MULTIPLE, the budget left of ADD and SUB.
    int CurrentNum() const { return m_currentNum; }
    const std::optional<GrowthPlatformData>& Data() const { return m_data; }

    void OnTriggerEnter(Snow::Collider& other) override;
    void OnTriggerExit(Snow::Collider& other) override;

protected:
    void OnDisable() override;

private:
    void UpdatePlatform();
    void PlayActionAnim();
    void ActionGrowth(Snow::SceneObject* player);
    void SpawnAvatar(Snow::SceneObject* player);
    void RecoverAvatar(Snow::SceneObject* player);
    void Reset();

    std::optional<GrowthPlatformData> m_data;
    int m_currentNum = 0;
    // The avatars this placement of the gate made. A newcomer set beside a passer that turns hard can stand
    // inside the trigger and leave it again; it must not be grown or taken a second time for one passer.
    std::vector<const Avatar*> m_spawned;
};
