#include "game/course/AvatarData.h"

#include "game/base/PayloadJson.h"

std::string AvatarData::ToJson() const
{
    PayloadJsonValue j = PayloadJsonValue::object();
    j["ShowHelp"] = ShowHelp;
    return j.dump();
}

AvatarData AvatarData::FromJson(std::string_view text)
{
    const PayloadJsonValue j = PayloadJson::Parse(text);
    AvatarData data;
    if (j.is_null())
        return data;
    if (!j.is_object())
        throw PatternFormatError("avatar settings are not a JSON object");
    auto it = j.find("ShowHelp");
    if (it != j.end() && !it->is_null())
    {
        if (!it->is_boolean())
            throw PatternFormatError("\"ShowHelp\" is not a boolean");
        data.ShowHelp = it->get<bool>();
    }
    return data;
}
