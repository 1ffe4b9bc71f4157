#pragma once

#include "game/course/PatternEditorData.h"

#include <cstddef>
#include <string>
#include <vector>

/// The limits every stored pattern is held to, by the builder and by `--pattern-check` alike, so that no
/// pattern can stall the game: a course that never ends, a level that takes minutes to build, a label too
/// long to lay out. The stored patterns hold at most 61 objects, reach at most 300 units to their "EndPos"
/// and keep every object within 4.8 units of the line; the limits leave a wide margin over that.
class PatternValidator
{
public:
    /// Largest pattern text read. [Units: bytes]
    static constexpr std::size_t kMaxTextBytes = 1u << 20;
    /// Most objects one pattern may hold.
    static constexpr std::size_t kMaxObjects = 500;
    /// Longest "UnitName" and "PackData". [Units: bytes]
    static constexpr std::size_t kMaxNameLength = 64;
    static constexpr std::size_t kMaxPayloadLength = 1024;
    /// Farthest an object may stand from the pattern root on any axis. [Units: world units]
    static constexpr float kMaxCoordinate = 1000.0f;
    /// Farthest an "EndPos" may lie ahead of the pattern's start. [Units: world units]
    static constexpr float kMaxLength = 1000.0f;
    /// Largest rotation about any axis. [Units: degrees]
    static constexpr float kMaxAngle = 3600.0f;
    /// Largest scale a tree or ramp payload may give on any axis.
    static constexpr float kMaxScale = 100.0f;

    /// Everything that keeps the parsed pattern `datas` from being built, one sentence each ("element 3:
    /// \"EndPos\" at z 1e+30 is beyond 1000"); empty when it may be built. Elements with an over-long
    /// name are left out: they are skipped, not refused (see `OverlongName`).
    static std::vector<std::string> Problems(const std::vector<PatternEditorData>& datas);
    /// Element `index` of a pattern, `d`, if its "UnitName" is longer than kMaxNameLength: the sentence that
    /// says so (without the name), else empty. No kind has such a name, so the element is skipped as an
    /// unknown one would be, and the rest of its pattern is still worth playing.
    static std::string OverlongName(const PatternEditorData& d, std::size_t index);
    /// The problem of a pattern text too large to read, or empty.
    static std::string TextProblem(std::size_t bytes);
};
