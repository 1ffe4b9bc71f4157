#include "framework/utils/VibrationService.h"

#include "engine/core/Log.h"
#include "framework/utils/IVibrationBase.h"
#include "framework/utils/VibrationAndroidNative.h"

#include <exception>

namespace Quarn
{

VibrationService::VibrationService() = default;
VibrationService::~VibrationService() = default;

void VibrationService::OnCreate()
{
    try
    {
        m_vibration = std::make_unique<VibrationAndroidNative>();
        m_vibration->Init();
    }
    catch (const std::exception& e)
    {
        // The service stays usable with whatever backend was stored.
        Snow::Log::Exception(e);
    }
}

void VibrationService::PlayVibration(FeedbackType type)
{
    if (m_vibration)
        m_vibration->PlayVibration(type);
}

}  // namespace Quarn
