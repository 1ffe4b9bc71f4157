#pragma once

#include "game/course/GateTypes.h"

#include <string>
#include <string_view>

/// Payload of a growth gate in a stored pattern, e.g. {"Type":1,"Num":5}; a missing member reads as 0.
struct GrowthPlatformData
{
    /// Kind of gate, written by number (0 multiply, 1 add, 2 subtract).
    GrowthPlatformType Type = GrowthPlatformType::MULTIPLE;
    /// The gate's number.
    int Num = 0;

    /// The stored form, "Type" then "Num", e.g. {"Type":1,"Num":5}.
    std::string ToJson() const;
    /// Throws PatternFormatError when the text is not an object of integers; a "Type" other than 0, 1 or 2
    /// is kept (see KnownType).
    static GrowthPlatformData FromJson(std::string_view text);
    /// Whether `Type` is one of the three kinds; a gate of any other type does nothing.
    bool KnownType() const;
};
