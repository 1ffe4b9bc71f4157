#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Snow
{

/// An RGBA8 image kept on the CPU and uploaded by the backend when it changes. Row 0 is the top row.
class Texture
{
public:
    enum class Filter
    {
        Nearest,
        Linear,
    };

    /// A texture filled with one colour. [Limits: 1 <= width, height <= 8192]
    Texture(int width, int height, const Color32& fill = Color32{});
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    Color32 GetPixel(int x, int y) const;
    /// Pixels outside the texture are ignored.
    void SetPixel(int x, int y, const Color32& c);
    /// Replaces every pixel; a wrong size is refused with an error line.
    void SetPixels(std::span<const Color32> pixels);
    const std::vector<Color32>& Pixels() const { return m_pixels; }
    /// Marks the pixels changed after writing through `MutablePixels`.
    std::vector<Color32>& MutablePixels()
    {
        ++m_version;
        return m_pixels;
    }

    Filter GetFilter() const { return m_filter; }
    void SetFilter(Filter f)
    {
        m_filter = f;
        ++m_version;
    }

    std::uint64_t Version() const { return m_version; }
    /// A 1 x 1 white texture shared by everything drawn without one.
    static const std::shared_ptr<Texture>& White();

    /// Backend only: the GPU copy.
    GpuResource* GetGpu() const { return m_gpu.get(); }
    void SetGpu(std::unique_ptr<GpuResource> gpu) const { m_gpu = std::move(gpu); }

private:
    int m_width;
    int m_height;
    std::string m_name;
    std::vector<Color32> m_pixels;
    Filter m_filter = Filter::Linear;
    std::uint64_t m_version = 1;
    mutable std::unique_ptr<GpuResource> m_gpu;
};

}  // namespace Snow
