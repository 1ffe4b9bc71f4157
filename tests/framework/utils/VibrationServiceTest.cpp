/*
 * Tests the vibration service through its component, which must pick the Android backend here, and
 * the iOS backend directly, where flags enable each feedback generator. The outcome is read from
 * the haptics request counter and from captured error lines, since no vibration can be felt in a
 * test.
 */
#include "framework/utils/VibrationService.h"

#include "engine/device/Haptics.h"
#include "framework/utils/VibrationAndroidNative.h"
#include "framework/utils/VibrationIOSNative.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using Quarn::VibrationIOSNative;
using Quarn::VibrationService;
using Type = Quarn::VibrationService::FeedbackType;

namespace
{
const char* kNotInstantiated = "You cannot trigger a feedback generator without instantiating it first";

// Makes FeedbackIdSet callable from the test, which checks ids that the enum does not name.
class OpenGenerators : public VibrationIOSNative
{
public:
    using VibrationIOSNative::FeedbackIdSet;
};

int Errors(const Snow::LogCapture& log)
{
    return log.Count(Snow::LogLevel::Error);
}

using VibrationServiceTest = SnowTest::EngineTest;
}  // namespace

TEST_F(VibrationServiceTest, EveryKindNoneIncludedAsksForTheOneShotVibration)
{
    auto* service = GetScene().CreateObject("Vibration")->AddComponent<VibrationService>();
    ASSERT_NE(dynamic_cast<Quarn::VibrationAndroidNative*>(service->Backend()), nullptr);
    // The counter is static and may hold requests from earlier tests, so only the difference
    // counts.
    const int before = Snow::Haptics::RequestCount();
    service->PlayVibration(Type::None);
    service->PlayVibration(Type::ImpactHeavy);
    EXPECT_EQ(Snow::Haptics::RequestCount(), before + 2);
    EXPECT_EQ(Errors(m_log), 0);
}

TEST(VibrationIOSNative, TriggerLogsForADisabledGeneratorOnly)
{
    Snow::LogCapture log;
    VibrationIOSNative backend;
    backend.Init();
    for (int t = 0; t <= 6; ++t) backend.Trigger(static_cast<Type>(t));
    backend.PlayVibration(Type::None);
    EXPECT_EQ(Errors(log), 0);
    // Triggering None directly is an error, while PlayVibration above accepts it silently.
    backend.Trigger(Type::None);
    EXPECT_TRUE(log.Has(Snow::LogLevel::Error, kNotInstantiated));

    log.Clear();
    backend.usedFeedbackTypes.ImpactHeavy = false;
    backend.Trigger(Type::ImpactHeavy);
    EXPECT_EQ(Errors(log), 1);

    log.Clear();
    backend.usedFeedbackTypes.NotificationSuccess = false;
    backend.usedFeedbackTypes.NotificationFailure = false;
    // Success, warning and failure act as one generator: while any of the three flags is on, all
    // three can be triggered. Only with the last flag off does each of them log.
    for (Type t : {Type::Success, Type::Warning, Type::Failure}) backend.Trigger(t);
    EXPECT_EQ(Errors(log), 0);
    backend.usedFeedbackTypes.NotificationWarning = false;
    for (Type t : {Type::Success, Type::Warning, Type::Failure}) backend.Trigger(t);
    EXPECT_EQ(Errors(log), 3);
}

TEST(VibrationIOSNative, GeneratorIdsOutsideTheTableAreNeverSet)
{
    OpenGenerators backend;
    // Valid ids run from 0 to 6, so 7 and -1 are the nearest misses on either side.
    for (int id : {7, 8, -1, -100}) EXPECT_FALSE(backend.FeedbackIdSet(id)) << id;
    for (int id = 0; id <= 6; ++id) EXPECT_TRUE(backend.FeedbackIdSet(id)) << id;
}
