#include "game/course/MapPatternMgr.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/course/AvatarData.h"
#include "game/course/GrowthPlatformData.h"
#include "game/course/MapPattern.h"
#include "game/course/PatternEditorData.h"
#include "game/course/PatternPayload.h"
#include "game/course/PatternValidator.h"

#include <fmt/format.h>

#include <vector>

namespace
{
constexpr std::string_view kEndPos = "EndPos";
constexpr std::string_view kSlopeUnit = "Slope";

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
        try
        {
            if (d.PackData.empty())
                continue;
            if (d.UnitName == Consts::Resource::Human)
                AvatarData::FromJson(d.PackData);
            else if (d.UnitName == Consts::Resource::TreeRoot || d.UnitName == kSlopeUnit)
                PayloadJson::ReadVector3(d.PackData);
            else if (d.UnitName == Consts::Resource::GrowthPlatform)
            {
                // A gate of a kind this game does not know stands on the course and does nothing; the rest
                // of the pattern is still worth playing.
                const GrowthPlatformData gate = GrowthPlatformData::FromJson(d.PackData);
                if (!gate.KnownType())
                    Snow::Log::Warning(
                        "[MapPatternMgr] - Pattern {0}: the gate of element {1} has the unknown type {2} and "
                        "does nothing.",
                        patternIdx, i, static_cast<int>(gate.Type));
            }
        }
        catch (const PatternFormatError& e)
        {
            throw PatternFormatError(fmt::format("element {0} (\"{1}\"): {2}", i, d.UnitName, e.what()));
        }
    }
}

// The payloads were validated above; a reader that still refuses one leaves its object with the
// template's settings rather than taking the course down.
void InitPayload(Snow::SceneObject* obj, const PatternEditorData& d, int patternIdx)
{
    PatternPayload* c = obj->GetComponent<PatternPayload>();
    if (!c)
        return;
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
        Snow::SceneObject* obj = nullptr;
        if (d.UnitName == Consts::Resource::Human)
        {
            if ((obj = take(Consts::Resource::Human)))
                InitPayload(obj, d, patternIdx);
        }
        else if (d.UnitName == Consts::Resource::TreeRoot)
        {
            if ((obj = take(Consts::Resource::TreeRoot)))
                InitPayload(obj, d, patternIdx);
        }
        else if (d.UnitName == kSlopeUnit)
        {
            if ((obj = take(Consts::Resource::SlopePlatform)))
                InitPayload(obj, d, patternIdx);
        }
        else if (d.UnitName == Consts::Resource::Animal)
        {
            if ((obj = take(Consts::Resource::Animal)))
                InitPayload(obj, d, patternIdx);
        }
        else if (d.UnitName == Consts::Resource::GrowthPlatform)
        {
            if ((obj = take(Consts::Resource::GrowthPlatform)))
                InitPayload(obj, d, patternIdx);
        }
        else if (d.UnitName == kEndPos)
        {
            obj = scene.CreateObject(std::string(kEndPos));
            pattern->SetEndPos(obj);
        }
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
    if (!pattern)
        return;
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
