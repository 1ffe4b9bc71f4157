#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Utils
{

/// A text resource as stored, for the functions that read a whole stored table.
struct TextAsset
{
    std::string text;

    /// The text resource at `path` (no extension, e.g. "Tables/Items"); none when it is missing.
    static std::optional<TextAsset> Load(std::string_view path);
};

}  // namespace Quarn::Utils
