#include "game/data/OutfitCatalog.h"

#include <array>

namespace
{
// The n-th outfit costs 60,000 x n + 40,000 coins (the first two a little less, so the first is bought by
// level 5): bought cheapest first, each costs about what three levels pay at the point of the game where a
// steady winner affords it, since the level reward grows with the level (measured in docs/economy.md).
constexpr std::array<Outfit, 19> kOutfits = {{
    {"classic", "Classic", 0},
    {"glacier", "Glacier", 60'000},
    {"lime", "Lime Rush", 140'000},
    {"sunset", "Sunset", 220'000},
    {"arctic", "Arctic Fox", 280'000},
    {"bumblebee", "Bumblebee", 340'000},
    {"boarder", "Boarder", 400'000},
    {"bubblegum", "Bubblegum", 460'000},
    {"forest", "Forest", 520'000},
    {"midnight", "Midnight", 580'000},
    {"tangerine", "Tangerine", 640'000},
    {"candy", "Candy Cane", 700'000},
    {"ice", "Ice Queen", 760'000},
    {"lava", "Lava Board", 820'000},
    {"royal", "Royal", 880'000},
    {"retro", "Retro", 940'000},
    {"stealth", "Stealth", 1'000'000},
    {"gold", "Gold Rush", 1'060'000},
    {"rainbow", "Rainbow Rider", 1'120'000},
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
