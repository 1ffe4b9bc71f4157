// Stored course patterns are the one outside text the course builder reads: any text either yields
// objects whose payloads all read, or a PatternFormatError; nothing else may escape, and what was read
// writes back to a text that reads to the same objects.
#include "game/base/Consts.h"
#include "game/base/PayloadJson.h"
#include "game/course/AvatarData.h"
#include "game/course/GrowthPlatformData.h"
#include "game/course/PatternEditorData.h"
#include "game/course/PatternValidator.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace
{

void Require(bool ok, const char* what)
{
    if (!ok)
    {
        std::fprintf(stderr, "fuzz_pattern: %s\n", what);
        std::abort();
    }
}

bool Finite(const Snow::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Same(const Snow::Vector3& a, const Snow::Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The payload readers the builder applies to each kind before anything is placed.
void ReadPayload(const PatternEditorData& d)
{
    if (d.PackData.empty())
        return;
    if (d.UnitName == Consts::Resource::Human)
        AvatarData::FromJson(d.PackData);
    else if (d.UnitName == Consts::Resource::TreeRoot || d.UnitName == "Slope")
        Require(Finite(PayloadJson::ReadVector3(d.PackData)), "a scale payload read as a non-finite vector");
    else if (d.UnitName == Consts::Resource::GrowthPlatform)
        GrowthPlatformData::FromJson(d.PackData);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The builder refuses what is too large to read before reading it.
    if (!PatternValidator::TextProblem(size).empty())
        return 0;
    std::vector<PatternEditorData> datas;
    try
    {
        datas = PatternEditorData::ParseList(text);
    }
    catch (const PatternFormatError&)
    {
        return 0;
    }

    // What the builder holds every pattern to before it places a thing: it must answer for any list read,
    // and what it lets through lies within its own bounds.
    const bool buildable = PatternValidator::Problems(datas).empty();
    for (const PatternEditorData& d : datas)
    {
        Require(Finite(d.Pos) && Finite(d.Rotation), "a placement read as a non-finite vector");
        if (buildable)
            Require(std::fabs(d.Pos.x) <= PatternValidator::kMaxCoordinate &&
                        std::fabs(d.Pos.y) <= PatternValidator::kMaxCoordinate &&
                        std::fabs(d.Pos.z) <= PatternValidator::kMaxCoordinate,
                    "the validator let an object through beyond its bounds");
        try
        {
            ReadPayload(d);
        }
        catch (const PatternFormatError&)
        {
        }
    }

    std::vector<PatternEditorData> again;
    try
    {
        again = PatternEditorData::ParseList(PatternEditorData::WriteList(datas));
    }
    catch (const PatternFormatError&)
    {
        Require(false, "a pattern that was read did not read back once written");
    }
    Require(again.size() == datas.size(), "the written pattern has another number of objects");
    for (std::size_t i = 0; i < datas.size(); ++i)
    {
        Require(again[i].UnitName == datas[i].UnitName && again[i].PackData == datas[i].PackData,
                "a written object reads back with other texts");
        Require(Same(again[i].Pos, datas[i].Pos) && Same(again[i].Rotation, datas[i].Rotation),
                "a written object reads back at another placement");
    }
    return 0;
}
