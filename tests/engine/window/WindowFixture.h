#pragma once

#include "engine/app/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/window/SdlPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace SnowTest
{

/// A real window with an OpenGL context (under Xvfb in CI), a fresh engine per test.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Snow::Engine& GetEngine() { return *m_engine; }
    Snow::Scene& GetScene() { return m_engine->GetScene(); }
    Snow::SdlPlatform& Platform() { return *m_platform; }
    void RunFrames(int frames);
    /// The last drawn frame, rows from the top; fails the test when nothing could be read.
    void Grab();
    Snow::Color32 Pixel(int x, int yFromBottom) const;
    /// Writes the last frame as `name`.png into $SNOW_SHOT_DIR when that is set (for looking at it).
    void MaybeSave(const char* name);

    std::vector<Snow::Color32> m_pixels;
    int m_width = 0;
    int m_height = 0;

private:
    std::unique_ptr<Snow::Engine> m_engine;
    Snow::SdlPlatform* m_platform = nullptr;
};

/// Saturation of a pixel, 0 (grey) .. 255 (pure colour).
int Saturation(const Snow::Color32& c);

}  // namespace SnowTest
