#include "tools/devtools/ScreenShotTest.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/store/DataDir.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"
#include "tools/devtools/DeveloperTools.h"

#include <vector>

namespace
{
constexpr Snow::Color32 kBackground{255, 0, 255, 0};
constexpr Snow::Color32 kTransparent{0, 0, 0, 0};
}  // namespace

void ScreenShotTest::Tick(float /*dt*/)
{
    if (DeveloperKeyDown(Snow::KeyCode::Space))
        TakePicture("TestScreenShot");
}

std::filesystem::path ScreenShotTest::PicturePath(const std::string& name)
{
    // The folder the player's data lives in this run (it follows --data-dir), else the usual one.
    std::filesystem::path folder = Snow::PlayerPrefs::Store().File().parent_path();
    if (folder.empty())
        folder = Snow::DefaultDataDir();
    return folder / (name + ".png");
}

void ScreenShotTest::RemoveBackground(std::span<Snow::Color32> pixels)
{
    for (Snow::Color32& p : pixels)
        if (p == kBackground)
            p = kTransparent;
}

bool ScreenShotTest::TakePicture(const std::string& name)
{
    const std::string path = PicturePath(name).string();
    if (!m_mainCamera)
    {
        Snow::Log::Error("[ScreenShotTest] - No camera to render; {0} not written", path);
        return false;
    }
    std::vector<Snow::Color32> pixels;
    int width = 0;
    int height = 0;
    auto& render = GetSceneObject().GetScene().GetSystem<Snow::RenderSystem>();
    if (!render.RenderCameraToPixels(*m_mainCamera, m_mainCamera->BackgroundColor(), pixels, width, height))
    {
        Snow::Log::Error("[ScreenShotTest] - Nothing was drawn (no GPU); {0} not written", path);
        return false;
    }
    if (m_removeBackground)
        RemoveBackground(pixels);
    if (!Snow::PngWriter::Write(path, width, height, pixels, 4))
        return false;
    Snow::Log::Info("Screenshot saved to {0}", path);
    return true;
}
