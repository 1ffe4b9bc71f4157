#include "game/ui/ShopUI.h"

#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "game/crowd/PlayerController.h"
#include "game/crowd/SkierLooks.h"
#include "game/data/OutfitCatalog.h"
#include "game/data/OutfitWardrobe.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/GrayoutHelper.h"
#include "game/ui/HUD.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/MenuKeys.h"
#include "game/ui/PauseUI.h"
#include "game/ui/ShopPreview.h"

#include <algorithm>
#include <string>

namespace
{
using Snow::Input;
using Snow::KeyCode;

int Count()
{
    return static_cast<int>(OutfitCatalog::All().size());
}

const Outfit& At(int index)
{
    return OutfitCatalog::All()[static_cast<size_t>(index)];
}

void SetShown(Snow::Button* button, bool shown)
{
    if (button)
        button->GetSceneObject().SetActive(shown);
}
}  // namespace

bool ShopUI::Shown()
{
    const MainGameUIMgr* ui = MainGameUIMgr::Instance();
    const UIWindow* window = ui ? ui->FindUI(kName) : nullptr;
    return window && window->Actived();
}

int ShopUI::Pages()
{
    return (Count() + kPerPage - 1) / kPerPage;
}

ShopUI* ShopUI::Open()
{
    MainGameUIMgr* ui = MainGameUIMgr::Instance();
    ShopUI* shop = ui ? ui->ShowUI<ShopUI>(kName) : nullptr;
    if (shop)
        shop->Init();
    return shop;
}

void ShopUI::Init()
{
    Select(std::max(0, OutfitCatalog::IndexOf(OutfitWardrobe::Worn().id)));
}

void ShopUI::Select(int index)
{
    m_selected = std::clamp(index, 0, Count() - 1);
    m_page = m_selected / kPerPage;
    Refresh();
}

void ShopUI::TurnPage(int delta)
{
    const int page = std::clamp(m_page + delta, 0, Pages() - 1);
    if (page == m_page)
        return;
    // The selection follows to the same place on the new page, or to its last card.
    Select(std::min(page * kPerPage + m_selected % kPerPage, Count() - 1));
}

void ShopUI::OnClickBuy()
{
    if (OutfitWardrobe::Buy(At(m_selected).id) == OutfitWardrobe::BuyResult::Bought)
        WearChanged();
    Refresh();
}

void ShopUI::OnClickWear()
{
    if (OutfitWardrobe::Wear(At(m_selected).id))
        WearChanged();
    Refresh();
}

void ShopUI::OnClickClose()
{
    MainGameUIMgr* ui = MainGameUIMgr::Instance();
    if (ui && ui->FindUI(kName) == this)
        ui->CloseUI(kName);
    else
        Hide();
}

void ShopUI::Hide()
{
    UIWindow::Hide();
    if (m_preview)
        m_preview->Hide();
}

const ShopUI::Card* ShopUI::CardOf(int index) const
{
    const int slot = index - m_page * kPerPage;
    return index >= 0 && index < Count() && slot >= 0 && slot < static_cast<int>(m_cards.size())
               ? &m_cards[static_cast<size_t>(slot)]
               : nullptr;
}

Snow::Button* ShopUI::ActionButton() const
{
    const Outfit& outfit = At(m_selected);
    if (!OutfitWardrobe::Owns(outfit.id))
        return m_buy;
    return &OutfitWardrobe::Worn() == &outfit ? nullptr : m_wear;
}

void ShopUI::WearChanged()
{
    SkierLooks::WearSaved();
    // The skiers on the start screen change at once: the player sees what was bought on the slope.
    if (PlayerController* crowd = PlayerController::Instance())
        crowd->Redress();
    if (HUD* hud = GetSceneObject().GetScene().FindFirstActive<HUD>())
        hud->UpdateUI();
}

void ShopUI::Refresh()
{
    const int coins = Quarn::Singleton<PlayerDataMgr>::Instance()->Coin();
    const Outfit& worn = OutfitWardrobe::Worn();
    for (size_t slot = 0; slot < m_cards.size(); ++slot)
    {
        const Card& card = m_cards[slot];
        const int index = m_page * kPerPage + static_cast<int>(slot);
        const bool used = index < Count();
        card.button->GetSceneObject().SetActive(used);
        if (!used)
        {
            card.selection->GetSceneObject().SetActive(false);
            continue;
        }
        const Outfit& outfit = At(index);
        card.name->SetText(std::string(outfit.name));
        card.price->SetText(&outfit == &worn                   ? std::string("WORN")
                            : OutfitWardrobe::Owns(outfit.id) ? std::string("OWNED")
                                                              : HUD::ShortCount(outfit.price));
        card.selection->GetSceneObject().SetActive(index == m_selected);
        if (const auto look = SkierLooks::For(outfit.id))
            for (int i = 0; i < 3; ++i)
                if (card.swatch[i])
                    card.swatch[i]->SetColor(look->swatch[i]);
    }

    const Outfit& selected = At(m_selected);
    const bool owned = OutfitWardrobe::Owns(selected.id);
    m_nameTxt->SetText(std::string(selected.name));
    m_coinTxt->SetText(std::to_string(coins));
    m_pageTxt->SetText(std::to_string(m_page + 1) + "/" + std::to_string(Pages()));
    SetShown(m_buy, !owned);
    SetShown(m_wear, owned);
    if (!owned)
    {
        const bool affordable = selected.price <= coins;
        m_buyTxt->SetText("BUY " + std::to_string(selected.price));
        m_buy->SetInteractable(affordable);
        if (m_buyGray)
            m_buyGray->SetGray(!affordable);
    }
    else
    {
        const bool isWorn = &selected == &worn;
        m_wearTxt->SetText(isWorn ? "WORN" : "WEAR");
        m_wear->SetInteractable(!isWorn);
    }
    m_prevPage->SetInteractable(m_page > 0);
    m_nextPage->SetInteractable(m_page + 1 < Pages());
    if (m_preview && m_previewFrame && Actived())
        m_preview->Show(SkierLooks::For(selected.id).get(), m_previewFrame->WorldRect());
}

void ShopUI::FitSafeArea()
{
    const Snow::Canvas* canvas = GetSceneObject().GetComponentInParent<Snow::Canvas>();
    const Snow::Rect pixels = canvas ? canvas->PixelRect()
                                     : Snow::Rect{0.0f, 0.0f, static_cast<float>(Snow::Screen::Width()),
                                                  static_cast<float>(Snow::Screen::Height())};
    if (!m_content || pixels.width <= 0.0f || pixels.height <= 0.0f)
        return;
    const Snow::Rect safe = Snow::Screen::SafeArea();
    m_content->SetAnchorMin({(safe.x - pixels.x) / pixels.width, (safe.y - pixels.y) / pixels.height});
    m_content->SetAnchorMax({(safe.x + safe.width - pixels.x) / pixels.width,
                             (safe.y + safe.height - pixels.y) / pixels.height});
}

void ShopUI::ReadKeys()
{
    if (Input::TextInputWanted() || PauseUI::AnyPaused())
        return;
    // Escape belongs to the pause menu on every screen; the shop is left by the pad's B or Backspace.
    if (MenuKeys::Back() || Input::GetKeyDown(KeyCode::Backspace))
    {
        OnClickClose();
        return;
    }
    // A pad's stick steps once each time it is pushed past half way, as a key press would.
    const float stick = Input::GetAxisRaw("Horizontal");
    const int stickStep = stick > 0.5f ? 1 : (stick < -0.5f ? -1 : 0);
    const bool stickPushed = stickStep != 0 && stickStep != m_stickStep;
    m_stickStep = stickStep;
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A) || (stickPushed && stickStep < 0))
        Select(m_selected - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D) || (stickPushed && stickStep > 0))
        Select(m_selected + 1);
    if (MenuKeys::Up())
        Select(m_selected - kColumns);
    if (MenuKeys::Down())
        Select(m_selected + kColumns);
    if (MenuKeys::Submit())
    {
        Snow::Button* action = ActionButton();
        if (action == m_buy && m_buy->Interactable())
            OnClickBuy();
        else if (action == m_wear)
            OnClickWear();
    }
}

void ShopUI::Tick(float /*dt*/)
{
    // Windows keep ticking while hidden; the shop only acts while it is up.
    if (!Actived())
        return;
    FitSafeArea();
    ReadKeys();
    if (m_preview && m_previewFrame && Actived())
        m_preview->Show(SkierLooks::For(At(m_selected).id).get(), m_previewFrame->WorldRect());
}
