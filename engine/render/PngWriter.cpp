#include "engine/render/PngWriter.h"

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <fstream>

namespace Snow
{

namespace
{
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<unsigned char> PngWriter::Encode(int width, int height, std::span<const Color32> pixels,
                                             int channels)
{
    std::vector<unsigned char> out;
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) ||
        (channels != 3 && channels != 4))
        return out;
    std::vector<unsigned char> packed;
    packed.reserve(pixels.size() * static_cast<size_t>(channels));
    for (const Color32& c : pixels)
    {
        packed.push_back(c.r);
        packed.push_back(c.g);
        packed.push_back(c.b);
        if (channels == 4)
            packed.push_back(c.a);
    }
    stbi_write_png_to_func(AppendBytes, &out, width, height, channels, packed.data(), width * channels);
    return out;
}

bool PngWriter::Write(const std::string& path, int width, int height, std::span<const Color32> pixels,
                      int channels)
{
    const std::vector<unsigned char> bytes = Encode(width, height, pixels, channels);
    if (bytes.empty())
    {
        Log::Error("Screenshot: no image to write to {0}", path);
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
    {
        Log::Error("Screenshot: cannot write {0}", path);
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
    {
        Log::Error("Screenshot: cannot write {0}", path);
        return false;
    }
    return true;
}

}  // namespace Snow
