#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/course/PatternEditorData.h"

#include <utility>
#include <vector>

/// The root of one built pattern: the objects read from its file, in file order, and its end marker.
class MapPattern : public Snow::Component
{
public:
    /// The objects read from the pattern's file, in file order.
    const std::vector<PatternEditorData>& Datas() const { return m_datas; }
    void SetDatas(std::vector<PatternEditorData> datas) { m_datas = std::move(datas); }

    /// The "EndPos" marker, where the next pattern begins; null when the pattern has none.
    Snow::SceneObject* EndPos() const { return m_endPos.Get(); }
    void SetEndPos(Snow::SceneObject* endPos) { m_endPos = endPos; }

private:
    std::vector<PatternEditorData> m_datas;
    Snow::Ref<Snow::SceneObject> m_endPos;
};
