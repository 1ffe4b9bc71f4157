#pragma once

#include "framework/utils/VibrationService.h"

namespace Quarn
{

/// A platform's way of playing haptic feedback.
class IVibrationBase
{
public:
    virtual ~IVibrationBase() = default;
    virtual void Init() = 0;
    virtual void PlayVibration(VibrationService::FeedbackType type) = 0;
};

}  // namespace Quarn
