#include "engine/device/AndroidBridge.h"

namespace Snow
{

namespace
{
AndroidBridge::SecureIdSource& Override()
{
    static AndroidBridge::SecureIdSource source;
    return source;
}
}  // namespace

std::optional<std::string> AndroidBridge::GetSecureAndroidId()
{
    if (const SecureIdSource& source = Override())
        return source();
    // This build runs on desktops only: no activity, no content resolver, and so an empty setting.
    return std::string();
}

void AndroidBridge::SetSecureAndroidIdSource(SecureIdSource source)
{
    Override() = std::move(source);
}

}  // namespace Snow
