#include "engine/device/IOSHapticGenerators.h"

namespace Snow
{

void IOSHapticGenerators::_instantiateFeedbackGenerator(int /*id*/) {}
void IOSHapticGenerators::_prepareFeedbackGenerator(int /*id*/) {}
void IOSHapticGenerators::_triggerFeedbackGenerator(int /*id*/, bool /*advanced*/) {}
void IOSHapticGenerators::_releaseFeedbackGenerator(int /*id*/) {}

}  // namespace Snow
