#include "game/content/OutfitLooks.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "game/content/ObjectTemplates.h"
#include "game/content/Palette.h"
#include "game/content/SkierParts.h"
#include "game/crowd/SkierLooks.h"
#include "game/data/OutfitCatalog.h"

#include <iterator>
#include <map>
#include <string>
#include <vector>

using Snow::Color;
using Gear = SkierParts::Headgear::Kind;

namespace
{
constexpr Color C(int r, int g, int b)
{
    return Color::FromBytes(r, g, b);
}

struct LookRecipe
{
    const char* id;
    Color jacket;
    /// The toon shader's shadow side; a deeper, cooler tone of the jacket.
    Color jacketShade;
    Color trousers;
    SkierParts::Headgear head;
    bool snowboard = false;
    std::vector<Color> boards;
    Color boot = Palette::kBoot;
};

// Bright, saturated jackets that stand out on white snow, each with a shade of its own rather than a
// darkened copy: the toon look lives on the hue shift into shadow.
const std::vector<LookRecipe>& Recipes()
{
    static const std::vector<LookRecipe> recipes = {
        {"classic", Palette::kJacket, Palette::kJacketShade, Palette::kTrousers, {Gear::Helmet, C(255, 255, 255), C(255, 255, 255)},
         false, std::vector<Color>(std::begin(Palette::kSkis), std::end(Palette::kSkis))},
        {"glacier", C(40, 150, 255), C(24, 72, 190), C(240, 244, 252), {Gear::Helmet, C(40, 150, 255), C(255, 255, 255), C(120, 230, 255)},
         false, {C(255, 255, 255), C(40, 200, 255)}},
        {"lime", C(150, 230, 60), C(40, 150, 80), C(40, 48, 60), {Gear::Beanie, C(150, 230, 60), C(255, 255, 255)},
         false, {C(150, 230, 60), C(255, 255, 255), C(40, 48, 60)}},
        {"sunset", C(255, 120, 60), C(200, 40, 90), C(90, 40, 110), {Gear::Helmet, C(255, 200, 60), C(255, 90, 60), C(200, 110, 255)},
         false, {C(255, 200, 60), C(255, 120, 60), C(200, 110, 255)}},
        {"arctic", C(246, 248, 255), C(170, 186, 226), C(128, 138, 160), {Gear::Beanie, C(210, 220, 236), C(255, 255, 255), C(90, 200, 255)},
         false, {C(255, 255, 255), C(200, 210, 230)}, C(110, 118, 140)},
        {"bumblebee", C(255, 214, 40), C(220, 130, 20), C(36, 36, 44), {Gear::Helmet, C(36, 36, 44), C(255, 214, 40)},
         false, {C(255, 214, 40), C(36, 36, 44)}},
        {"boarder", C(60, 200, 170), C(20, 110, 140), C(60, 64, 80), {Gear::Beanie, C(255, 90, 60), C(255, 214, 40)},
         true, {C(255, 90, 60), C(60, 200, 170), C(255, 214, 40)}},
        {"bubblegum", C(255, 120, 200), C(190, 50, 160), C(255, 240, 250), {Gear::Helmet, C(255, 255, 255), C(255, 120, 200), C(255, 120, 200)},
         false, {C(255, 120, 200), C(255, 255, 255)}},
        {"forest", C(46, 150, 90), C(20, 90, 80), C(122, 80, 56), {Gear::Beanie, C(200, 60, 50), C(240, 230, 210)},
         false, {C(122, 80, 56), C(46, 150, 90)}, C(90, 60, 44)},
        {"midnight", C(70, 60, 170), C(30, 24, 100), C(30, 30, 44), {Gear::Helmet, C(30, 30, 44), C(200, 110, 255), C(200, 110, 255)},
         false, {C(70, 60, 170), C(200, 110, 255)}},
        {"tangerine", C(255, 150, 30), C(210, 70, 30), C(250, 250, 255), {Gear::Headband, C(255, 255, 255), C(120, 70, 40)},
         false, {C(255, 150, 30), C(255, 255, 255)}},
        {"candy", C(236, 40, 60), C(150, 16, 60), C(255, 255, 255), {Gear::Beanie, C(255, 255, 255), C(236, 40, 60)},
         false, {C(236, 40, 60), C(255, 255, 255)}},
        {"ice", C(170, 230, 255), C(90, 150, 230), C(255, 255, 255), {Gear::Headband, C(170, 230, 255), C(250, 240, 200), C(90, 200, 255)},
         false, {C(170, 230, 255), C(255, 255, 255)}},
        {"lava", C(255, 70, 30), C(160, 20, 30), C(40, 36, 40), {Gear::Helmet, C(40, 36, 40), C(255, 140, 30), C(255, 200, 40)},
         true, {C(255, 70, 30), C(255, 170, 30)}},
        {"royal", C(130, 60, 200), C(70, 30, 140), C(255, 214, 40), {Gear::Helmet, C(255, 214, 40), C(130, 60, 200)},
         false, {C(255, 214, 40), C(130, 60, 200)}},
        {"retro", C(30, 180, 180), C(20, 100, 140), C(255, 140, 30), {Gear::Headband, C(255, 140, 30), C(60, 40, 30)},
         false, {C(255, 140, 30), C(30, 180, 180), C(255, 214, 40)}},
        {"stealth", C(56, 60, 72), C(24, 26, 40), C(30, 32, 40), {Gear::Helmet, C(30, 32, 40), C(90, 96, 110), C(40, 200, 120)},
         false, {C(30, 32, 40), C(90, 96, 110)}, C(24, 26, 32)},
        {"gold", C(255, 200, 50), C(200, 120, 30), C(255, 255, 255), {Gear::Helmet, C(255, 214, 80), C(255, 255, 255), C(255, 120, 30)},
         false, {C(255, 214, 80)}},
        {"rainbow", C(255, 255, 255), C(180, 196, 236), C(40, 150, 255), {Gear::Beanie, C(255, 58, 72), C(255, 214, 40), C(120, 230, 90)},
         true, std::vector<Color>(std::begin(Palette::kSkis), std::end(Palette::kSkis))},
    };
    return recipes;
}

std::shared_ptr<const SkierLook> Build(const LookRecipe& recipe)
{
    auto look = std::make_shared<SkierLook>();
    look->jacket = ObjectTemplateParts::Toon(std::string("Jacket-") + recipe.id, recipe.jacket, recipe.jacketShade);
    look->head = SkierParts::Head(recipe.head);
    look->leg = SkierParts::Leg(recipe.trousers, recipe.boot);
    look->board = recipe.snowboard ? SkierParts::Snowboard() : SkierParts::Skis();
    look->boardTints = recipe.boards;
    look->swatch[0] = recipe.jacket;
    look->swatch[1] = recipe.trousers;
    look->swatch[2] = recipe.head.main;
    return look;
}

const std::map<std::string, std::shared_ptr<const SkierLook>, std::less<>>& Looks()
{
    // Built once, so every skier in an outfit shares its meshes and material and the crowd stays instanced.
    static const auto looks = []
    {
        std::map<std::string, std::shared_ptr<const SkierLook>, std::less<>> map;
        for (const LookRecipe& recipe : Recipes()) map.emplace(recipe.id, Build(recipe));
        for (const Outfit& o : OutfitCatalog::All())
            if (!map.contains(o.id))
                Snow::Log::Error("[OutfitLooks] - Outfit \"{0}\" has no look; it is worn as \"{1}\".", o.id,
                                 OutfitCatalog::Default().id);
        return map;
    }();
    return looks;
}
}  // namespace

void RegisterOutfitLooks()
{
    SkierLooks::SetSource(
        [](std::string_view id) -> std::shared_ptr<const SkierLook>
        {
            const auto& looks = Looks();
            if (const auto it = looks.find(id); it != looks.end())
                return it->second;
            const auto fallback = looks.find(OutfitCatalog::Default().id);
            return fallback != looks.end() ? fallback->second : nullptr;
        });
}
