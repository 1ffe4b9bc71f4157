#pragma once

namespace Snow
{

/// The native haptic feedback generator functions of platforms that have them, by generator id (0 to 4).
/// This platform has none: every function does nothing.
class IOSHapticGenerators
{
public:
    static void _instantiateFeedbackGenerator(int id);
    static void _prepareFeedbackGenerator(int id);
    static void _triggerFeedbackGenerator(int id, bool advanced);
    static void _releaseFeedbackGenerator(int id);
};

}  // namespace Snow
