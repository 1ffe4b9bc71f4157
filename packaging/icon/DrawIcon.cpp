// Writes the packaged icons from the one drawing the game also shows as its window's icon.
//   snowcrowd_icon OUTPUT_DIR      writes snowcrowd.svg and snowcrowd-48.png, -128.png, -256.png
//   snowcrowd_icon OUTPUT_DIR N... writes snowcrowd.svg and snowcrowd-N.png for each size N (the web page's)
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "packaging/icon/IconArt.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    bool usable = argc >= 2;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
    {
        sizes.push_back(std::atoi(argv[i]));
        usable = usable && sizes.back() >= 16 && sizes.back() <= 1024;
    }
    if (!usable)
    {
        std::fprintf(stderr, "usage: snowcrowd_icon OUTPUT_DIR [SIZE...] (sizes 16 to 1024)\n");
        return 2;
    }
    if (sizes.empty())
        sizes = {48, 128, 256};
    const std::string dir = argv[1];
    std::ofstream svg(dir + "/snowcrowd.svg");
    svg << IconArt::Svg();
    bool ok = static_cast<bool>(svg);
    for (int size : sizes)
    {
        const std::string file = dir + "/snowcrowd-" + std::to_string(size) + ".png";
        ok = stbi_write_png(file.c_str(), size, size, 4, IconArt::Pixels(size).data(), size * 4) != 0 && ok;
    }
    if (!ok)
        std::fprintf(stderr, "snowcrowd_icon: could not write the icons to %s\n", dir.c_str());
    return ok ? 0 : 1;
}
