// Writes the packaged icons from the one drawing the game also shows as its window's icon.
//   snowcrowd_icon OUTPUT_DIR      writes snowcrowd.svg and snowcrowd-48.png, -128.png, -256.png
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "packaging/icon/IconArt.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: snowcrowd_icon OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::ofstream svg(dir + "/snowcrowd.svg");
    svg << IconArt::Svg();
    bool ok = static_cast<bool>(svg);
    for (int size : {48, 128, 256})
    {
        const std::string file = dir + "/snowcrowd-" + std::to_string(size) + ".png";
        ok = stbi_write_png(file.c_str(), size, size, 4, IconArt::Pixels(size).data(), size * 4) != 0 && ok;
    }
    if (!ok)
        std::fprintf(stderr, "snowcrowd_icon: could not write the icons to %s\n", dir.c_str());
    return ok ? 0 : 1;
}
