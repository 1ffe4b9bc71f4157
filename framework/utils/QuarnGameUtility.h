#pragma once

#include "engine/device/SystemLanguage.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RaycastResult.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Utils
{

/// A point in time in UTC, to the microsecond.
using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

/// Device identity, Unix time, the system-language to country tables, UI raycasts at the pointer and batch
/// creation of UI rows.
class QuarnGameUtility
{
public:
    /// The Android id of the device; when that is empty, the Wi-Fi hardware address without colons; when that
    /// cannot be read, 32 zeros (with an error line). An absent Android id is returned as absent (empty).
    static std::string GetDeviceUniqueIdentifier();
    /// The same, reading the hardware address from `networkAddressFile` (for tests and other devices).
    static std::string GetDeviceUniqueIdentifier(const std::string& networkAddressFile);

    /// 1970-01-01 00:00:00 UTC plus `timestamp` seconds (fractions kept to the microsecond). Throws
    /// std::out_of_range outside the years 1 to 9999 or for a timestamp that is not a number.
    static DateTime ConvertFromUnixTimestamp(double timestamp);
    /// Whole seconds from 1970-01-01 00:00:00 UTC to `date`, rounded down (before the epoch: negative).
    static double ConvertToUnixTimestamp(DateTime date);

    /// Two-letter country code of a language; "US" for a language the table lacks.
    static std::string GetCountryAbbrName(Snow::SystemLanguage language);
    /// English country name of a two-letter code; "United States" for a code the table lacks.
    static std::string GetCountryName(std::string_view countryAbbrName);
    static std::string GetCountryName(Snow::SystemLanguage language);
    /// Every language of the table, in its order (43 entries, Hungarian last).
    static std::vector<Snow::SystemLanguage> GetAllSystemLanguage();

    /// Where the Wi-Fi hardware address is read on Android and Linux devices.
    static constexpr const char* NetworkAddressFile = "/sys/class/net/wlan0/address";

    /// Every UI element under the current pointer position, front-most first (a new list).
    static std::vector<Snow::RaycastResult> GetEventSystemRaycastResults();

    /// `count` copies of `unit`'s object, each switched on and, when `parent` is given, made its child
    /// keeping the copy's local placement; returns each copy's T. Each copy is of the unit as it is now,
    /// run-time edits included (`Snow::CloneObject`). Nothing for count <= 0; an empty list with an error
    /// line when `unit` is null or cannot be copied.
    template <typename T>
    static std::vector<T*> CreateUIObjs(Snow::Transform* parent, T* unit, int count)
    {
        std::vector<T*> result;
        for (int i = 0; i < count; ++i)
        {
            Snow::SceneObject* copy = CopyOf(unit ? &unit->GetSceneObject() : nullptr, parent);
            if (!copy)
                break;
            result.push_back(copy->template GetComponent<T>());
        }
        return result;
    }

private:
    static Snow::SceneObject* CopyOf(Snow::SceneObject* unit, Snow::Transform* parent);
};

}  // namespace Quarn::Utils
