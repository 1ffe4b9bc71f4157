#pragma once

#include "engine/scene/Component.h"
#include "game/course/CourseKinds.h"

#include <string>

class PatternEditor;
class PatternEditorView;

/// The Dear ImGui panel of the authoring tool: load and save, the list of the pattern's objects, adding and
/// removing them, and the placement and payload of the selected one. Drawn over the game while a window is
/// open (F1 hides it); headless runs never draw it.
class PatternEditorPanel : public Snow::Component
{
public:
    PatternEditor* editor = nullptr;
    PatternEditorView* view = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Draw();
    void DrawFile();
    void DrawList();
    void DrawSelected();

    int m_drawer = -1;
    int m_loadIdx = 0;
    // Trees are what an author places most.
    int m_addKind = static_cast<int>(CourseKind::Tree);
    bool m_confirmDiscard = false;
};
