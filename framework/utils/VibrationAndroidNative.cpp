#include "framework/utils/VibrationAndroidNative.h"

#include "engine/device/Haptics.h"

namespace Quarn
{

void VibrationAndroidNative::PlayVibration(VibrationService::FeedbackType /*type*/)
{
    Snow::Haptics::VibrateOnce();
}

}  // namespace Quarn
