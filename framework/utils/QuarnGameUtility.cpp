/*
 * Collects helpers that keep no state between calls: a device id, Unix time conversion, language
 * and country look-ups, a UI raycast at the pointer and the copying of scene objects. The look-ups
 * form a chain in which a language gives a country code and the code gives a name. Each look-up
 * falls back to a fixed row of its own table, so those rows must stay. CopyOf does the work for
 * the CreateUIObjs template, which calls it once per copy and stops at the first null.
 */
#include "framework/utils/QuarnGameUtility.h"

#include "engine/core/Log.h"
#include "engine/device/AndroidBridge.h"
#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneClone.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace Quarn::Utils
{

namespace
{
using Snow::SystemLanguage;
using L = SystemLanguage;

// In the order look-ups and GetAllSystemLanguage expose; Hungarian was appended last.
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 43> kCountryCode{{
    {L::Afrikaans, "ZA"},
    {L::Arabic, "SA"},
    {L::Basque, "US"},
    {L::Belarusian, "BY"},
    {L::Bulgarian, "BJ"},
    {L::Catalan, "ES"},
    {L::Chinese, "CN"},
    {L::Czech, "HK"},
    {L::Danish, "DK"},
    {L::Dutch, "BE"},
    {L::English, "US"},
    {L::Estonian, "EE"},
    {L::Faroese, "FO"},
    {L::Finnish, "FI"},
    {L::French, "FR"},
    {L::German, "DE"},
    {L::Greek, "GR"},
    {L::Hebrew, "IL"},
    {L::Icelandic, "IS"},
    {L::Indonesian, "ID"},
    {L::Italian, "IT"},
    {L::Japanese, "JP"},
    {L::Korean, "KR"},
    {L::Latvian, "LV"},
    {L::Lithuanian, "LT"},
    {L::Norwegian, "NO"},
    {L::Polish, "PL"},
    {L::Portuguese, "PT"},
    {L::Romanian, "RO"},
    {L::Russian, "RU"},
    {L::SerboCroatian, "HR"},
    {L::Slovak, "SK"},
    {L::Slovenian, "SI"},
    {L::Spanish, "ES"},
    {L::Swedish, "SE"},
    {L::Thai, "TH"},
    {L::Turkish, "TR"},
    {L::Ukrainian, "UA"},
    {L::Vietnamese, "VN"},
    {L::ChineseSimplified, "CN"},
    {L::ChineseTraditional, "TW"},
    {L::Unknown, "US"},
    {L::Hungarian, "HU"},
}};

// Names every code that kCountryCode uses, so a new code there needs a row here, or its language
// is reported as the United States. The array size must follow the row count: with too few rows
// the array ends in blank pairs.
constexpr std::array<std::pair<std::string_view, std::string_view>, 39> kCountryName{{
    {"ZA", "South Africa"},
    {"SA", "Saudi Arabia"},
    {"US", "United States"},
    {"BY", "Belarus"},
    {"BJ", "Benin"},
    {"ES", "Spain"},
    {"CN", "China"},
    {"HK", "Hong Kong"},
    {"DK", "Denmark"},
    {"BE", "Belgium"},
    {"EE", "Estonia"},
    {"FI", "Finland"},
    {"FR", "France"},
    {"DE", "Germany"},
    {"FO", "Faroe Islands"},
    {"GR", "Greece"},
    {"IL", "Israel"},
    {"IS", "Iceland"},
    {"ID", "Indonesia"},
    {"IT", "Italy"},
    {"JP", "Japan"},
    {"KR", "Korea"},
    {"LV", "Latvia"},
    {"LT", "Lithuania"},
    {"NO", "Norway"},
    {"PL", "Poland"},
    {"PT", "Portugal"},
    {"RO", "Romania"},
    {"RU", "Russian Federation"},
    {"HR", "Croatia"},
    {"SK", "Slovakia"},
    {"SI", "Slovenia"},
    {"SE", "Sweden"},
    {"TH", "Thailand"},
    {"TR", "Turkey"},
    {"UA", "Ukraine"},
    {"VN", "Viet Nam"},
    {"TW", "Taiwan"},
    {"HU", "Hungary"},
}};

constexpr std::string_view kZeroId = "00000000000000000000000000000000";
// 0001-01-01 and 9999-12-31 23:59:59 as Unix seconds: the dates a DateTime stands for.
constexpr double kFirstSecond = -62135596800.0;
// Exclusive: this is the first second of the year 10000, so fractions within the last second of
// 9999 are still accepted.
constexpr double kEndSecond = 253402300800.0;
}  // namespace

std::string QuarnGameUtility::GetDeviceUniqueIdentifier()
{
    return GetDeviceUniqueIdentifier(NetworkAddressFile);
}

std::string QuarnGameUtility::GetDeviceUniqueIdentifier(const std::string& networkAddressFile)
{
    // Absent and empty are different results: an absent id ends the method with an empty string,
    // while an empty one goes on to the address file.
    const std::optional<std::string> androidId = Snow::AndroidBridge::GetSecureAndroidId();
    if (!androidId)
        return {};
    if (!androidId->empty())
        return *androidId;

    // Set before the file is tried, so both error branches below can just log and leave the zeros
    // as the result.
    std::string value(kZeroId);
    std::ifstream file(networkAddressFile);
    if (!file)
        Snow::Log::Error("Error : {0}", fmt::format("could not open \"{0}\": {1}", networkAddressFile,
                                                    std::strerror(errno)));
    else if (std::string line; std::getline(file, line))
        value = line;
    else
        Snow::Log::Error("Error : {0}",
                         fmt::format("could not read a line from \"{0}\"", networkAddressFile));
    // Turns an address such as "a1:b2" into "a1b2"; the zeros contain no colon and pass unchanged.
    std::erase(value, ':');
    return value;
}

DateTime QuarnGameUtility::ConvertFromUnixTimestamp(double timestamp)
{
    // Written as a negated range test because every comparison with NaN is false, so NaN is
    // refused as well. The bounds also keep the product below, at most about 2.5e17, within 64
    // bits.
    if (!(timestamp >= kFirstSecond && timestamp < kEndSecond))
        throw std::out_of_range(
            fmt::format("Unix timestamp {0} s lies outside the dates 0001-01-01 to 9999-12-31", timestamp));
    // Rounds to the nearest microsecond instead of cutting off: 1.5 gives 1500000 and -0.25 gives
    // -250000.
    const auto micros = static_cast<std::int64_t>(std::llround(timestamp * 1e6));
    return DateTime(std::chrono::microseconds(micros));
}

double QuarnGameUtility::ConvertToUnixTimestamp(DateTime date)
{
    // floor rounds towards the past, where a plain duration_cast would round towards zero: a
    // quarter second before the epoch gives -1, not 0.
    return static_cast<double>(std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count());
}

std::string QuarnGameUtility::GetCountryAbbrName(Snow::SystemLanguage language)
{
    for (const auto& [lang, code] : kCountryCode)
        if (lang == language)
            return std::string(code);
    // Ends after one more call because the table has a row for Unknown; without that row this
    // would call itself endlessly.
    return GetCountryAbbrName(SystemLanguage::Unknown);
}

std::string QuarnGameUtility::GetCountryName(std::string_view countryAbbrName)
{
    // The comparison is case-sensitive, so "FR" gives France but "fr" falls through to the United
    // States.
    for (const auto& [code, name] : kCountryName)
        if (code == countryAbbrName)
            return std::string(name);
    // Relies on the "US" row in the same way; removing it would make this call repeat without end.
    return GetCountryName("US");
}

std::string QuarnGameUtility::GetCountryName(Snow::SystemLanguage language)
{
    // French, for example, gives "FR" and then "France".
    return GetCountryName(GetCountryAbbrName(language));
}

// The list includes Unknown, so a caller that offers it as a choice has to filter that entry out.
std::vector<Snow::SystemLanguage> QuarnGameUtility::GetAllSystemLanguage()
{
    std::vector<SystemLanguage> out;
    out.reserve(kCountryCode.size());
    for (const auto& entry : kCountryCode) out.push_back(entry.first);
    return out;
}

std::vector<Snow::RaycastResult> QuarnGameUtility::GetEventSystemRaycastResults()
{
    Snow::EventSystem& system = Snow::EventSystem::Current();
    Snow::PointerEventData data(&system);
    // Read at the time of the call, so the result reflects where the pointer is now and not where
    // an earlier event took place.
    data.position = Snow::Input::MousePosition();
    std::vector<Snow::RaycastResult> results;
    system.RaycastAll(data, results);
    return results;
}

Snow::SceneObject* QuarnGameUtility::CopyOf(Snow::SceneObject* unit, Snow::Transform* parent)
{
    if (!unit)
    {
        Snow::Log::Error("[QuarnGameUtility] - CreateUIObjs was given no unit to copy.");
        return nullptr;
    }
    Snow::SceneObject* copy = Snow::CloneObject(*unit, parent);
    if (!copy)
        return nullptr;
    // Switches the copy on whatever state the unit is in, so a hidden unit can serve as the model
    // for visible rows.
    copy->SetActive(true);
    return copy;
}

}  // namespace Quarn::Utils
