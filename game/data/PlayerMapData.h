#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The course record of the current level: the pattern numbers of a random course above level 10 and the
/// colour theme index. Stored as one JSON object, e.g. {"PatternIdxs":[12,17],"ColorIdx":1}.
struct PlayerMapData
{
    /// Pattern numbers of the current level's random course, in course order; empty until one is drawn.
    std::vector<int> PatternIdxs;
    /// Colour theme index of the current level.
    int ColorIdx = 0;

    /// The stored form: members "PatternIdxs" then "ColorIdx", no whitespace.
    std::string ToJson() const;
    /// Reads any JSON object with these member names (missing ones keep their defaults); none when the text
    /// is not JSON, is the literal null, or has members of the wrong kind.
    static std::optional<PlayerMapData> FromJson(std::string_view text);
};
