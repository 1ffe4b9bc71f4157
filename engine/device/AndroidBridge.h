#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Snow
{

/// Calls into the Android runtime. Off Android every call answers as a device without the value would.
class AndroidBridge
{
public:
    /// Something that answers the secure setting ANDROID_ID in place of the platform.
    using SecureIdSource = std::function<std::optional<std::string>()>;

    /// `Settings.Secure.getString(contentResolver, ANDROID_ID)` of the current activity: none when Android
    /// has no value, "" off Android.
    static std::optional<std::string> GetSecureAndroidId();

    /// Tests and desktop tools: answers from `source` in place of the platform; an empty function restores
    /// it.
    static void SetSecureAndroidIdSource(SecureIdSource source);
};

}  // namespace Snow
