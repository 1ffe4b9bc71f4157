#include "game/course/GrowthPlatformData.h"

#include "game/base/PayloadJson.h"
#include "game/course/GateTypes.h"

#include <fmt/format.h>

#include <limits>

namespace
{
int IntMember(const PayloadJsonValue& j, const char* name)
{
    auto it = j.find(name);
    if (it == j.end() || it->is_null())
        return 0;
    if (!it->is_number_integer())
        throw PatternFormatError(fmt::format("gate member \"{0}\" is not an integer", name));
    const std::int64_t v = it->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw PatternFormatError(fmt::format("gate member \"{0}\" is out of range", name));
    return static_cast<int>(v);
}
}  // namespace

std::string GrowthPlatformData::ToJson() const
{
    PayloadJsonValue j = PayloadJsonValue::object();
    j["Type"] = static_cast<int>(Type);
    j["Num"] = Num;
    return j.dump();
}

GrowthPlatformData GrowthPlatformData::FromJson(std::string_view text)
{
    const PayloadJsonValue j = PayloadJson::Parse(text);
    GrowthPlatformData data;
    if (j.is_null())
        return data;
    if (!j.is_object())
        throw PatternFormatError("gate settings are not a JSON object");
    // A type outside 0..2 is kept as it is: such a gate does nothing (see KnownType).
    data.Type = static_cast<GrowthPlatformType>(IntMember(j, "Type"));
    data.Num = IntMember(j, "Num");
    return data;
}

bool GrowthPlatformData::KnownType() const
{
    return FindGateType(Type) != nullptr;
}
