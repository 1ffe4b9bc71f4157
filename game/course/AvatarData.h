#pragma once

#include <string>
#include <string_view>

/// Payload of a waiting skier in a stored pattern: {"ShowHelp":true} or {"ShowHelp":false}.
struct AvatarData
{
    /// Whether the waiting skier shows its help label; true when the member is missing.
    bool ShowHelp = true;

    /// The stored form, {"ShowHelp":true} or {"ShowHelp":false}.
    std::string ToJson() const;
    /// Throws PatternFormatError when the text is not an object with a boolean "ShowHelp" (or none).
    static AvatarData FromJson(std::string_view text);
};
