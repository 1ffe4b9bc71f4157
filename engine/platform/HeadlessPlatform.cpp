#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"

#include <chrono>

namespace Snow
{

HeadlessPlatform::HeadlessPlatform(int width, int height)
{
    Screen::SetSize(width, height);
    Screen::ClearSafeArea();
    Screen::SetOrientation(height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft);
}

double HeadlessPlatform::NowSeconds() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace Snow
