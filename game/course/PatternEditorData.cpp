#include "game/course/PatternEditorData.h"

#include <fmt/format.h>

namespace
{
std::string StringMember(const PayloadJsonValue& j, const char* name)
{
    auto it = j.find(name);
    if (it == j.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw PatternFormatError(fmt::format("\"{0}\" is not a string", name));
    return it->get<std::string>();
}

Snow::Vector3 VectorMember(const PayloadJsonValue& j, const char* name)
{
    auto it = j.find(name);
    if (it == j.end())
        return Snow::Vector3(0.0f);
    return PayloadJson::ToVector3(*it);
}
}  // namespace

PayloadJsonValue PatternEditorData::ToJson() const
{
    PayloadJsonValue j = PayloadJsonValue::object();
    j["UnitName"] = UnitName;
    j["Pos"] = PayloadJson::FromVector3(Pos);
    j["Rotation"] = PayloadJson::FromVector3(Rotation);
    j["PackData"] = PackData;
    return j;
}

PatternEditorData PatternEditorData::FromJson(const PayloadJsonValue& value)
{
    if (!value.is_object())
        throw PatternFormatError("an element is not a JSON object");
    PatternEditorData data;
    data.UnitName = StringMember(value, "UnitName");
    data.Pos = VectorMember(value, "Pos");
    data.Rotation = VectorMember(value, "Rotation");
    data.PackData = StringMember(value, "PackData");
    return data;
}

std::vector<PatternEditorData> PatternEditorData::ParseList(std::string_view text)
{
    const PayloadJsonValue j = PayloadJson::Parse(text);
    if (!j.is_array())
        throw PatternFormatError("the pattern is not a JSON array");
    std::vector<PatternEditorData> datas;
    datas.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i)
    {
        try
        {
            datas.push_back(FromJson(j[i]));
        }
        catch (const PatternFormatError& e)
        {
            throw PatternFormatError(fmt::format("element {0}: {1}", i, e.what()));
        }
    }
    return datas;
}

std::string PatternEditorData::WriteList(const std::vector<PatternEditorData>& datas)
{
    PayloadJsonValue j = PayloadJsonValue::array();
    for (const PatternEditorData& d : datas) j.push_back(d.ToJson());
    return j.dump();
}
