#pragma once

#include "engine/core/Math.h"
#include "game/base/PayloadJson.h"

#include <string>
#include <string_view>
#include <vector>

/// One object of a stored pattern: its kind, placement relative to the pattern root and its payload.
struct PatternEditorData
{
    /// Kind of object, as kCourseKinds names them ("TreeRoot", "EndPos", ...).
    std::string UnitName;
    /// Position relative to the pattern root, in world units.
    Snow::Vector3 Pos{0.0f};
    /// Rotation relative to the pattern root, as Euler angles in degrees.
    Snow::Vector3 Rotation{0.0f};
    /// The object's payload, itself JSON text, or empty for none.
    std::string PackData;

    /// Members "UnitName", "Pos", "Rotation", "PackData", in that order.
    PayloadJsonValue ToJson() const;
    /// Missing members keep their defaults, unknown ones are ignored; throws PatternFormatError on members
    /// of the wrong kind.
    static PatternEditorData FromJson(const PayloadJsonValue& value);

    /// A whole pattern text: a JSON array of objects. Throws PatternFormatError when malformed.
    static std::vector<PatternEditorData> ParseList(std::string_view text);
    /// The stored text of a pattern, as the authoring tool writes it.
    static std::string WriteList(const std::vector<PatternEditorData>& datas);
};
