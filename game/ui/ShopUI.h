#pragma once

#include "game/ui/UIWindow.h"

#include <string_view>
#include <vector>

namespace Snow
{
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Snow

class GrayoutHelper;
class ShopPreview;
struct Outfit;

/// The shop of outfits: a grid of cards (a page at a time), the selected outfit turning in a preview with
/// its name and price, and one action: BUY while it is not owned (greyed out while the coins fall short),
/// WEAR once it is, WORN for the one the crowd wears. Opened from the start and finish screens over them;
/// CLOSE goes back. Mouse and touch press its buttons; the arrow keys, A/D/W/S or a pad's stick move the
/// selection, Return, Space or the pad's A acts, and the pad's B or Backspace closes (Escape pauses, as on
/// every screen).
class ShopUI : public UIWindow
{
public:
    static constexpr std::string_view kName = "ShopUI";
    static constexpr int kColumns = 3;
    static constexpr int kRows = 4;
    static constexpr int kPerPage = kColumns * kRows;

    /// One card of the grid.
    struct Card
    {
        Snow::Button* button = nullptr;
        /// Lit around the selected card.
        Snow::Image* selection = nullptr;
        /// Jacket, trousers and headgear in the outfit's colours.
        Snow::Image* swatch[3] = {nullptr, nullptr, nullptr};
        Snow::Text* name = nullptr;
        /// The price, or OWNED / WORN.
        Snow::Text* price = nullptr;
    };

    // Set by the template.
    std::vector<Card> m_cards;
    /// Fitted to the screen's safe area each frame the shop is up; everything but the dim lives in it.
    Snow::RectTransform* m_content = nullptr;
    Snow::RectTransform* m_previewFrame = nullptr;
    ShopPreview* m_preview = nullptr;
    Snow::Text* m_nameTxt = nullptr;
    Snow::Text* m_coinTxt = nullptr;
    Snow::Text* m_pageTxt = nullptr;
    Snow::Button* m_buy = nullptr;
    Snow::Text* m_buyTxt = nullptr;
    GrayoutHelper* m_buyGray = nullptr;
    Snow::Button* m_wear = nullptr;
    Snow::Text* m_wearTxt = nullptr;
    Snow::Button* m_close = nullptr;
    Snow::Button* m_prevPage = nullptr;
    Snow::Button* m_nextPage = nullptr;

    /// Shows the shop over the screens and selects the worn outfit; null when the window cannot be made.
    static ShopUI* Open();
    /// Whether the game scene's shop is up.
    static bool Shown();
    /// Called after every show: selects the worn outfit, on its page.
    void Init();
    /// Selects the outfit at `index` of the catalogue, turning to its page. [Limits: clamped to the catalogue]
    void Select(int index);
    void TurnPage(int delta);
    /// Buys and wears the selected outfit when the coins reach its price.
    void OnClickBuy();
    /// Wears the selected outfit when it is owned.
    void OnClickWear();
    void OnClickClose();

    int Selected() const { return m_selected; }
    int Page() const { return m_page; }
    static int Pages();
    /// The card showing the outfit at `index` of the catalogue; null when it is on another page.
    const Card* CardOf(int index) const;
    /// The button that acts on the selection now (buy or wear); null while the selection is worn.
    Snow::Button* ActionButton() const;

    void Hide() override;

protected:
    void Tick(float dt) override;

private:
    void Refresh();
    void FitSafeArea();
    void ReadKeys();
    void WearChanged();

    int m_selected = 0;
    int m_page = 0;
    // The stick's side at the last frame: -1, 0 or 1.
    int m_stickStep = 0;
};
