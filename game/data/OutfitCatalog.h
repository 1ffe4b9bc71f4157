#pragma once

#include <span>
#include <string_view>

/// One outfit the crowd can wear: its stored id, the name the shop shows and its price in coins. How it
/// looks is content's business (see `SkierLooks`); the catalogue only knows what is sold and for how much.
struct Outfit
{
    /// Stored in the save; never renamed once shipped. [Limits: lower case letters and '-', no ',']
    std::string_view id;
    /// Shown in the shop. [Limits: fits a card: at most 12 characters]
    std::string_view name;
    /// [Units: coins; Limits: >= 0; 0 only for the outfit every player owns]
    int price = 0;
};

/// Every outfit the shop sells, cheapest first; the first is the one every player owns and wears at first.
/// Prices follow the coins a steadily winning player earns per level (docs/economy.md).
class OutfitCatalog
{
public:
    static std::span<const Outfit> All();
    /// The outfit every player owns, worn by a new player and by an old save.
    static const Outfit& Default();
    /// The outfit with this id; null for an id the catalogue does not know (a save from a later version).
    static const Outfit* Find(std::string_view id);
    /// Position of the outfit in `All()`; -1 for an unknown id.
    static int IndexOf(std::string_view id);
};
