#include "game/autoplay/ShopVisit.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/events/Singleton.h"
#include "game/data/OutfitCatalog.h"
#include "game/data/OutfitWardrobe.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/ShopUI.h"
#include "game/ui/StartUI.h"

namespace
{
Snow::SceneObject* Live(Snow::Button* button)
{
    return button && button->GetSceneObject().ActiveInHierarchy() && button->IsInteractable()
               ? &button->GetSceneObject()
               : nullptr;
}

// The outfit worth a visit: the cheapest one lacking, when the coins reach it.
const Outfit* Wanted()
{
    const Outfit* cheapest = OutfitWardrobe::CheapestLacking();
    return cheapest && cheapest->price <= Quarn::Singleton<PlayerDataMgr>::Instance()->Coin() ? cheapest
                                                                                              : nullptr;
}
}  // namespace

Snow::SceneObject* ShopVisit::NextTap(const StartUI& start)
{
    MainGameUIMgr* ui = MainGameUIMgr::Instance();
    UIWindow* window = ui ? ui->FindUI(ShopUI::kName) : nullptr;
    ShopUI* shop = window && window->Actived() ? window->GetSceneObject().GetComponent<ShopUI>() : nullptr;
    const Outfit* wanted = Wanted();
    if (!shop)
        return wanted ? Live(start.m_shop) : nullptr;
    if (!wanted)
        return Live(shop->m_close);
    const int index = OutfitCatalog::IndexOf(wanted->id);
    if (shop->Selected() == index)
        return Live(shop->m_buy);
    if (const ShopUI::Card* card = shop->CardOf(index))
        return Live(card->button);
    return Live(index < shop->Page() * ShopUI::kPerPage ? shop->m_prevPage : shop->m_nextPage);
}
