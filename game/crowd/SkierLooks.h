#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Snow
{
class Material;
class Mesh;
}  // namespace Snow

/// What an outfit changes on a skier of the crowd: the jacket's material, the head (hat or helmet), the
/// legs (trousers and boots) and the board (skis or a snowboard) with the colours its skiers' boards take.
/// A null part keeps the model's own. Looks only: nothing here touches how a skier moves or collides.
struct SkierLook
{
    std::shared_ptr<Snow::Material> jacket;
    std::shared_ptr<Snow::Mesh> head;
    std::shared_ptr<Snow::Mesh> leg;
    std::shared_ptr<Snow::Mesh> board;
    /// Board colours, one picked per skier so a crowd reads as many people. [Limits: not empty]
    std::vector<Snow::Color> boardTints;
    /// The outfit's colours as a shop card paints them: jacket, trousers, headgear.
    Snow::Color swatch[3] = {Snow::Color::White(), Snow::Color::White(), Snow::Color::White()};
};

/// The look of every outfit by its id, and the one the player's crowd wears now. Content gives the looks
/// (`SetSource`); the crowd puts the worn one on each skier as it joins.
class SkierLooks
{
public:
    using Source = std::function<std::shared_ptr<const SkierLook>(std::string_view outfitId)>;

    static void SetSource(Source source);
    /// The look of `outfitId`; null without a source or for an id it does not know.
    static std::shared_ptr<const SkierLook> For(std::string_view outfitId);
    /// The look the crowd wears; null until one is worn (skiers then keep their template's look).
    static const SkierLook* Worn();
    /// The id of the worn look; empty until one is worn.
    static const std::string& WornId();
    /// Makes the crowd's skiers wear `outfitId` from their next joining on (see `PlayerController::Redress`).
    static void Wear(std::string_view outfitId);
    /// Wears the outfit the save names (the default one for an old save).
    static void WearSaved();
};
