#pragma once

#include "framework/utils/IVibrationBase.h"

namespace Quarn
{

/// The backend of phones without feedback generators: every kind, `None` included, gives the device's
/// standard one-shot vibration.
class VibrationAndroidNative : public IVibrationBase
{
public:
    void Init() override {}
    void PlayVibration(VibrationService::FeedbackType type) override;
};

}  // namespace Quarn
