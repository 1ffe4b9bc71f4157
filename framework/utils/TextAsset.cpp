#include "framework/utils/TextAsset.h"

#include "engine/scene/Resources.h"

namespace Quarn::Utils
{

std::optional<TextAsset> TextAsset::Load(std::string_view path)
{
    std::optional<std::string> text = Snow::Resources::LoadText(path);
    if (!text)
        return std::nullopt;
    return TextAsset{std::move(*text)};
}

}  // namespace Quarn::Utils
