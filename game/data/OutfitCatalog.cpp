#include "game/data/OutfitCatalog.h"

#include <array>

namespace
{
// Prices rise by one step per outfit so that, bought cheapest first, a new outfit costs about what three
// levels pay at the point of the game where a steady winner affords it (measured in docs/economy.md): the
// level reward grows with the level, and so must the next outfit.
constexpr std::array<Outfit, 19> kOutfits = {{
    {"classic", "Classic", 0},
    {"glacier", "Glacier", 60'000},
    {"lime", "Lime Rush", 120'000},
    {"sunset", "Sunset", 180'000},
    {"arctic", "Arctic Fox", 220'000},
    {"bumblebee", "Bumblebee", 260'000},
    {"boarder", "Boarder", 300'000},
    {"bubblegum", "Bubblegum", 340'000},
    {"forest", "Forest", 380'000},
    {"midnight", "Midnight", 420'000},
    {"tangerine", "Tangerine", 460'000},
    {"candy", "Candy Cane", 500'000},
    {"ice", "Ice Queen", 540'000},
    {"lava", "Lava Board", 580'000},
    {"royal", "Royal", 620'000},
    {"retro", "Retro", 660'000},
    {"stealth", "Stealth", 700'000},
    {"gold", "Gold Rush", 740'000},
    {"rainbow", "Rainbow Rider", 780'000},
}};
}  // namespace

std::span<const Outfit> OutfitCatalog::All()
{
    return kOutfits;
}

const Outfit& OutfitCatalog::Default()
{
    return kOutfits.front();
}

const Outfit* OutfitCatalog::Find(std::string_view id)
{
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &kOutfits[static_cast<size_t>(i)];
}

int OutfitCatalog::IndexOf(std::string_view id)
{
    for (size_t i = 0; i < kOutfits.size(); ++i)
        if (kOutfits[i].id == id)
            return static_cast<int>(i);
    return -1;
}
