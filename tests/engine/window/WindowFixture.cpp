/*
 * Gives each window test a seeded random generator, an open window and its own engine, then steps
 * that engine and copies its last frame into memory for sampling. Pixel and MaybeSave work on that
 * copy, so Grab has to run after the frames of interest.
 */
#include "tests/support/TestWindow.h"
#include "tests/engine/window/WindowFixture.h"

#include "engine/core/Random.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace SnowTest
{

void WindowTest::SetUp()
{
    Snow::Random::Seed(777);
    auto platform = SnowTest::OpenTestWindow();
    // The skip returns from SetUp before an engine exists; TearDown still runs and resets an empty
    // pointer.
    if (!platform)
        GTEST_SKIP() << SnowTest::kNoWindow;
    // Taken before the move, which leaves the local pointer empty.
    m_platform = platform.get();
    m_engine = std::make_unique<Snow::Engine>(std::move(platform));
}

void WindowTest::TearDown()
{
    m_engine.reset();
}

void WindowTest::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i) m_engine->Tick();
}

void WindowTest::Grab()
{
    auto& rs = GetScene().GetSystem<Snow::RenderSystem>();
    ASSERT_TRUE(rs.ReadPixels(m_pixels, m_width, m_height));
}

Snow::Color32 WindowTest::Pixel(int x, int yFromBottom) const
{
    x = std::clamp(x, 0, m_width - 1);
    // Stored rows run from the top: at height 960, y 880 is row 79. Coordinates outside the frame
    // read the nearest edge pixel.
    const int row = std::clamp(m_height - 1 - yFromBottom, 0, m_height - 1);
    return m_pixels[static_cast<size_t>(row) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void WindowTest::MaybeSave(const char* name)
{
    const char* dir = std::getenv("SNOW_SHOT_DIR");
    if (!dir || !*dir || m_pixels.empty())
        return;
    Snow::PngWriter::Write(std::string(dir) + "/" + name + ".png", m_width, m_height, m_pixels, 3);
}

int Saturation(const Snow::Color32& c)
{
    const int hi = std::max({c.r, c.g, c.b});
    const int lo = std::min({c.r, c.g, c.b});
    return hi - lo;
}

}  // namespace SnowTest
