#pragma once

namespace Snow
{
class SceneObject;
}

class StartUI;

/// The bot's shopping on the start screen: whenever the coins reach the cheapest outfit it lacks, it opens
/// the shop, turns to that outfit's page, picks its card, buys it (which wears it) and closes the shop,
/// one tap at a time through the shop's own buttons, as a player would.
class ShopVisit
{
public:
    /// The next button to tap for the shopping, or null when there is nothing to buy and the shop is shut
    /// (the start screen's own tap comes next).
    static Snow::SceneObject* NextTap(const StartUI& start);
};
