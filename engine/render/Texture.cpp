/*
 * Holds the pixels row by row in one array, with (x, y) at y * width + x. Writes that take effect
 * raise the version, so the holder of a copy can tell that it is out of date; refused writes leave
 * the version alone.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Snow
{

Texture::Texture(int width, int height, const Color32& fill)
    : m_width(std::clamp(width, 1, 8192)), m_height(std::clamp(height, 1, 8192))
{
    // Uses the clamped members, not the arguments, so a 0 x 0 request still holds one pixel.
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill);
}

Color32 Texture::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Color32{0, 0, 0, 0};
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void Texture::SetPixel(int x, int y, const Color32& c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = c;
    ++m_version;
}

void Texture::SetPixels(std::span<const Color32> pixels)
{
    if (pixels.size() != m_pixels.size())
    {
        Log::Error("Texture {0}: {1} pixels given for a {2} x {3} texture", m_name, pixels.size(), m_width,
                   m_height);
        return;
    }
    std::copy(pixels.begin(), pixels.end(), m_pixels.begin());
    ++m_version;
}

const std::shared_ptr<Texture>& Texture::White()
{
    // Built on the first call and shared from then on.
    static const std::shared_ptr<Texture> white = []
    {
        auto t = std::make_shared<Texture>(1, 1);
        t->SetName("White");
        return t;
    }();
    return white;
}

}  // namespace Snow
