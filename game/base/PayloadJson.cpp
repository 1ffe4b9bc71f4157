#include "game/base/PayloadJson.h"

#include <fmt/format.h>

namespace PayloadJson
{

PayloadJsonValue Parse(std::string_view text)
{
    try
    {
        return PayloadJsonValue::parse(text);
    }
    catch (const PayloadJsonValue::exception& e)
    {
        throw PatternFormatError(fmt::format("not valid JSON ({0})", e.what()));
    }
}

PayloadJsonValue FromVector3(const Snow::Vector3& v)
{
    PayloadJsonValue j = PayloadJsonValue::object();
    j["x"] = v.x;
    j["y"] = v.y;
    j["z"] = v.z;
    return j;
}

namespace
{
float Member(const PayloadJsonValue& value, const char* name)
{
    auto it = value.find(name);
    if (it == value.end() || it->is_null())
        return 0.0f;
    if (!it->is_number())
        throw PatternFormatError(fmt::format("vector member \"{0}\" is not a number", name));
    return it->get<float>();
}
}  // namespace

Snow::Vector3 ToVector3(const PayloadJsonValue& value)
{
    if (value.is_null())
        return Snow::Vector3(0.0f);
    if (!value.is_object())
        throw PatternFormatError("a vector is not a JSON object");
    return Snow::Vector3(Member(value, "x"), Member(value, "y"), Member(value, "z"));
}

std::string WriteVector3(const Snow::Vector3& v)
{
    return FromVector3(v).dump();
}

Snow::Vector3 ReadVector3(std::string_view text)
{
    return ToVector3(Parse(text));
}

}  // namespace PayloadJson
