#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/course/GateTypes.h"
#include "game/course/PatternEditorData.h"

#include <string>
#include <string_view>
#include <vector>

namespace Snow
{
class SceneObject;
}

class MapPattern;
class MapPatternMgr;

/// The document of the pattern authoring tool: one stored pattern built outside play (each object a fresh
/// instance of its template, never a pooled one), its objects in file order, and the edits the author makes
/// to them. Saving writes the objects back with their payload writers; elements of kinds the game does not
/// place are kept and written back unchanged, so a save loses nothing.
class PatternEditor : public Snow::Component
{
public:
    /// One element of the pattern and the object built for it (null for a kind that is not placed).
    struct Entry
    {
        /// What is saved for this element; placement and payload follow every edit.
        PatternEditorData data;
        Snow::SceneObject* object = nullptr;
        /// The payload is written by the object's own writer on saving. False only for an element that was
        /// stored without a payload and never edited, so it keeps following its template's settings.
        bool writesPayload = false;
    };

    /// Folder whose "MapPattern" subfolder receives saved patterns; the assets folder when empty.
    std::string outputDir;

    /// Builds stored pattern `patternIdx` in place of the current one (logs "Load pattern {0} finish").
    /// False, with the reason in `Status()`, when it is missing or malformed; the current pattern then stays.
    bool Load(int patternIdx);
    /// Number of the pattern being edited, 0 before the first load.
    int PatternIdx() const { return m_patternIdx; }
    MapPattern* Pattern() const { return m_pattern; }
    const std::vector<Entry>& Entries() const { return m_entries; }

    /// Places a new object of `unitName` (a kind of kCourseKinds) at `pos`, with its template's settings.
    /// Returns its index, or -1 with the reason in `Status()` (unknown kind, a second "EndPos").
    int Add(std::string_view unitName, const Snow::Vector3& pos);
    /// Removes the object at `index`. False when there is none.
    bool Remove(int index);

    /// Position relative to the pattern root. [Units: world units]
    bool SetPosition(int index, const Snow::Vector3& pos);
    /// Rotation relative to the pattern root as Euler angles. [Units: degrees]
    bool SetRotation(int index, const Snow::Vector3& euler);
    /// Model scale of a tree or a ramp. [Limits: each > 0]
    bool SetScale(int index, const Snow::Vector3& scale);
    /// Help label of a waiting skier.
    bool SetShowHelp(int index, bool showHelp);
    /// Kind and number of a gate. [Limits: num >= 0]
    bool SetGate(int index, GrowthPlatformType type, int num);

    /// Current scale of a tree or ramp, help flag of a skier, gate settings; false when `index` is not
    /// of that kind.
    bool GetScale(int index, Snow::Vector3& scale) const;
    bool GetShowHelp(int index, bool& showHelp) const;
    bool GetGate(int index, GrowthPlatformType& type, int& num) const;

    /// The elements as they would be saved.
    std::vector<PatternEditorData> Collect() const;
    /// The stored text of `datas`: a JSON array with one element a line, as the pattern files are kept.
    static std::string WriteText(const std::vector<PatternEditorData>& datas);
    /// Writes "MapPattern/Pattern{n}.json" under `outputDir` (or the assets folder). Refuses, keeping the
    /// file as it was, when the pattern has no "EndPos" or more than one; writes through a temporary file
    /// so a failed write never leaves half a pattern. False with the reason in `Status()`.
    bool Save();
    /// Where `Save` writes.
    std::string SavePath() const;
    /// Unsaved edits exist.
    bool IsDirty() const { return m_dirty; }
    /// The last message for the author (what was loaded, saved or refused).
    const std::string& Status() const { return m_status; }

    /// The object the panel and the view work on, -1 for none.
    int Selected() const { return m_selected; }
    void Select(int index);

protected:
    void OnDestroy() override;

private:
    MapPatternMgr& Manager();
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(m_entries.size()); }
    bool IndexObjects(int patternIdx);
    void ClearPattern();
    void Refresh(Entry& e);

    MapPatternMgr* m_mgr = nullptr;
    MapPattern* m_pattern = nullptr;
    std::vector<Entry> m_entries;
    std::string m_status;
    int m_patternIdx = 0;
    int m_selected = -1;
    bool m_dirty = false;
};
