#pragma once

/// Gives the crowd the look of every outfit of the catalogue (`SkierLooks::SetSource`): jacket colours,
/// trousers, headgear and skis or a snowboard, from the game's own meshes and palette.
void RegisterOutfitLooks();
