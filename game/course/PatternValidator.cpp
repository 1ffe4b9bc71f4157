#include "game/course/PatternValidator.h"

#include "game/base/PayloadJson.h"
#include "game/course/CourseKinds.h"

#include <fmt/format.h>

#include <cmath>

namespace
{
bool Within(const Snow::Vector3& v, float limit)
{
    for (const float c : {v.x, v.y, v.z})
        if (!std::isfinite(c) || std::fabs(c) > limit)
            return false;
    return true;
}

std::string Shown(const Snow::Vector3& v)
{
    return fmt::format("({0:g}, {1:g}, {2:g})", v.x, v.y, v.z);
}
}  // namespace

std::vector<std::string> PatternValidator::Problems(const std::vector<PatternEditorData>& datas)
{
    std::vector<std::string> problems;
    if (datas.size() > kMaxObjects)
    {
        problems.push_back(fmt::format("it holds {0} objects, more than {1}", datas.size(), kMaxObjects));
        return problems;
    }
    for (std::size_t i = 0; i < datas.size(); ++i)
    {
        const PatternEditorData& d = datas[i];
        if (!OverlongName(d, i).empty())
            continue;
        if (d.PackData.size() > kMaxPayloadLength)
            problems.push_back(fmt::format("element {0} (\"{1}\"): its \"PackData\" is {2} bytes long, more "
                                           "than {3}",
                                           i, d.UnitName, d.PackData.size(), kMaxPayloadLength));
        if (!Within(d.Pos, kMaxCoordinate))
            problems.push_back(fmt::format("element {0} (\"{1}\"): \"Pos\" {2} is not within {3:g} of the "
                                           "pattern's root",
                                           i, d.UnitName, Shown(d.Pos), kMaxCoordinate));
        if (!Within(d.Rotation, kMaxAngle))
            problems.push_back(fmt::format("element {0} (\"{1}\"): \"Rotation\" {2} is not within {3:g} "
                                           "degrees",
                                           i, d.UnitName, Shown(d.Rotation), kMaxAngle));
        const CourseKindInfo* kind = FindCourseKind(d.UnitName);
        if (kind && kind->kind == CourseKind::End && std::isfinite(d.Pos.z) && (d.Pos.z <= 0.0f || d.Pos.z > kMaxLength))
            problems.push_back(fmt::format("element {0}: \"EndPos\" at z {1:g} is not ahead of the "
                                           "pattern's start and within {2:g}",
                                           i, d.Pos.z, kMaxLength));
        const bool scaled = kind && kind->payload == PayloadForm::Scale;
        if (scaled && !d.PackData.empty() && d.PackData.size() <= kMaxPayloadLength)
        {
            try
            {
                const Snow::Vector3 scale = PayloadJson::ReadVector3(d.PackData);
                if (!Within(scale, kMaxScale))
                    problems.push_back(fmt::format("element {0} (\"{1}\"): scale {2} is not within {3:g}", i,
                                                   d.UnitName, Shown(scale), kMaxScale));
            }
            catch (const PatternFormatError&)
            {
                // Malformed payloads are the payload readers' to report.
            }
        }
    }
    return problems;
}

std::string PatternValidator::OverlongName(const PatternEditorData& d, std::size_t index)
{
    if (d.UnitName.size() <= kMaxNameLength)
        return {};
    return fmt::format("element {0}: its \"UnitName\" is {1} bytes long, more than {2}, so it is skipped",
                       index, d.UnitName.size(), kMaxNameLength);
}

std::string PatternValidator::TextProblem(std::size_t bytes)
{
    if (bytes <= kMaxTextBytes)
        return {};
    return fmt::format("the text is {0} bytes long, more than {1}", bytes, kMaxTextBytes);
}
