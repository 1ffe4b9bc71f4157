#include "game/content/Palette.h"

#include "engine/render/Material.h"
#include "game/content/ObjectTemplates.h"

namespace Palette
{
std::shared_ptr<Snow::Material> PaintedMaterial()
{
    static const std::shared_ptr<Snow::Material> material =
        ObjectTemplateParts::Toon("Painted", Snow::Color::White(), Snow::Color::FromBytes(196, 212, 240));
    return material;
}

std::shared_ptr<Snow::Material> SnowMaterial()
{
    static const std::shared_ptr<Snow::Material> material =
        ObjectTemplateParts::Toon("Snow", kSnow, kSnowShade);
    return material;
}
}  // namespace Palette
