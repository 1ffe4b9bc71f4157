#include "game/data/OutfitWardrobe.h"

#include "engine/store/PlayerPrefs.h"
#include "framework/events/Singleton.h"
#include "game/data/PlayerDataMgr.h"

#include <algorithm>

using Snow::PlayerPrefs;

std::vector<std::string> OutfitWardrobe::ParseIds(std::string_view list)
{
    std::vector<std::string> ids;
    size_t start = 0;
    while (start <= list.size())
    {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start)
            ids.emplace_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

std::vector<std::string> OutfitWardrobe::StoredIds()
{
    return ParseIds(PlayerPrefs::GetString(PLAYER_OUTFITS_KEY, ""));
}

bool OutfitWardrobe::Owns(std::string_view id)
{
    if (id == OutfitCatalog::Default().id)
        return true;
    const std::vector<std::string> ids = StoredIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::vector<const Outfit*> OutfitWardrobe::Owned()
{
    const std::vector<std::string> ids = StoredIds();
    std::vector<const Outfit*> owned;
    for (const Outfit& o : OutfitCatalog::All())
        if (&o == &OutfitCatalog::Default() || std::find(ids.begin(), ids.end(), o.id) != ids.end())
            owned.push_back(&o);
    return owned;
}

int OutfitWardrobe::OwnedCount()
{
    return static_cast<int>(Owned().size());
}

const Outfit& OutfitWardrobe::Worn()
{
    const std::string id = PlayerPrefs::GetString(PLAYER_OUTFIT_WORN_KEY, "");
    const Outfit* worn = OutfitCatalog::Find(id);
    return worn && Owns(worn->id) ? *worn : OutfitCatalog::Default();
}

bool OutfitWardrobe::Wear(std::string_view id)
{
    const Outfit* outfit = OutfitCatalog::Find(id);
    if (!outfit || !Owns(id))
        return false;
    PlayerPrefs::SetString(PLAYER_OUTFIT_WORN_KEY, outfit->id);
    PlayerPrefs::Save();
    return true;
}

OutfitWardrobe::BuyResult OutfitWardrobe::Buy(std::string_view id)
{
    const Outfit* outfit = OutfitCatalog::Find(id);
    if (!outfit)
        return BuyResult::Unknown;
    if (Owns(id))
        return BuyResult::AlreadyOwned;
    const int coins = Quarn::Singleton<PlayerDataMgr>::Instance()->Coin();
    if (outfit->price > coins)
        return BuyResult::TooDear;
    std::string owned = PlayerPrefs::GetString(PLAYER_OUTFITS_KEY, "");
    if (!owned.empty() && owned.back() != ',')
        owned += ',';
    owned += outfit->id;
    PlayerPrefs::SetTogether({{PlayerDataMgr::PLAYER_COIN_KEY, coins - outfit->price},
                              {PLAYER_OUTFITS_KEY, owned},
                              {PLAYER_OUTFIT_WORN_KEY, std::string(outfit->id)}});
    PlayerPrefs::Save();
    return BuyResult::Bought;
}

const Outfit* OutfitWardrobe::CheapestLacking()
{
    const Outfit* cheapest = nullptr;
    for (const Outfit& o : OutfitCatalog::All())
        if (!Owns(o.id) && (!cheapest || o.price < cheapest->price))
            cheapest = &o;
    return cheapest;
}
