#include "game/course/MapPatternMgr.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/base/FailIf.h"
#include "game/course/AvatarData.h"
#include "game/course/CourseKinds.h"
#include "game/course/GrowthPlatformData.h"
#include "game/course/MapPattern.h"
#include "game/course/PatternEditorData.h"
#include "game/course/PatternPayload.h"
#include "game/course/PatternValidator.h"

#include <fmt/format.h>

#include <vector>

namespace
{
// Every payload is read once before anything is taken from a pool, so a malformed pattern leaves no
// half-built course behind.
void ValidatePayloads(const std::vector<PatternEditorData>& datas, int patternIdx)
{
    const std::vector<std::string> problems = PatternValidator::Problems(datas);
    if (!problems.empty())
    {
        std::string all;
        for (const std::string& p : problems) all += (all.empty() ? "" : "; ") + p;
        throw PatternFormatError(all);
    }
    for (size_t i = 0; i < datas.size(); ++i)
    {
        const PatternEditorData& d = datas[i];
        // An over-long name is no kind's either; SkipOverlongNames says so without writing it out.
        if (!PatternValidator::OverlongName(d, i).empty())
            continue;
        const CourseKindInfo* kind = FindCourseKind(d.UnitName);
        if (!kind)
        {
            // Likely a pattern written for a newer game; what this game knows of it is still worth playing.
            Snow::Log::Warning("[MapPatternMgr] - Pattern {0}: element {1} is of the unknown kind \"{2}\" and "
                               "was left out.",
                               patternIdx, i, d.UnitName);
            continue;
        }
        if (d.PackData.empty())
            continue;
        try
        {
            switch (kind->payload)
            {
                case PayloadForm::None:
                    break;
                case PayloadForm::Scale:
                    PayloadJson::ReadVector3(d.PackData);
                    break;
                case PayloadForm::Skier:
                    AvatarData::FromJson(d.PackData);
                    break;
                case PayloadForm::Gate:
                {
                    // A gate of a type this game does not know stands on the course and does nothing; the
                    // rest of the pattern is still worth playing.
                    const GrowthPlatformData gate = GrowthPlatformData::FromJson(d.PackData);
                    if (!gate.KnownType())
                        Snow::Log::Warning(
                            "[MapPatternMgr] - Pattern {0}: the gate of element {1} has the unknown type {2} "
                            "and does nothing.",
                            patternIdx, i, static_cast<int>(gate.Type));
                    break;
                }
            }
        }
        catch (const PatternFormatError& e)
        {
            throw PatternFormatError(fmt::format("element {0} (\"{1}\"): {2}", i, d.UnitName, e.what()));
        }
    }
}

// Dropped rather than kept as text for the authoring tool, which would have to lay the name out.
void SkipOverlongNames(std::vector<PatternEditorData>& datas, int patternIdx)
{
    std::vector<PatternEditorData> kept;
    kept.reserve(datas.size());
    for (size_t i = 0; i < datas.size(); ++i)
    {
        if (const std::string problem = PatternValidator::OverlongName(datas[i], i); !problem.empty())
            Snow::Log::Warning("[MapPatternMgr] - Pattern {0}: {1}.", patternIdx, problem);
        else
            kept.push_back(std::move(datas[i]));
    }
    datas = std::move(kept);
}

// The payloads were validated above; a reader that still refuses one leaves its object with the
// template's settings rather than taking the course down.
void InitPayload(Snow::SceneObject* obj, const PatternEditorData& d, int patternIdx)
{
    PatternPayload* c = obj->GetComponent<PatternPayload>();
    SNOW_FAIL_IF(!c, fmt::format("Pattern {0}: the template of \"{1}\" has no component that reads a payload "
                                 "(derive it from PatternPayload)",
                                 patternIdx, d.UnitName));
    try
    {
        c->Init(d.PackData);
    }
    catch (const std::exception& e)
    {
        Snow::Log::Error("[MapPatternMgr] - Pattern {0}: the payload of \"{1}\" was not applied: {2}",
                         patternIdx, d.UnitName, e.what());
    }
}
}  // namespace

MapPattern* MapPatternMgr::CreatePatten(int patternIdx)
{
    const std::string path = fmt::format(fmt::runtime(Consts::Resource::MapPattern), patternIdx);
    const std::optional<std::string> text = Snow::Resources::LoadText(path);
    if (!text)
    {
        Snow::Log::Error("no this pattern idx = {0} can load", patternIdx);
        return nullptr;
    }

    std::vector<PatternEditorData> datas;
    try
    {
        if (const std::string tooLarge = PatternValidator::TextProblem(text->size()); !tooLarge.empty())
            throw PatternFormatError(tooLarge);
        datas = PatternEditorData::ParseList(*text);
        ValidatePayloads(datas, patternIdx);
        SkipOverlongNames(datas, patternIdx);
    }
    catch (const PatternFormatError& e)
    {
        Snow::Log::Error("[MapPatternMgr] - Pattern {0} is malformed and was skipped: {1}", patternIdx,
                         e.what());
        return nullptr;
    }

    Snow::Scene& scene = Snow::Scene::Current();
    Snow::SceneObject* root = scene.CreateObject(fmt::format("Pattern{0}", patternIdx));
    MapPattern* pattern = root->AddComponent<MapPattern>();
    pattern->SetDatas(std::move(datas));
    Quarn::Pool::PoolManager* pools =
        m_isPlaying ? Quarn::Singleton<Quarn::Pool::PoolManager>::Instance() : nullptr;

    auto take = [&](std::string_view name) -> Snow::SceneObject*
    {
        if (pools)
            return pools->GetObject(std::string(name));
        return scene.Instantiate(name);
    };

    for (const PatternEditorData& d : pattern->Datas())
    {
        const CourseKindInfo* kind = FindCourseKind(d.UnitName);
        if (!kind)
            continue;
        Snow::SceneObject* obj = nullptr;
        if (kind->kind == CourseKind::End)
        {
            obj = scene.CreateObject(std::string(kind->unitName));
            pattern->SetEndPos(obj);
        }
        else if ((obj = take(kind->templateName)))
            InitPayload(obj, d, patternIdx);
        if (!obj)
            continue;
        Snow::Transform& t = obj->GetTransform();
        t.SetParent(&root->GetTransform(), false);
        t.SetLocalPosition(d.Pos);
        t.SetLocalEulerAngles(d.Rotation);
    }
    return pattern;
}

void MapPatternMgr::Discard(MapPattern* pattern)
{
    SNOW_FAIL_IF(!pattern, "Discard takes a pattern that CreatePatten built");
    Snow::SceneObject& root = pattern->GetSceneObject();
    if (m_isPlaying)
    {
        Quarn::Pool::PoolManager* pools = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
        // A copy: recovering moves the objects out of the root.
        const std::vector<Snow::Transform*> children = root.GetTransform().Children();
        for (Snow::Transform* child : children)
        {
            Snow::SceneObject& obj = child->GetSceneObject();
            if (!obj.TemplatePath().empty() && pools->HasPool(obj.TemplatePath()))
                pools->RecoverObject(&obj);
        }
    }
    root.GetScene().Destroy(&root);
}

void MapPatternMgr::EditorLoadPattern()
{
    if (CreatePatten(DebugPatternIdx))
        Snow::Log::Info("Load pattern {0} finish", DebugPatternIdx);
}
