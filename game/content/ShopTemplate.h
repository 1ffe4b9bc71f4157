#pragma once

/// Registers the window template "UI/ShopUI": the outfit grid, the preview frame and its turning skier.
void RegisterShopTemplate();
