#pragma once

#include "framework/utils/IVibrationBase.h"

namespace Quarn
{

/// The backend of platforms with haptic feedback generators. Generator ids are the kind's value for the
/// first four kinds; the three notification kinds share generator 4. On this platform the generator
/// functions do nothing.
class VibrationIOSNative : public IVibrationBase
{
public:
    /// Which kinds of feedback the game uses; a disabled kind's generator is never made.
    struct iOSFeedbackTypeSettings
    {
        bool SelectionChange = true;
        bool ImpactLight = true;
        bool ImpactMedium = true;
        bool ImpactHeavy = true;
        bool NotificationSuccess = true;
        bool NotificationWarning = true;
        bool NotificationFailure = true;

        /// Whether any notification kind is used.
        bool Notifications() const
        {
            return NotificationSuccess || NotificationWarning || NotificationFailure;
        }
    };

    /// Makes the generators of the enabled kinds (ids 0 to 4).
    void Init() override;
    /// Nothing on this platform.
    void PlayVibration(VibrationService::FeedbackType type) override;
    /// Fires the generator of `feedbackType`; a disabled kind or `None` logs an error instead.
    void Trigger(VibrationService::FeedbackType feedbackType);

    iOSFeedbackTypeSettings usedFeedbackTypes;

protected:
    /// Whether generator `id` is enabled; 4, 5 and 6 all answer the notification flags, other ids false.
    bool FeedbackIdSet(int id) const;

    void InstantiateFeedbackGenerator(int id);
    void PrepareFeedbackGenerator(int id);
    void TriggerFeedbackGenerator(int id, bool advanced);
    void ReleaseFeedbackGenerator(int id);
};

}  // namespace Quarn
