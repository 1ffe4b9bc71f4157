#include "tools/patterneditor/PatternEditorPanel.h"

#include "engine/scene/SceneObject.h"
#include "engine/window/DevGui.h"
#include "game/course/CourseKinds.h"
#include "game/course/GateTypes.h"
#include "tools/patterneditor/PatternEditor.h"
#include "tools/patterneditor/PatternEditorView.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Short names keep the list to one narrow column.
std::string ShortName(const std::string& unitName)
{
    const CourseKindInfo* kind = FindCourseKind(unitName);
    return std::string(kind ? kind->shortName : unitName);
}

// "MULTIPLE (x)": the gate type's name and the sign it shows.
std::string GateLabel(const GateTypeInfo& gate)
{
    return std::string(gate.name) + " (" + gate.sign + ")";
}
}  // namespace

void PatternEditorPanel::OnEnable()
{
    if (m_drawer < 0)
        m_drawer = Snow::DevGui::AddDrawer([this] { Draw(); });
}

void PatternEditorPanel::OnDisable()
{
    if (m_drawer >= 0)
        Snow::DevGui::RemoveDrawer(m_drawer);
    m_drawer = -1;
}

void PatternEditorPanel::Draw()
{
    if (!editor)
        return;
    const ImGuiIO& io = ImGui::GetIO();
    // Narrow enough on a 540-pixel window that the width the patterns use stays left of it.
    const float width = std::min(270.0f, io.DisplaySize.x * 0.4f);
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - width - 6.0f, 6.0f), ImGuiCond_Once);
    ImGui::SetNextWindowSize(ImVec2(width, io.DisplaySize.y - 12.0f), ImGuiCond_Once);
    if (ImGui::Begin("Pattern editor"))
    {
        DrawFile();
        ImGui::Separator();
        DrawList();
        ImGui::Separator();
        DrawSelected();
    }
    ImGui::End();
}

void PatternEditorPanel::DrawFile()
{
    ImGui::Text("Pattern %d%s", editor->PatternIdx(), editor->IsDirty() ? "  (unsaved)" : "");
    if (m_loadIdx < 1)
        m_loadIdx = editor->PatternIdx() > 0 ? editor->PatternIdx() : 1;
    ImGui::SetNextItemWidth(90.0f);
    ImGui::InputInt("##pattern", &m_loadIdx);
    m_loadIdx = std::max(m_loadIdx, 1);
    ImGui::SameLine();
    if (ImGui::Button("Load"))
    {
        // Unsaved edits are dropped only on a second press.
        if (editor->IsDirty() && !m_confirmDiscard)
            m_confirmDiscard = true;
        else
        {
            m_confirmDiscard = false;
            editor->Load(m_loadIdx);
        }
    }
    ImGui::SameLine();
    if (ImGui::Button("Save"))
        editor->Save();
    if (m_confirmDiscard && editor->IsDirty())
        ImGui::TextColored(ImVec4(1.0f, 0.7f, 0.3f, 1.0f), "Unsaved edits: press Load again to drop them.");
    else
        m_confirmDiscard = false;
    ImGui::TextWrapped("%s", editor->Status().c_str());
    if (view)
    {
        float z = view->ViewZ();
        if (ImGui::DragFloat("View z", &z, 0.5f, -20.0f, 400.0f, "%.1f"))
            view->SetViewZ(z);
    }
}

void PatternEditorPanel::DrawList()
{
    const auto& kinds = kCourseKinds;
    const std::string current(kinds[static_cast<size_t>(m_addKind)].unitName);
    ImGui::SetNextItemWidth(130.0f);
    if (ImGui::BeginCombo("##kind", current.c_str()))
    {
        for (size_t i = 0; i < kinds.size(); ++i)
        {
            const std::string name(kinds[i].unitName);
            if (ImGui::Selectable(name.c_str(), static_cast<int>(i) == m_addKind))
                m_addKind = static_cast<int>(i);
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (ImGui::Button("Add"))
        editor->Add(kinds[static_cast<size_t>(m_addKind)].unitName, {0.0f, 0.0f, view ? view->ViewZ() : 0.0f});

    const auto& entries = editor->Entries();
    ImGui::Text("%d objects    (#, kind, x, z)", static_cast<int>(entries.size()));
    if (ImGui::BeginChild("objects", ImVec2(0.0f, ImGui::GetContentRegionAvail().y * 0.5f), true))
    {
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const PatternEditorData& d = entries[i].data;
            char label[96];
            std::snprintf(label, sizeof(label), "%3d %-6.6s %5.1f %6.1f%s", static_cast<int>(i),
                          ShortName(d.UnitName).c_str(), d.Pos.x, d.Pos.z, entries[i].object ? "" : " kept");
            if (ImGui::Selectable(label, editor->Selected() == static_cast<int>(i)))
            {
                editor->Select(static_cast<int>(i));
                if (view && (d.Pos.z < view->ViewTop() || d.Pos.z > view->ViewBottom()))
                    view->SetViewZ(d.Pos.z);
            }
        }
    }
    ImGui::EndChild();
}

void PatternEditorPanel::DrawSelected()
{
    const int sel = editor->Selected();
    if (sel < 0)
    {
        ImGui::TextWrapped("Click an object in the view or the list; drag it in the view to move it.");
        return;
    }
    const PatternEditor::Entry& e = editor->Entries()[static_cast<size_t>(sel)];
    ImGui::Text("#%d %s", sel, e.data.UnitName.c_str());

    float pos[3] = {e.data.Pos.x, e.data.Pos.y, e.data.Pos.z};
    // Positions are saved on the tenth grid, so the panel offers no finer steps.
    if (ImGui::DragFloat3("Pos", pos, 0.1f, 0.0f, 0.0f, "%.1f"))
        editor->SetPosition(sel, {pos[0], pos[1], pos[2]});
    float rot[3] = {e.data.Rotation.x, e.data.Rotation.y, e.data.Rotation.z};
    if (ImGui::DragFloat3("Rotation", rot, 1.0f, 0.0f, 0.0f, "%.0f"))
        editor->SetRotation(sel, {rot[0], rot[1], rot[2]});

    Snow::Vector3 scale;
    bool help = false;
    GrowthPlatformType type = GrowthPlatformType::MULTIPLE;
    int num = 0;
    if (editor->GetScale(sel, scale))
    {
        float s[3] = {scale.x, scale.y, scale.z};
        if (ImGui::DragFloat3("Scale", s, 0.01f, 0.1f, 5.0f, "%.2f"))
            editor->SetScale(sel, {s[0], s[1], s[2]});
        float uniform = scale.x;
        if (ImGui::DragFloat("Uniform", &uniform, 0.01f, 0.1f, 5.0f, "%.2f"))
            editor->SetScale(sel, Snow::Vector3(uniform));
    }
    else if (editor->GetShowHelp(sel, help))
    {
        if (ImGui::Checkbox("Shows \"HELP!\"", &help))
            editor->SetShowHelp(sel, help);
    }
    else if (editor->GetGate(sel, type, num))
    {
        int t = static_cast<int>(type);
        bool changed = false;
        const GateTypeInfo* shown = FindGateType(type);
        if (ImGui::BeginCombo("Type", shown ? GateLabel(*shown).c_str() : "(unknown)"))
        {
            for (const GateTypeInfo& gate : kGateTypes)
                if (ImGui::Selectable(GateLabel(gate).c_str(), gate.type == type))
                {
                    t = static_cast<int>(gate.type);
                    changed = true;
                }
            ImGui::EndCombo();
        }
        changed |= ImGui::InputInt("Number", &num);
        if (changed)
            editor->SetGate(sel, static_cast<GrowthPlatformType>(t), std::max(num, 0));
    }
    if (ImGui::Button("Remove"))
        editor->Remove(sel);
}
