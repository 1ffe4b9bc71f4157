#pragma once

#include "game/data/OutfitCatalog.h"

#include <string>
#include <string_view>
#include <vector>

/// The outfits the player owns and the one the crowd wears, in the preference store beside the other
/// player data. An old save (neither key) owns and wears the default outfit. A purchase takes the coins and
/// gives the outfit in one store transaction, so a kill at any moment never leaves one without the other.
class OutfitWardrobe
{
public:
    /// Owned outfit ids, comma-separated ("classic,glacier"); ids the catalogue does not know are kept.
    static constexpr const char* PLAYER_OUTFITS_KEY = "PLAYER_OUTFITS_KEY";
    /// The worn outfit's id.
    static constexpr const char* PLAYER_OUTFIT_WORN_KEY = "PLAYER_OUTFIT_WORN_KEY";

    enum class BuyResult
    {
        Bought,
        AlreadyOwned,
        /// The coins fall short of the price; nothing changed.
        TooDear,
        /// No outfit of that id; nothing changed.
        Unknown,
    };

    /// Whether the player owns `id`; always true for the default outfit.
    static bool Owns(std::string_view id);
    /// Owned outfits the catalogue knows, in catalogue order; the default one always among them.
    static std::vector<const Outfit*> Owned();
    /// How many outfits the player owns, the default one included. [Limits: >= 1]
    static int OwnedCount();
    /// The worn outfit; the default one when the stored id is unknown or not owned.
    static const Outfit& Worn();
    /// Wears an owned outfit; false (nothing changes) for one not owned or unknown.
    static bool Wear(std::string_view id);
    /// Buys and wears `id` when the coins reach its price: coins, ownership and the worn outfit are written
    /// in one transaction. The coins never go below zero.
    static BuyResult Buy(std::string_view id);
    /// The cheapest outfit not owned yet; null when every one is owned.
    static const Outfit* CheapestLacking();

    /// The ids of a stored list, in its order; empty items ("a,,b") are skipped.
    static std::vector<std::string> ParseIds(std::string_view list);

private:
    static std::vector<std::string> StoredIds();
};
