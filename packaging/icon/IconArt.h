#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The game's icon: a snow slope under a blue sky on a tile with round corners, two pines and three skiers
/// in the game's vivid colours. One list of shapes gives the packaged SVG and PNGs and the window's icon,
/// so no size drifts from another.
class IconArt
{
public:
    /// Largest size drawn. [Units: pixels]
    static constexpr int kMaxSize = 1024;

    /// The icon at `size` x `size` pixels: 8-bit RGBA rows from the top, straight alpha, 16 samples a
    /// pixel. Empty when `size` is out of its limits. [Limits: 1 <= size <= kMaxSize]
    static std::vector<std::uint8_t> Pixels(int size);
    /// The icon as an SVG document on its 256 x 256 canvas.
    static std::string Svg();
};
