#include "engine/device/Haptics.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(Haptics, WithoutAHapticDeviceTheVibrationIsOnlyLogged)
{
    Snow::LogCapture log;
    const int before = Snow::Haptics::RequestCount();
    const bool rumbled = Snow::Haptics::VibrateOnce();
    EXPECT_EQ(Snow::Haptics::RequestCount(), before + 1);
    EXPECT_EQ(rumbled, Snow::Haptics::HasDevice());
    if (!rumbled)
    {
        EXPECT_TRUE(log.Has(Snow::LogLevel::Debug,
                            "[Haptics] - Vibrate: no haptic device, the one-shot vibration is only logged."));
    }
    EXPECT_EQ(log.Count(Snow::LogLevel::Warning), 0);

    // Closing and asking again opens everything anew.
    Snow::Haptics::Shutdown();
    Snow::Haptics::VibrateOnce();
    EXPECT_EQ(Snow::Haptics::RequestCount(), before + 2);
    Snow::Haptics::Shutdown();
}
