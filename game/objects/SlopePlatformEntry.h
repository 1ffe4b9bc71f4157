#pragma once

#include "engine/scene/Component.h"
#include "game/base/Wired.h"
#include "game/course/PatternPayload.h"

#include <string>

namespace Snow
{
class Collider;
class Transform;
}  // namespace Snow

/// A ramp: tells every crowd avatar that enters or leaves its trigger; the jump is the avatar's.
class SlopePlatformEntry : public Snow::Component, public Wired, public PatternPayload
{
public:
    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override { refs.Need("m_slopeModel", m_slopeModel); }

    /// The ramp model; its local scale is the ramp's size. Set by the template.
    Snow::Transform* m_slopeModel = nullptr;

    /// Applies the payload: a JSON 3-vector becomes the model's local scale; empty keeps it. Text that is not
    /// a JSON 3-vector throws `PatternFormatError`.
    void Init(const std::string& dataStr) override;
    /// The JSON 3-vector of the model's local scale.
    std::string PackData() const override;

    void OnTriggerEnter(Snow::Collider& other) override;
    void OnTriggerExit(Snow::Collider& other) override;

private:
    void CheckIsEnterSlope(Snow::Collider& other, bool isEnter);
};
