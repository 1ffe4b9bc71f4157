#pragma once

#include "engine/app/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace Snow
{
class Camera;
}

namespace SnowTest
{

/// A PNG file read back: size, channels in the file, RGBA pixels with rows from the top.
struct PngImage
{
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<Snow::Color32> pixels;
    Snow::Color32 At(int x, int yFromTop) const;
};

/// Reads a PNG; an image of size 0 when the file is missing or not a PNG.
PngImage ReadPng(const std::filesystem::path& file);

/// A real 540 x 960 window with an OpenGL context (under Xvfb in CI), a fresh engine per test, and a
/// scene of one camera looking at a red box in the middle of the screen.
class DevToolsWindow : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Snow::Engine& GetEngine() { return *m_engine; }
    Snow::Scene& GetScene() { return m_engine->GetScene(); }
    /// The camera, cleared to `background`.
    Snow::Camera* BuildScene(const Snow::Color& background);
    void RunFrames(int frames);
    /// Holds the key for one frame, then lets it go for one frame.
    void Press(Snow::KeyCode key);
    /// Writes an image into $SNOW_SHOT_DIR when that is set, for looking at it.
    static void MaybeKeep(const std::filesystem::path& file, const char* name);

private:
    std::unique_ptr<Snow::Engine> m_engine;
};

}  // namespace SnowTest
