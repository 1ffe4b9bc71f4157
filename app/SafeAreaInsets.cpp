#include "app/SafeAreaInsets.h"

#include <regex>

std::optional<SafeAreaInsets> SafeAreaInsets::Parse(const std::string& text)
{
    static const std::regex re("^([0-9]{1,5}),([0-9]{1,5}),([0-9]{1,5}),([0-9]{1,5})$");
    std::smatch m;
    if (!std::regex_match(text, m, re))
        return std::nullopt;
    return SafeAreaInsets{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

std::optional<Snow::Rect> SafeAreaInsets::On(int width, int height) const
{
    const int w = width - left - right;
    const int h = height - top - bottom;
    if (w <= 0 || h <= 0)
        return std::nullopt;
    return Snow::Rect{static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(w),
                      static_cast<float>(h)};
}
