#include "tools/patterneditor/PatternCheck.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/base/Consts.h"
#include "game/content/GameContent.h"
#include "game/course/CourseKinds.h"
#include "game/course/GrowthPlatformData.h"
#include "game/course/MapPattern.h"
#include "game/course/MapPatternMgr.h"
#include "game/course/PatternEditorData.h"
#include "game/course/PatternValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

namespace
{
constexpr std::string_view kEndPos = CourseKindOf(CourseKind::End).unitName;

// The kind a built child stands for, as pattern files name it.
std::string KindOf(const Snow::SceneObject& obj)
{
    if (obj.GetName() == kEndPos)
        return std::string(kEndPos);
    const CourseKindInfo* kind = FindCourseKindByTemplate(obj.TemplatePath());
    return kind ? std::string(kind->unitName) : obj.TemplatePath();
}

// "0, 1 or 2": the stored numbers of the gate types.
std::string GateNumbers()
{
    std::string text;
    for (size_t i = 0; i < kGateTypes.size(); ++i)
        text += fmt::format("{0}{1}", i == 0 ? "" : i + 1 == kGateTypes.size() ? " or " : ", ",
                            static_cast<int>(kGateTypes[i].type));
    return text;
}
}  // namespace

std::string PatternSummary::Line() const
{
    std::string line = fmt::format("Pattern {0}: length {1:.1f} to \"EndPos\"", index, length);
    std::string parts;
    // Kinds in a fixed order, so the lines of all patterns read as one table.
    for (const CourseKindInfo& kind : kCourseKinds)
    {
        if (kind.kind == CourseKind::End)
            continue;
        const auto it = counts.find(std::string(kind.unitName));
        parts += fmt::format("{0}{1} {2}", parts.empty() ? "" : ", ", kind.unitName,
                             it == counts.end() ? 0 : it->second);
    }
    line += " | " + parts + " | ";
    if (problems.empty())
        return line + "ok";
    line += "PROBLEM: ";
    for (size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
    return line;
}

PatternSummary CheckPattern(int patternIdx)
{
    PatternSummary s;
    s.index = patternIdx;
    const std::string path = fmt::format(fmt::runtime(Consts::Resource::MapPattern), patternIdx);
    const std::optional<std::string> text = Snow::Resources::LoadText(path);
    if (!text)
    {
        s.problems.push_back(fmt::format("there is no \"{0}\"", path));
        return s;
    }
    if (std::string tooLarge = PatternValidator::TextProblem(text->size()); !tooLarge.empty())
    {
        s.problems.push_back(std::move(tooLarge));
        return s;
    }
    std::vector<PatternEditorData> datas;
    try
    {
        datas = PatternEditorData::ParseList(*text);
    }
    catch (const PatternFormatError& e)
    {
        s.problems.push_back(fmt::format("it is not a valid pattern: {0}", e.what()));
        return s;
    }
    // The builder refuses the same patterns; saying why here is what the author needs.
    for (std::string& problem : PatternValidator::Problems(datas)) s.problems.push_back(std::move(problem));
    for (size_t i = 0; i < datas.size(); ++i)
    {
        const CourseKindInfo* kind = FindCourseKind(datas[i].UnitName);
        if (!kind || kind->payload != PayloadForm::Gate || datas[i].PackData.empty())
            continue;
        try
        {
            const GrowthPlatformData gate = GrowthPlatformData::FromJson(datas[i].PackData);
            if (!gate.KnownType())
                s.problems.push_back(fmt::format("element {0}: gate type {1} is not {2}, so the gate does "
                                                 "nothing",
                                                 i, static_cast<int>(gate.Type), GateNumbers()));
        }
        catch (const PatternFormatError&)
        {
            // Building it reports this one.
        }
    }

    std::map<std::string, int> stored;
    for (size_t i = 0; i < datas.size(); ++i)
    {
        if (std::string overlong = PatternValidator::OverlongName(datas[i], i); !overlong.empty())
            s.problems.push_back(std::move(overlong));
        else if (FindCourseKind(datas[i].UnitName))
            ++stored[datas[i].UnitName];
        else
            s.problems.push_back(
                fmt::format("element {0} has the unknown kind \"{1}\"", i, datas[i].UnitName));
    }
    if (stored[std::string(kEndPos)] != 1)
        s.problems.push_back(
            fmt::format("it has {0} \"EndPos\" (needs exactly one)", stored[std::string(kEndPos)]));

    Snow::Scene& scene = Snow::Scene::Current();
    Snow::SceneObject* host = scene.CreateObject("PatternCheck");
    MapPatternMgr* mgr = host->AddComponent<MapPatternMgr>();
    mgr->SetPlaying(false);
    const int errorsBefore = Snow::Log::ErrorCount();
    MapPattern* pattern = mgr->CreatePatten(patternIdx);
    const int errors = Snow::Log::ErrorCount() - errorsBefore;
    if (!pattern)
        s.problems.push_back("it could not be built (see the log)");
    else
    {
        if (errors > 0)
            s.problems.push_back(fmt::format("building it logged {0} error(s)", errors));
        for (Snow::Transform* child : pattern->GetTransform().Children())
            ++s.counts[KindOf(child->GetSceneObject())];
        for (const auto& [kind, n] : stored)
            if (s.counts[kind] != n)
                s.problems.push_back(
                    fmt::format("{0} of its {1} \"{2}\" were built", s.counts[kind], n, kind));
        if (Snow::SceneObject* end = pattern->EndPos())
        {
            s.length = end->GetTransform().LocalPosition().z;
            if (!(s.length > 0.0f))
                s.problems.push_back("its \"EndPos\" is not ahead of its start");
        }
        scene.DestroyImmediate(&pattern->GetSceneObject());
    }
    s.counts.erase(std::string(kEndPos));
    scene.DestroyImmediate(host);
    return s;
}

int RunPatternCheck(std::ostream& out)
{
    RegisterGameContent();
    Snow::Engine engine(std::make_unique<Snow::HeadlessPlatform>());
    int bad = 0;
    for (int i = 1; i <= kStoredPatternCount; ++i)
    {
        const PatternSummary s = CheckPattern(i);
        out << s.Line() << '\n';
        if (!s.Ok())
            ++bad;
    }
    out << fmt::format("{0} patterns checked, {1} with problems\n", kStoredPatternCount, bad);
    return bad == 0 ? 0 : 1;
}

int RunPatternCheck()
{
    return RunPatternCheck(std::cout);
}
