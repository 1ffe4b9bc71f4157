#include "tools/patterneditor/PatternEditor.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/base/PayloadJson.h"
#include "game/course/AvatarData.h"
#include "game/course/CourseKinds.h"
#include "game/course/GateTypes.h"
#include "game/course/GrowthPlatformData.h"
#include "game/course/MapPattern.h"
#include "game/course/MapPatternMgr.h"
#include "game/course/PatternPayload.h"
#include "tools/patterneditor/PatternEditorView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{
constexpr std::string_view kEndPos = CourseKindOf(CourseKind::End).unitName;
// Where stored positions lie. [Units: world units]
constexpr float kPositionGrid = 0.1f;

// The template a kind is built from; empty for "EndPos" and for kinds the game does not place.
std::string_view TemplateOf(std::string_view unitName)
{
    const CourseKindInfo* kind = FindCourseKind(unitName);
    return kind ? kind->templateName : std::string_view();
}

bool Finite(const Snow::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whatever the object's own writer says of it now, or the stored text for kinds without a writer.
std::string PayloadOf(const PatternEditor::Entry& e)
{
    const CourseKindInfo* kind = FindCourseKind(e.data.UnitName);
    if (!e.object || !e.writesPayload || !kind || kind->payload == PayloadForm::None)
        return e.data.PackData;
    const PatternPayload* payload = e.object->GetComponent<PatternPayload>();
    return payload ? payload->PackData() : e.data.PackData;
}

// The payload reader and writer of the element's object, when its kind's payload has `form`.
PatternPayload* Part(const PatternEditor::Entry& e, PayloadForm form)
{
    const CourseKindInfo* kind = FindCourseKind(e.data.UnitName);
    if (!e.object || !kind || kind->payload != form)
        return nullptr;
    return e.object->GetComponent<PatternPayload>();
}
}  // namespace

MapPatternMgr& PatternEditor::Manager()
{
    if (!m_mgr)
    {
        m_mgr = GetSceneObject().AddComponent<MapPatternMgr>();
        // The tool builds outside play: every object is a fresh instance of its template, never a pooled one.
        m_mgr->SetPlaying(false);
    }
    return *m_mgr;
}

void PatternEditor::OnDestroy()
{
    m_entries.clear();
}

bool PatternEditor::Load(int patternIdx)
{
    MapPatternMgr& mgr = Manager();
    Snow::Scene& scene = GetSceneObject().GetScene();
    // The builder hands back nothing, so the new pattern is the root that was not there before. Roots are
    // looked at rather than live components: inside a scene build, creation hooks have not run yet.
    std::vector<Snow::SceneObject*> before;
    scene.GetRootObjects(before);

    mgr.DebugPatternIdx = patternIdx;
    mgr.EditorLoadPattern();

    std::vector<Snow::SceneObject*> after;
    scene.GetRootObjects(after);
    MapPattern* built = nullptr;
    for (Snow::SceneObject* root : after)
        if (MapPattern* p = root->GetComponent<MapPattern>())
            if (!root->IsDestroyRequested() && std::find(before.begin(), before.end(), root) == before.end())
                built = p;
    if (!built)
    {
        m_status = fmt::format("Pattern {0} could not be loaded: it is missing or malformed (see the log).",
                               patternIdx);
        return false;
    }

    ClearPattern();
    m_pattern = built;
    m_patternIdx = patternIdx;
    m_dirty = false;
    if (!IndexObjects(patternIdx))
        return true;
    m_status = fmt::format("Loaded pattern {0}: {1} objects.", patternIdx, m_entries.size());
    return true;
}

bool PatternEditor::IndexObjects(int patternIdx)
{
    // The builder makes one child per element it could place, in file order; the rest are kept as text.
    Snow::Transform& root = m_pattern->GetTransform();
    int child = 0;
    bool matched = true;
    for (const PatternEditorData& d : m_pattern->Datas())
    {
        Entry e;
        e.data = d;
        e.writesPayload = !d.PackData.empty();
        const std::string_view tmpl = TemplateOf(d.UnitName);
        const bool placed = d.UnitName == kEndPos || (!tmpl.empty() && Snow::Resources::HasTemplate(tmpl));
        if (placed && child < root.ChildCount())
        {
            Snow::SceneObject& obj = root.GetChild(child++)->GetSceneObject();
            const bool same = d.UnitName == kEndPos ? obj.GetName() == kEndPos : obj.TemplatePath() == tmpl;
            if (same)
                e.object = &obj;
            else
                matched = false;
        }
        m_entries.push_back(std::move(e));
    }
    if (!matched)
    {
        // Should the builder ever skip an object, editing would move the wrong ones; keep the text instead.
        for (Entry& e : m_entries) e.object = nullptr;
        m_status = fmt::format(
            "Pattern {0} was built, but its objects do not match its elements; it is shown "
            "read-only.",
            patternIdx);
        Snow::Log::Error("[PatternEditor] - {0}", m_status);
        return false;
    }
    return true;
}

void PatternEditor::ClearPattern()
{
    if (m_pattern)
        GetSceneObject().GetScene().Destroy(&m_pattern->GetSceneObject());
    m_pattern = nullptr;
    m_entries.clear();
    m_selected = -1;
}

void PatternEditor::Refresh(Entry& e)
{
    if (!e.object)
        return;
    Snow::Transform& t = e.object->GetTransform();
    t.SetLocalPosition(e.data.Pos);
    t.SetLocalEulerAngles(e.data.Rotation);
}

int PatternEditor::Add(std::string_view unitName, const Snow::Vector3& pos)
{
    if (!m_pattern)
    {
        m_status = "Load a pattern first.";
        return -1;
    }
    const CourseKindInfo* kind = FindCourseKind(unitName);
    if (!kind)
    {
        m_status = fmt::format("\"{0}\" is not a kind of object a pattern can hold.", unitName);
        return -1;
    }
    if (!Finite(pos))
    {
        m_status = "The position is not a number.";
        return -1;
    }
    Snow::Scene& scene = GetSceneObject().GetScene();
    Entry e;
    e.data.UnitName = std::string(unitName);
    e.data.Pos = pos;
    if (kind->kind == CourseKind::End)
    {
        for (const Entry& other : m_entries)
            if (other.data.UnitName == kEndPos)
            {
                m_status = "The pattern already has its \"EndPos\"; move that one instead.";
                return -1;
            }
        e.object = scene.CreateObject(std::string(kEndPos));
        m_pattern->SetEndPos(e.object);
    }
    else
    {
        e.object = scene.Instantiate(kind->templateName);
        if (!e.object)
        {
            m_status = fmt::format("There is no template for \"{0}\".", unitName);
            return -1;
        }
        // The same set-up as the builder gives a placed object: its reader with no payload.
        if (PatternPayload* payload = e.object->GetComponent<PatternPayload>())
            payload->Init(std::string());
        e.writesPayload = kind->payload != PayloadForm::None;
    }
    e.object->GetTransform().SetParent(&m_pattern->GetTransform(), false);
    Refresh(e);
    m_entries.push_back(std::move(e));
    m_dirty = true;
    m_selected = static_cast<int>(m_entries.size()) - 1;
    m_status = fmt::format("Added {0}.", unitName);
    return m_selected;
}

bool PatternEditor::Remove(int index)
{
    if (!Valid(index))
        return false;
    Entry& e = m_entries[static_cast<size_t>(index)];
    if (e.object)
    {
        if (m_pattern && m_pattern->EndPos() == e.object)
            m_pattern->SetEndPos(nullptr);
        GetSceneObject().GetScene().Destroy(e.object);
    }
    m_status = fmt::format("Removed {0}.", e.data.UnitName);
    m_entries.erase(m_entries.begin() + index);
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    m_dirty = true;
    return true;
}

bool PatternEditor::SetPosition(int index, const Snow::Vector3& pos)
{
    if (!Valid(index) || !Finite(pos))
        return false;
    Entry& e = m_entries[static_cast<size_t>(index)];
    e.data.Pos = pos;
    Refresh(e);
    m_dirty = true;
    return true;
}

bool PatternEditor::SetRotation(int index, const Snow::Vector3& euler)
{
    if (!Valid(index) || !Finite(euler))
        return false;
    Entry& e = m_entries[static_cast<size_t>(index)];
    e.data.Rotation = euler;
    Refresh(e);
    m_dirty = true;
    return true;
}

bool PatternEditor::SetScale(int index, const Snow::Vector3& scale)
{
    if (!Valid(index) || !Finite(scale) || scale.x <= 0.0f || scale.y <= 0.0f || scale.z <= 0.0f)
        return false;
    Entry& e = m_entries[static_cast<size_t>(index)];
    PatternPayload* payload = Part(e, PayloadForm::Scale);
    if (!payload)
        return false;
    payload->Init(PayloadJson::WriteVector3(scale));
    e.writesPayload = true;
    m_dirty = true;
    return true;
}

bool PatternEditor::SetShowHelp(int index, bool showHelp)
{
    if (!Valid(index))
        return false;
    Entry& e = m_entries[static_cast<size_t>(index)];
    PatternPayload* skier = Part(e, PayloadForm::Skier);
    if (!skier)
        return false;
    skier->Init(AvatarData{showHelp}.ToJson());
    e.writesPayload = true;
    m_dirty = true;
    return true;
}

bool PatternEditor::SetGate(int index, GrowthPlatformType type, int num)
{
    if (!Valid(index) || !FindGateType(type) || num < 0)
        return false;
    Entry& e = m_entries[static_cast<size_t>(index)];
    PatternPayload* gate = Part(e, PayloadForm::Gate);
    if (!gate)
        return false;
    gate->Init(GrowthPlatformData{type, num}.ToJson());
    e.writesPayload = true;
    m_dirty = true;
    return true;
}

// The getters read back what the object would save, so they show exactly what a save writes.
bool PatternEditor::GetScale(int index, Snow::Vector3& scale) const
{
    const PatternPayload* payload = Valid(index) ? Part(m_entries[static_cast<size_t>(index)], PayloadForm::Scale)
                                                 : nullptr;
    if (!payload)
        return false;
    scale = PayloadJson::ReadVector3(payload->PackData());
    return true;
}

bool PatternEditor::GetShowHelp(int index, bool& showHelp) const
{
    const PatternPayload* skier = Valid(index) ? Part(m_entries[static_cast<size_t>(index)], PayloadForm::Skier)
                                               : nullptr;
    if (!skier)
        return false;
    showHelp = AvatarData::FromJson(skier->PackData()).ShowHelp;
    return true;
}

bool PatternEditor::GetGate(int index, GrowthPlatformType& type, int& num) const
{
    const PatternPayload* gate = Valid(index) ? Part(m_entries[static_cast<size_t>(index)], PayloadForm::Gate)
                                              : nullptr;
    if (!gate)
        return false;
    const GrowthPlatformData data = GrowthPlatformData::FromJson(gate->PackData());
    type = data.Type;
    num = data.Num;
    return true;
}

std::vector<PatternEditorData> PatternEditor::Collect() const
{
    std::vector<PatternEditorData> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries)
    {
        PatternEditorData d = e.data;
        d.PackData = PayloadOf(e);
        // Positions live on the tenth grid; a drag or a typed value must not write float noise.
        d.Pos = {SnapToGrid(d.Pos.x, kPositionGrid), SnapToGrid(d.Pos.y, kPositionGrid),
                 SnapToGrid(d.Pos.z, kPositionGrid)};
        out.push_back(std::move(d));
    }
    return out;
}

std::string PatternEditor::WriteText(const std::vector<PatternEditorData>& datas)
{
    std::string text = "[\n";
    for (size_t i = 0; i < datas.size(); ++i)
    {
        text += datas[i].ToJson().dump();
        text += i + 1 < datas.size() ? ",\n" : "\n";
    }
    text += "]\n";
    return text;
}

std::string PatternEditor::SavePath() const
{
    const std::filesystem::path dir = outputDir.empty() ? Snow::Resources::AssetsDir() : outputDir;
    return (dir / "MapPattern" / fmt::format("Pattern{0}.json", m_patternIdx)).string();
}

bool PatternEditor::Save()
{
    if (!m_pattern)
    {
        m_status = "Nothing to save: no pattern is loaded.";
        return false;
    }
    const auto ends = std::count_if(m_entries.begin(), m_entries.end(),
                                    [](const Entry& e) { return e.data.UnitName == kEndPos; });
    if (ends != 1)
    {
        m_status = ends == 0 ? "Not saved: the pattern needs an \"EndPos\", where the next pattern begins."
                             : "Not saved: the pattern has more than one \"EndPos\".";
        return false;
    }

    const std::vector<PatternEditorData> datas = Collect();
    const std::filesystem::path path = SavePath();
    const std::filesystem::path temp = path.string() + ".saving";
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << WriteText(datas);
        out.close();
        if (!out)
        {
            std::filesystem::remove(temp, ec);
            m_status = fmt::format("Not saved: {0} could not be written.", path.string());
            Snow::Log::Error("[PatternEditor] - {0}", m_status);
            return false;
        }
    }
    // The old file is replaced only by a complete new one.
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        m_status = fmt::format("Not saved: {0} could not be replaced ({1}).", path.string(), ec.message());
        std::filesystem::remove(temp, ec);
        Snow::Log::Error("[PatternEditor] - {0}", m_status);
        return false;
    }
    m_pattern->SetDatas(datas);
    m_dirty = false;
    m_status = fmt::format("Saved {0}.", path.string());
    Snow::Log::Info("[PatternEditor] - {0}", m_status);
    return true;
}

void PatternEditor::Select(int index)
{
    m_selected = Valid(index) ? index : -1;
}
