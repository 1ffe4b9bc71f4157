#include "framework/utils/VibrationIOSNative.h"

#include "engine/core/Log.h"
#include "engine/device/IOSHapticGenerators.h"

#include <algorithm>

namespace Quarn
{

namespace
{
// The three notification kinds share one generator.
constexpr int kNotificationGenerator = 4;
}  // namespace

bool VibrationIOSNative::FeedbackIdSet(int id) const
{
    switch (id)
    {
        case 0:
            return usedFeedbackTypes.SelectionChange;
        case 1:
            return usedFeedbackTypes.ImpactLight;
        case 2:
            return usedFeedbackTypes.ImpactMedium;
        case 3:
            return usedFeedbackTypes.ImpactHeavy;
        case 4:
        case 5:
        case 6:
            return usedFeedbackTypes.Notifications();
        default:
            return false;
    }
}

void VibrationIOSNative::Init()
{
    for (int id = 0; id <= kNotificationGenerator; ++id)
        if (FeedbackIdSet(id))
            InstantiateFeedbackGenerator(id);
}

void VibrationIOSNative::PlayVibration(VibrationService::FeedbackType /*type*/) {}

void VibrationIOSNative::Trigger(VibrationService::FeedbackType feedbackType)
{
    const int id = static_cast<int>(feedbackType);
    if (!FeedbackIdSet(id))
    {
        Snow::Log::Error("You cannot trigger a feedback generator without instantiating it first");
        return;
    }
    TriggerFeedbackGenerator(std::min(id, kNotificationGenerator), false);
}

void VibrationIOSNative::InstantiateFeedbackGenerator(int id)
{
    Snow::IOSHapticGenerators::_instantiateFeedbackGenerator(id);
}

void VibrationIOSNative::PrepareFeedbackGenerator(int id)
{
    Snow::IOSHapticGenerators::_prepareFeedbackGenerator(id);
}

void VibrationIOSNative::TriggerFeedbackGenerator(int id, bool advanced)
{
    Snow::IOSHapticGenerators::_triggerFeedbackGenerator(id, advanced);
}

void VibrationIOSNative::ReleaseFeedbackGenerator(int id)
{
    Snow::IOSHapticGenerators::_releaseFeedbackGenerator(id);
}

}  // namespace Quarn
