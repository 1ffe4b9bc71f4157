#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>

namespace Quarn
{

class IVibrationBase;

/// Plays a short device vibration for a kind of haptic feedback through a per-platform backend. On this
/// platform every kind gives the device's standard one-shot vibration.
class VibrationService : public Snow::Component
{
public:
    enum class FeedbackType : std::int32_t
    {
        SelectionChange = 0,
        ImpactLight = 1,
        ImpactMedium = 2,
        ImpactHeavy = 3,
        Success = 4,
        Warning = 5,
        Failure = 6,
        None = 7,
    };

    VibrationService();
    ~VibrationService() override;

    /// Vibrates through the backend; nothing when no backend could be made.
    void PlayVibration(FeedbackType type);
    /// The backend, null until the creation step made one.
    IVibrationBase* Backend() const { return m_vibration.get(); }

protected:
    void OnCreate() override;

private:
    std::unique_ptr<IVibrationBase> m_vibration;
};

}  // namespace Quarn
