#pragma once

#include "engine/render/Mesh.h"

#include <span>
#include <string>
#include <vector>

namespace Snow
{

/// PNG files of RGBA images (screenshots, tools).
class PngWriter
{
public:
    /// Writes `pixels` (rows from the top) as a PNG with 3 (RGB) or 4 (RGBA) channels; false with an error
    /// line when the file cannot be written or the size does not match.
    static bool Write(const std::string& path, int width, int height, std::span<const Color32> pixels,
                      int channels = 4);
    /// The PNG file bytes of an image; empty on a size mismatch.
    static std::vector<unsigned char> Encode(int width, int height, std::span<const Color32> pixels,
                                             int channels = 4);
};

}  // namespace Snow
