#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PortraitFrame.h"

#include <chrono>

namespace Snow
{

HeadlessPlatform::HeadlessPlatform(int width, int height)
{
    // The virtual screen is framed as a window of that size would be, so a run plays the same either way.
    Screen::SetFramed(width, height, PortraitFrame::Fit(width, height));
    Screen::ClearSafeArea();
    Screen::SetOrientation(height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft);
}

double HeadlessPlatform::NowSeconds() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace Snow
